// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "photoactivity.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "kiticons.h"
#include "kitlog.h"
#include "kitstyle.h"

#include <parentclass.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kMostPages = 3;
constexpr int kBarHeight = 56;
constexpr int kDotGap = 12;
// A drag at least this wide turns the page.
constexpr int kSwipeDistance = 40;

// One photo, centred and scaled down (never up) to fit; blank when its file
// cannot be read.
class PhotoPage : public QWidget
{
public:
    // An empty name skips loading and leaves a null pixmap, the same state as an unreadable file;
    // both draw nothing.
    PhotoPage(const QString &file, QWidget *parent)
        : QWidget(parent)
        , m_picture(file.isEmpty() ? QPixmap() : QPixmap(file))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // In the page's own coordinates. A 2000 by 1000 photo on an 800 by 600 page becomes 800 by
    // 400, while a 300 by 200 one keeps its size. Worked out anew on each call, so it follows a
    // resize.
    QRect pictureRect() const
    {
        if (m_picture.isNull())
            return {};
        QSize size = m_picture.size();
        if (size.width() > width() || size.height() > height())
            size.scale(this->size(), Qt::KeepAspectRatio);
        QRect box(QPoint(0, 0), size);
        box.moveCenter(rect().center());
        return box;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(pictureRect(), m_picture);
    }

private:
    QPixmap m_picture;
};

// The page indicator: a dot per page, the current one white, from the leading edge.
class PageDots : public QWidget
{
public:
    using QWidget::QWidget;

    // Three dots need 3 * 20 + 2 * 12 = 84 pixels; a count of zero would give -12, hence the floor
    // at 0. The explicit update() matters when only the current page changes, as the size then
    // stays the same and causes no repaint.
    void set(int count, int current)
    {
        m_count = count;
        m_current = current;
        setFixedSize(qMax(0, m_count * PhotoActivity::kDotSize + (m_count - 1) * kDotGap),
                     PhotoActivity::kDotSize);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < m_count; ++i) {
            QRect dot(i * (PhotoActivity::kDotSize + kDotGap), 0, PhotoActivity::kDotSize,
                      PhotoActivity::kDotSize);
            // Dots are laid out left to right and then mirrored within the widget: the first of
            // three moves from x = 0 to x = 64 when reading right to left.
            dot = QStyle::visualRect(layoutDirection(), rect(), dot);
            painter.setBrush(ColorClass::color(i == m_current ? ColorClass::white : ColorClass::greyTextDark));
            painter.drawEllipse(dot);
        }
    }

private:
    int m_count = 0;
    int m_current = 0;
};

// The dark, translucent ground of the indicator.
class DarkStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ColorClass::color(ColorClass::heavyVeil));
    }
};

// The arrow pointing back (towards the start of the reading direction) or forward.
QIcon arrow(bool back, Qt::LayoutDirection direction, const QColor &ink)
{
    return QIcon(KitIcons::arrow(back ? KitIcons::Arrow::Back : KitIcons::Arrow::Forward, ink, 24,
                                 direction));
}

} // namespace

// The three setup steps must come before mirror() and refresh(), which use the buttons, pages and
// dots they create. Nothing is positioned here; that waits for the first resize event.
PhotoActivity::PhotoActivity(QWidget *window, const QList<ImageModel> &photos)
    : WindowOverlay(window)
{
    setObjectName(QStringLiteral("photoActivity"));
    setFocusPolicy(Qt::StrongFocus);
    qCDebug(lcKit) << "photo viewer with" << photos.size() << "photos";
    setupBar();
    setupPages(photos);
    setupStrip();
    mirror();
    refresh();
}

