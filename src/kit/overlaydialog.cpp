// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "overlaydialog.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

OverlayDialog::OverlayDialog(QWidget *window)
    : QDialog(window, Qt::FramelessWindowHint | Qt::Dialog)
    , m_card(new QFrame(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    m_card->setObjectName(QStringLiteral("overlayCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    if (window)
        window->installEventFilter(this);
}

void OverlayDialog::showOver()
{
    fitToWindow();
    open();
    raise();
    activateWindow();
}

void OverlayDialog::fitToWindow()
{
    if (QWidget *window = parentWidget()) {
        const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
        setGeometry(frame);
    } else {
        resize(600, 400);
    }
    m_card->adjustSize();
    m_card->setGeometry(cardGeometry());
}

QRect OverlayDialog::cardGeometry() const
{
    const QSize hint = m_card->sizeHint().expandedTo(m_card->minimumSize());
    const int width = m_card->maximumWidth() < QWIDGETSIZE_MAX ? m_card->maximumWidth()
                                                              : hint.width();
    const int height = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : hint.height();
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fitToWindow();
    return QDialog::eventFilter(watched, event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    if (!m_card->geometry().contains(event->position().toPoint()))
        reject();
    else
        QDialog::mousePressEvent(event);
}
