// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "unitgrid.h"

#include "itemcolors.h"

#include <biditext.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <kitaccessible.h>
#include <kitstyle.h>
#include <s.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Shows units as a grid of rounded tiles and emits unitPicked for a click or a key press on one.
// The column count and tile size follow from the width, and painting, hit testing and the height
// all use the same two functions, so they agree. The marked, current and hovered tiles are kept as
// separate indexes, with -1 for none; setUnits resets the first two, and picking a tile does not
// move the mark.
UnitGrid::UnitGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("unitGrid"));
    // Without tracking, move events arrive only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    KitAccessible::setRole(this, QAccessible::List);
    KitAccessible::setName(this, [] { return S::of().select_unit(); });
    setFont(CommonHelper::font(13));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth only when the policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void UnitGrid::setUnits(const QList<ItemModel> &units, const std::optional<QString> &selectedCode)
{
    m_units = units;
    m_marked = -1;
    // No code, or one that no unit has, leaves nothing marked; if a code occurs twice, the first
    // tile gets the mark.
    if (selectedCode) {
        for (qsizetype i = 0; i < m_units.size(); ++i) {
            if (m_units.at(i).unit == *selectedCode) {
                m_marked = int(i);
                break;
            }
        }
    }
    m_current = m_marked;
    // The height depends on the number of units, so the layout must ask for it again.
    updateGeometry();
    update();
}

int UnitGrid::columnsFor(int width) const
{
    // As many columns as keep every tile within the widest a tile may be.
    const int step = kMaxTileWidth + kColumnGap;
    // Rounds up to the fewest columns that fill the width. With tiles of at most 100 and gaps of
    // 10, a width of 320 gives 439 / 110 = 3 columns, and 321 gives 440 / 110 = 4.
    return qMax(1, (width + kColumnGap + step - 1) / step);
}

int UnitGrid::columns() const
{
    return columnsFor(width());
}

QSizeF UnitGrid::tileSize(int width) const
{
    const int cols = columnsFor(width);
    const qreal tileWidth = qMin<qreal>(kMaxTileWidth, qreal(width - (cols - 1) * kColumnGap) / cols);
    return {tileWidth, tileWidth / 2};
}

int UnitGrid::heightForWidth(int width) const
{
    if (m_units.isEmpty())
        return 0;
    const int cols = columnsFor(width);
    // Rounded up so a part-filled last row counts: 28 units in 3 columns need 10 rows, which have
    // 9 gaps between them.
    const int rows = int((m_units.size() + cols - 1) / cols);
    return int(std::ceil(rows * tileSize(width).height() + (rows - 1) * kRowGap));
}

QSize UnitGrid::sizeHint() const
{
    const int width = 3 * kMaxTileWidth + 2 * kColumnGap;
    return {width, heightForWidth(width)};
}

QRect UnitGrid::tileRect(int index) const
{
    if (index < 0 || index >= m_units.size())
        return {};
    const int cols = columns();
    const QSizeF tile = tileSize(width());
    const int row = index / cols;
    int column = index % cols;
    // Mirrors the column so that the first tile stands at the right: of 3 columns, 0 becomes 2.
    if (layoutDirection() == Qt::RightToLeft)
        column = cols - 1 - column;
    const qreal x = column * (tile.width() + kColumnGap);
    const qreal y = row * (tile.height() + kRowGap);
    return QRectF(QPointF(x, y), tile).toRect();
}

int UnitGrid::tileAt(const QPoint &point) const
{
    for (int i = 0; i < m_units.size(); ++i) {
        if (tileRect(i).contains(point))
            return i;
    }
    // A point in a gap or past the last tile belongs to none.
    return -1;
}

void UnitGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey = ColorClass::color(ItemColors::unitTile);
    const QColor mark = ColorClass::color(ItemColors::unitMark);
    for (int i = 0; i < m_units.size(); ++i) {
        // The inset leaves room for the two-pixel mark, which reaches one pixel outside its path.
        const QRectF box = QRectF(tileRect(i)).adjusted(1, 1, -1, -1);
        const qreal radius = qMin<qreal>(25, box.height() / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(grey);
        painter.drawRoundedRect(box, radius, radius);
        if (i == m_hovered) {
            painter.setBrush(KitStyle::rowHover());
            painter.drawRoundedRect(box, radius, radius);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(i == m_marked ? QPen(mark, 2) : QPen(grey, 1));
        painter.drawRoundedRect(box, radius, radius);
        if (i == m_current && hasFocus() && i != m_marked)
            KitStyle::paintFocusFrame(&painter, box, radius);
        painter.setPen(KitStyle::ink());
        const QRectF textBox = box.adjusted(8, 2, -8, -2);
        BidiText::drawLine(&painter, textBox, Qt::AlignCenter, m_units.at(i).name);
    }
}

void UnitGrid::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so the release comes back to the tile.
    if (tileAt(event->position().toPoint()) >= 0)
        event->accept();
    else
        event->ignore();
}

void UnitGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const int index = tileAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0)
        emit unitPicked(m_units.at(index));
}

void UnitGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int index = tileAt(event->position().toPoint());
    // Repaints only when the pointer enters another tile or leaves one, not at each move.
    if (index != m_hovered) {
        m_hovered = index;
        setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void UnitGrid::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

void UnitGrid::focusInEvent(QFocusEvent *event)
{
    // Gives the keys a tile to start from when none is marked; an earlier current tile is kept.
    if (m_current < 0 && !m_units.isEmpty())
        m_current = 0;
    QWidget::focusInEvent(event);
}

void UnitGrid::keyPressEvent(QKeyEvent *event)
{
    if (m_units.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int cols = columns();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int next = m_current < 0 ? 0 : m_current;
    switch (event->key()) {
    // Tiles run from the right in a right-to-left layout, so Left leads to the next index there.
    case Qt::Key_Left: next += rtl ? 1 : -1; break;
    case Qt::Key_Right: next += rtl ? -1 : 1; break;
    case Qt::Key_Up: next -= cols; break;
    case Qt::Key_Down: next += cols; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0)
            emit unitPicked(m_units.at(m_current));
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Clamping stops at the ends instead of wrapping: with 28 units in 3 columns, Down from 26
    // gives 29 and lands on 27, and Up from 1 lands on 0.
    m_current = qBound(0, next, int(m_units.size()) - 1);
    update();
}
