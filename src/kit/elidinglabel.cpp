// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "elidinglabel.h"

#include "biditext.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidingLabel::setText(const QString &text)
{
    QLabel::setText(text);
    updateToolTip();
}

void ElidingLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    updateToolTip();
    update();
}

QString ElidingLabel::shownText() const
{
    // The room paintEvent() draws in, so what is measured is what is painted.
    return BidiText::elided(text(), fontMetrics(), textBox().toRect().width(), m_mode);
}

bool ElidingLabel::isElided() const
{
    return shownText() != text();
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), hint.height()};
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // The run's own direction decides where its ellipsis stands.
    BidiText::drawLine(&painter, textBox(), QStyle::visualAlignment(layoutDirection(), alignment()),
                       shownText(), BidiText::directionOf(text()), m_mode);
}

QRectF ElidingLabel::textBox() const
{
    return QRectF(contentsRect().adjusted(margin(), margin(), -margin(), -margin()));
}

void ElidingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

bool ElidingLabel::event(QEvent *event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Polish)
        updateToolTip();
    return handled;
}

void ElidingLabel::updateToolTip()
{
    // Only a tooltip this label set itself is replaced or cleared.
    if (isElided()) {
        setToolTip(text());
        m_ownToolTip = true;
    } else if (m_ownToolTip) {
        setToolTip(QString());
        m_ownToolTip = false;
    }
}