void PhotoActivity::setupBar()
{
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("photoActivityBar"));
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(16);
    m_back = new QToolButton(m_bar);
    m_back->setObjectName(QStringLiteral("photoActivityBack"));
    m_back->setIconSize(QSize(24, 24));
    m_back->setToolTip(QStringLiteral("Back"));
    KitStyle::iconButton(m_back);
    connect(m_back, &QToolButton::clicked, this, &QWidget::close);
    m_title = new QLabel(QStringLiteral("Images"), m_bar);
    m_title->setObjectName(QStringLiteral("photoActivityTitle"));
    KitStyle::caption(m_title, KitStyle::Caption::Title, ParentClass::changeSize(20), QFont::Bold);
    row->addWidget(m_back);
    row->addWidget(m_title, 1);
}

void PhotoActivity::setupPages(const QList<ImageModel> &photos)
{
    // A page for each of the first three photos that has a file; the first
    // page stays, empty, when there is none for it.
    for (int i = 0; i < kMostPages && i < photos.size(); ++i) {
        // Looks at the first three entries only, and does not fill gaps from later ones: files "",
        // "b", "", "d" give two pages, the empty first one and "b".
        if (!photos.at(i).file.isEmpty())
            m_files.append(photos.at(i).file);
        else if (i == 0)
            m_files.append(QString());
    }
    // Reached with an empty list. At least one page therefore exists, and page 0 is valid from the
    // start.
    if (m_files.isEmpty())
        m_files.append(QString());

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("photoActivityPages"));
    // Lets presses on a photo through to the viewer, whose mouse handlers recognise the swipe.
    m_pages->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const QString &file : std::as_const(m_files))
        m_pages->addWidget(new PhotoPage(file, m_pages));
}

void PhotoActivity::setupStrip()
{
    m_strip = new DarkStrip(this);
    m_strip->setObjectName(QStringLiteral("photoActivityStrip"));
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(16, 0, 16, 0);
    m_previous = new QToolButton(m_strip);
    m_previous->setObjectName(QStringLiteral("photoActivityPrevious"));
    m_next = new QToolButton(m_strip);
    m_next->setObjectName(QStringLiteral("photoActivityNext"));
    for (QToolButton *button : {m_previous, m_next}) {
        button->setIconSize(QSize(24, 24));
        KitStyle::iconButton(button);
    }
    connect(m_previous, &QToolButton::clicked, this, [this] { turn(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { turn(1); });
    m_dots = new PageDots(m_strip);
    m_dots->setObjectName(QStringLiteral("photoActivityDots"));
    row->addWidget(m_previous);
    row->addStretch(1);
    row->addWidget(m_dots);
    row->addStretch(1);
    row->addWidget(m_next);
}

// Sets deletion on close here, not in the constructor, so a viewer constructed directly remains
// its creator's to delete. The returned pointer is good only until the viewer closes. The focus is
// needed for the arrow keys and Escape to arrive.
PhotoActivity *PhotoActivity::open(QWidget *window, const QList<ImageModel> &photos)
{
    auto *viewer = new PhotoActivity(window, photos);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    viewer->raise();
    viewer->setFocus();
    return viewer;
}

// The page reports its picture relative to itself; adding the stack's top left corner turns that
// into viewer coordinates.
QRect PhotoActivity::pictureRect() const
{
    const auto *page = static_cast<const PhotoPage *>(m_pages->currentWidget());
    const QRect box = page ? page->pictureRect() : QRect();
    return box.isEmpty() ? QRect() : box.translated(m_pages->geometry().topLeft());
}

// Ignores a page out of range, which is what lets turn() add its step unchecked: a swipe back on
// page 0 asks for -1 and changes nothing.
void PhotoActivity::showPage(int page)
{
    if (page < 0 || page >= m_files.size())
        return;
    m_page = page;
    refresh();
}

// The second of three pages gives "○●○", in list order whatever the layout direction.
QString PhotoActivity::indicatorText() const
{
    QString dots;
    for (int i = 0; i < m_files.size(); ++i)
        dots += i == m_page ? QStringLiteral("●") : QStringLiteral("○");
    return dots;
}

// Brings the stack, dots and arrows in line with m_page, so it has to follow each change of it.
// With a single page both arrows are disabled.
void PhotoActivity::refresh()
{
    m_pages->setCurrentIndex(m_page);
    static_cast<PageDots *>(m_dots)->set(int(m_files.size()), m_page);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_files.size());
}

// The icons are drawn for one direction and do not flip by themselves, so this runs at
// construction and again on each direction change.
void PhotoActivity::mirror()
{
    const Qt::LayoutDirection direction = layoutDirection();
    m_back->setIcon(arrow(true, direction, KitStyle::ink()));
    const QColor onStrip = ColorClass::color(ColorClass::white);
    m_previous->setIcon(arrow(true, direction, onStrip));
    m_next->setIcon(arrow(false, direction, onStrip));
    // A text label would follow its text's own direction: "Images" is left to right.
    m_title->setAlignment(QStyle::visualAlignment(direction, Qt::AlignLeading) | Qt::AlignVCenter);
}

// No layout manages these three parts. In an 800 by 600 viewer the body is 544 high from y = 56,
// the pages take 424 of it, down to y = 480, and the strip runs from 500 to 600. The qMin() calls
// keep heights from going negative in a low window: a body of 44 leaves the pages none and gives
// the strip all of it. The + 1 is there because QRect::bottom() is the last row inside the
// rectangle.
void PhotoActivity::placeParts()
{
    m_bar->setGeometry(0, 0, width(), kBarHeight);
    const QRect body(0, kBarHeight, width(), qMax(0, height() - kBarHeight));
    m_pages->setGeometry(body.adjusted(0, 0, 0, -qMin(body.height(), kPagesBottomGap)));
    m_strip->setGeometry(0, body.bottom() + 1 - qMin(body.height(), kStripHeight), width(),
                         qMin(body.height(), kStripHeight));
}

// Left and right follow the screen, not the list: reading right to left, the left key goes to the
// next page. Handled keys do not reach the base class, even when there is no page to turn to.
void PhotoActivity::keyPressEvent(QKeyEvent *event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        close();
        return;
    case Qt::Key_Left:
        turn(rtl ? 1 : -1);
        return;
    case Qt::Key_Right:
        turn(rtl ? -1 : 1);
        return;
    default:
        WindowOverlay::keyPressEvent(event);
    }
}

