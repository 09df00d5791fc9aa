// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "photoactivity.h"

#include "kitappbar.h"
#include "kitstyle.h"

#include <parentclass.h>

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMostPages = 3;
}

PhotoActivity::PhotoActivity(QWidget *window, const QList<ImageModel> &photos)
    : WindowOverlay(window)
{
    setObjectName(QStringLiteral("photoActivity"));
    setFocusPolicy(Qt::StrongFocus);
    for (const ImageModel &photo : photos) {
        if (m_pictures.size() >= kMostPages)
            break;
        if (photo.file.isEmpty() || !QFile::exists(photo.file))
            continue;
        const QPixmap picture(photo.file);
        if (!picture.isNull())
            m_pictures.append(picture);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    m_bar = new KitAppBar(QStringLiteral("Images"), [this] { close(); }, this);
    m_bar->closeButton()->setObjectName(QStringLiteral("photoActivityBack"));
    layout->addWidget(m_bar);

    auto *row = new QHBoxLayout();
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("photoActivityPrevious"));
    m_previous->setArrowType(layoutDirection() == Qt::RightToLeft ? Qt::RightArrow : Qt::LeftArrow);
    KitStyle::iconButton(m_previous);
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("photoActivityNext"));
    m_next->setArrowType(layoutDirection() == Qt::RightToLeft ? Qt::LeftArrow : Qt::RightArrow);
    KitStyle::iconButton(m_next);
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("photoActivityPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(1, 1);
    row->addWidget(m_previous);
    row->addWidget(m_picture, 1);
    row->addWidget(m_next);
    layout->addLayout(row, 1);

    m_indicator = new QLabel(this);
    m_indicator->setObjectName(QStringLiteral("photoActivityIndicator"));
    m_indicator->setAlignment(Qt::AlignCenter);
    KitStyle::caption(m_indicator, KitStyle::Caption::Body, ParentClass::changeSize(18));
    layout->addWidget(m_indicator);
    refresh();
}

PhotoActivity *PhotoActivity::open(QWidget *window, const QList<ImageModel> &photos)
{
    auto *viewer = new PhotoActivity(window, photos);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    viewer->raise();
    viewer->setFocus();
    return viewer;
}

void PhotoActivity::showPage(int page)
{
    if (page < 0 || page >= m_pictures.size())
        return;
    m_page = page;
    refresh();
}

QString PhotoActivity::indicatorText() const
{
    QString dots;
    for (int i = 0; i < m_pictures.size(); ++i)
        dots += i == m_page ? QStringLiteral("●") : QStringLiteral("○");
    return dots;
}

void PhotoActivity::refresh()
{
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_pictures.size());
    m_indicator->setText(indicatorText());
    if (m_pictures.isEmpty()) {
        m_picture->clear();
        return;
    }
    const QSize room = m_picture->size().isEmpty() ? QSize(1, 1) : m_picture->size();
    m_picture->setPixmap(m_pictures.at(m_page).scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PhotoActivity::keyPressEvent(QKeyEvent *event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        close();
        return;
    case Qt::Key_Left:
        showPage(m_page + (rtl ? 1 : -1));
        return;
    case Qt::Key_Right:
        showPage(m_page + (rtl ? -1 : 1));
        return;
    default:
        WindowOverlay::keyPressEvent(event);
    }
}

void PhotoActivity::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::surface());
}

void PhotoActivity::resizeEvent(QResizeEvent *event)
{
    WindowOverlay::resizeEvent(event);
    refresh();
}
