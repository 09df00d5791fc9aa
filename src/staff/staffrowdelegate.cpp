// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffrowdelegate.h"

#include "staffboardmodel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws one attendance row and turns clicks on it into a part of the row. Painting and hit testing
// use the same box functions, measured from the leading edge, and both pass the result through
// place() with the option, so a box is clicked where it is drawn. paintRow() reads its texts and
// marks from StaffBoardModel roles and gives the text column the room the boxes leave.
// editorEvent() asks hitAt() for the part under a left-button release and hands it with the row
// number to onHit.
constexpr int kInset = 14;
constexpr int kBadge = 40;
constexpr int kBox = 32;
constexpr int kGap = 8;

void drawBox(QPainter *painter, const QRect &box, const QColor &border, const QColor &fill)
{
    QPainterPath path;
    // Half a pixel in on each side puts the one-pixel border on whole pixels; without it
    // antialiasing would spread the line over two.
    path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter->setPen(QPen(border, 1));
    painter->setBrush(fill);
    painter->drawPath(path);
}

QColor tinted(QRgb rgb, int alpha)
{
    // The alpha the value carries is replaced, not scaled: 40 here means 40 of 255 whatever was
    // there before.
    QColor color = QColor::fromRgba(rgb);
    color.setAlpha(alpha);
    return color;
}

} // namespace

StaffRowDelegate::StaffRowDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

QRect StaffRowDelegate::menuBox(int rowWidth)
{
    // In a row 400 wide the x is 400 - 14 - 32 = 354 and the y is (64 - 32) / 2 = 16. The other
    // two boxes are shifted from this one, so moving it moves them too.
    return QRect(rowWidth - kInset - kBox, (kRowHeight - kBox) / 2, kBox, kBox);
}

QRect StaffRowDelegate::absentBox(int rowWidth)
{
    // One box and one gap nearer the leading edge: 354 - 40 = 314 at width 400, and presentBox()
    // steps once more to 274.
    return menuBox(rowWidth).translated(-(kBox + kGap), 0);
}

QRect StaffRowDelegate::presentBox(int rowWidth)
{
    return absentBox(rowWidth).translated(-(kBox + kGap), 0);
}

StaffRowDelegate::Hit StaffRowDelegate::hitAt(const QStyleOptionViewItem &option,
                                              const QPoint &point)
{
    // Tested first so that None means outside the row, while Row is what remains when no box
    // matches.
    if (!option.rect.contains(point))
        return Hit::None;
    const int width = option.rect.width();
    if (place(option, presentBox(width)).contains(point))
        return Hit::Present;
    if (place(option, absentBox(width)).contains(point))
        return Hit::Absent;
    if (place(option, menuBox(width)).contains(point))
        return Hit::Menu;
    return Hit::Row;
}

bool StaffRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Calling an unset std::function throws, so onHit is tested along with the event type and the
    // index.
    if (event->type() == QEvent::MouseButtonRelease && index.isValid() && onHit) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const Hit hit = hitAt(option, mouse->position().toPoint());
            if (hit != Hit::None) {
                onHit(index.row(), hit);
                // True reports the release as handled and keeps it from the base class, which gets
                // whatever was not a hit.
                return true;
            }
        }
    }
    return KitListDelegate::editorEvent(event, model, option, index);
}

void StaffRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const int width = option.rect.width();
    const bool dark = CommonHelper::isDark();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRect badge = place(option, QRect(kInset, (kRowHeight - kBadge) / 2, kBadge, kBadge));
    painter->setPen(Qt::NoPen);
    painter->setBrush(KitStyle::hover());
    painter->drawEllipse(badge);
    painter->setPen(ColorClass::color(ColorClass::appbarInk));
    // Initials fit at 15; the month's day badges ("Apr 20") need a smaller size.
    const QString badgeText = index.data(StaffBoardModel::BadgeRole).toString();
    // Steps down until the text fits 34 pixels (40 - 6) or the size reaches 9; a text too wide
    // even at 9 is drawn at 9.
    int badgeSize = 15;
    while (badgeSize > 9
           && QFontMetrics(CommonHelper::font(badgeSize, QFont::DemiBold)).horizontalAdvance(badgeText)
                  > kBadge - 6)
        --badgeSize;
    painter->setFont(CommonHelper::font(badgeSize, QFont::DemiBold));
    painter->drawText(badge, Qt::AlignCenter, badgeText);

    const int left = kInset + kBadge + 12;
    // At width 400 the column starts at 66 and gets 274 - 66 - 8 = 200. On a very narrow row qMax
    // keeps the width from going negative.
    const int room = qMax(0, presentBox(width).x() - left - 8);
    painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(left, 10, room, 22), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(StaffBoardModel::NameRole).toString());
    painter->setFont(CommonHelper::font(ParentClass::changeSize(12)));
    painter->setPen(KitStyle::mutedInk());
    // "8 [-0:30]  Hrs" keeps its order in either direction.
    drawLeftToRight(painter, option, QRect(left, 34, room, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(StaffBoardModel::HoursRole).toString());

    const QColor grey = KitStyle::stroke();
    const QColor greyInk = KitStyle::mutedInk();
    // The two marks come from separate roles, and nothing in the painting makes one exclude the
    // other.
    const bool present = index.data(StaffBoardModel::PresentRole).toBool();
    const bool absent = index.data(StaffBoardModel::AbsentRole).toBool();
    const QColor green = QColor::fromRgba(ColorClass::green);
    const QColor orange = QColor::fromRgba(ColorClass::accent);
    painter->setFont(CommonHelper::font(14, QFont::Bold));

    const QRect p = place(option, presentBox(width));
    // In the dark theme a chosen box keeps the grey border and shows its state by the fill and the
    // letter.
    drawBox(painter, p, present && !dark ? green : grey,
            present ? (dark ? QColor::fromRgba(ColorClass::cardDark) : tinted(ColorClass::green, 40))
                    : Qt::transparent);
    painter->setPen(present ? green : greyInk);
    painter->drawText(p, Qt::AlignCenter, QStringLiteral("P"));

    const QRect a = place(option, absentBox(width));
    drawBox(painter, a, absent && !dark ? orange : grey,
            absent ? tinted(ColorClass::accent, 30) : Qt::transparent);
    painter->setPen(absent ? orange : greyInk);
    painter->drawText(a, Qt::AlignCenter, QStringLiteral("A"));

    const QRect menu = place(option, menuBox(width));
    drawBox(painter, menu, grey, Qt::transparent);
    const int icon = 20;
    // The target rect is in logical pixels while the pixmap is requested for the device's pixel
    // ratio, which keeps the arrow sharp on dense screens.
    painter->drawPixmap(QRect(menu.center().x() - icon / 2 + 1, menu.center().y() - icon / 2 + 1,
                              icon, icon),
                        KitIcons::pixmap(QStringLiteral("arrow_down"), greyInk, icon,
                                         painter->device()->devicePixelRatioF()));
}