void PhotoActivity::mousePressEvent(QMouseEvent *event)
{
    // -1 marks a press outside the pages, so a drag begun on the bar or strip never turns a page.
    m_pressX = m_pages->geometry().contains(event->position().toPoint()) ? int(event->position().x()) : -1;
    WindowOverlay::mousePressEvent(event);
}

// Only the horizontal distance between press and release counts. Pressing at 300 and releasing at
// 250 gives a drag of -50: the next page left to right, the previous one right to left. A drag of
// 39 does nothing.
void PhotoActivity::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressX >= 0) {
        const int drag = int(event->position().x()) - m_pressX;
        // Dragging against the reading direction brings the next page.
        const int towardsNext = layoutDirection() == Qt::RightToLeft ? drag : -drag;
        if (qAbs(drag) >= kSwipeDistance)
            turn(towardsNext > 0 ? 1 : -1);
    }
    m_pressX = -1;
    WindowOverlay::mouseReleaseEvent(event);
}

// Paints the ground for the whole viewer. The pages draw nothing but their photo, so this surface
// shows around it and on a blank page.
void PhotoActivity::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::surface());
    painter.fillRect(QRect(0, 0, width(), kBarHeight),
                     ColorClass::color(CommonHelper::isDark() ? ColorClass::appbarDark : ColorClass::appbarLight));
}

// The one place that calls placeParts(); a new part without a layout needs its geometry set there
// too.
void PhotoActivity::resizeEvent(QResizeEvent *event)
{
    WindowOverlay::resizeEvent(event);
    placeParts();
}

void PhotoActivity::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        mirror();
    WindowOverlay::changeEvent(event);
}
