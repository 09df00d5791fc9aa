// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pickrowdelegate.h"

#include "banklogo.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "kitstyle.h"
#include "picklistmodel.h"
#include "sidecolors.h"

#include <parentclass.h>

#include <QPainter>
#include <QPainterPath>

// Paints a picker row from the roles of PickListModel: a round badge, two lines of text beside it
// and the balance at the far end. The rectangles are laid out relative to the row; direct painter
// calls use the one mapped by place, while drawText is handed the option with the unmapped one.
// The text column gets the width that badge and balance leave over.
PickRowDelegate::PickRowDelegate(QObject *parent)
    : KitListDelegate(68, parent)
{
}

void PickRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QRect badge(16, (rowHeight() - badgeSize) / 2, badgeSize, badgeSize);
    const QRect placed = place(option, badge);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ColorClass::color(SideColors::badge));
    painter->drawEllipse(placed);
    const QString icon = index.data(PickListModel::BankIconRole).toString();
    if (!icon.isEmpty()) {
        QPainterPath circle;
        circle.addEllipse(QRectF(placed));
        // The logo's square of 36 has corners about 25 from the centre, outside the circle's
        // radius of 22, so they are clipped off.
        painter->setClipPath(circle);
        painter->drawPixmap(placed.adjusted(4, 4, -4, -4),
                            BankLogo::pixmap(icon, placed.size() - QSize(8, 8),
                                             painter->device()->devicePixelRatioF()));
        // Left on, the clip would hide the texts, which lie outside the badge.
        painter->setClipping(false);
    } else {
        painter->setFont(CommonHelper::font(16, QFont::DemiBold));
        painter->setPen(ColorClass::color(ColorClass::accent));
        painter->drawText(placed, Qt::AlignCenter,
                          index.data(PickListModel::InitialsRole).toString());
    }

    // QRect::right() is the last pixel inside, hence the + 1: 16 + 44 = 60, and a gap of 12 puts
    // the text at 72.
    const int textLeft = badge.right() + 1 + 12;
    const int balanceWidth = 130;
    // In a row 400 wide this is 400 - 72 - 130 - 16 = 182: the text runs from 72 to 254, the
    // balance from there to 384.
    const int textWidth = option.rect.width() - textLeft - balanceWidth - 16;
    painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(textLeft, 12, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(PickListModel::TitleRole).toString());
    painter->setFont(CommonHelper::font(ParentClass::changeSize(12), QFont::Light));
    painter->setPen(KitStyle::mutedInk());
    drawText(painter, option, QRect(textLeft, 36, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(PickListModel::LastActivityRole).toString());

    painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
    // fromRgba keeps the alpha byte, so the model's value must carry one; a missing value reads as
    // 0 and paints the balance fully transparent.
    painter->setPen(QColor::fromRgba(index.data(PickListModel::BalanceColourRole).toUInt()));
    drawText(painter, option,
             QRect(option.rect.width() - balanceWidth - 16, 0, balanceWidth, rowHeight() - 1),
             Qt::AlignRight | Qt::AlignVCenter,
             index.data(PickListModel::BalanceTextRole).toString());
}
