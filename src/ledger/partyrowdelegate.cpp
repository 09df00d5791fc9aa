// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partyrowdelegate.h"

#include "partylistmodel.h"

#include <banklogo.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace {

// Paints a party row from fixed margins and measured text. The balance is measured first at the
// trailing edge, the badge next, and the title gets what is left between avatar and balance.
// Rectangles are counted from the row's leading edge; place() turns them into painter coordinates
// for direct drawing, while drawText takes them as they are together with the option.
constexpr int kMargin = 16;
constexpr int kAvatar = 44;
constexpr int kGap = 12;
constexpr int kBalanceWidth = 120;

struct Badge
{
    QString text;
    QRgb colour;
};

// The badge texts are the same in every language.
Badge badgeOf(qint64 type)
{
    if (type == 2)
        return {QStringLiteral("Bank"), ColorClass::blue};
    if (type == 1)
        return {QStringLiteral("Supplier"), ColorClass::green};
    // Any type other than 1 and 2 ends up here, 0 included.
    return {QStringLiteral("Customer"), ColorClass::accent};
}

QPixmap photoOf(const QString &path, int size)
{
    // The size is part of the key because the scaled picture is what gets cached. The path is
    // filled in last, so a "%1" inside it is not taken for a placeholder.
    const QString key = QStringLiteral("partyphoto:%1:%2").arg(size).arg(path);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(path).scaled(size, size, Qt::KeepAspectRatioByExpanding,
                                  Qt::SmoothTransformation);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

PartyRowDelegate::PartyRowDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

void PartyRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    // One pixel at the bottom is left out of the layout. A 72 pixel row gives 71, and the avatar
    // starts at (71 - 44) / 2 = 13.
    const int height = option.rect.height() - 1;
    const int width = option.rect.width();
    const qint64 type = index.data(PartyListModel::TypeRole).toLongLong();

    // Avatar.
    const QRect avatar = place(option, QRect(kMargin, (height - kAvatar) / 2, kAvatar, kAvatar));
    const QString localPath = index.data(PartyListModel::LocalPathRole).toString();
    // The type is asked first, so a bank shows its logo even when it has a photo path. A path
    // whose file is gone falls through to the initials.
    if (type == 2) {
        painter->drawPixmap(avatar, BankLogo::pixmap(index.data(PartyListModel::BankIconRole).toString(),
                                                     avatar.size(),
                                                     painter->device()->devicePixelRatioF()));
    } else if (!localPath.isEmpty() && QFileInfo::exists(localPath)) {
        QPainterPath circle;
        circle.addEllipse(QRectF(avatar));
        // The clip has to end with the photo, or the texts drawn later would be cut to the circle.
        painter->save();
        painter->setClipPath(circle);
        painter->drawPixmap(avatar, photoOf(localPath, kAvatar));
        painter->restore();
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(KitStyle::stroke());
        painter->drawEllipse(avatar);
        painter->setPen(KitStyle::ink());
        painter->setFont(CommonHelper::font(15, QFont::DemiBold));
        painter->drawText(avatar, Qt::AlignCenter, index.data(PartyListModel::InitialsRole).toString());
    }

    // Balance at the trailing edge, as wide as it needs up to its share; the
    // title takes the rest. Measured with the painter's metrics, which the
    // eliding uses too.
    painter->setFont(CommonHelper::font(15, QFont::Bold));
    const QString balance = index.data(PartyListModel::BalanceTextRole).toString();
    // A 60 pixel text takes 62, and a 150 pixel one is held to 120 and elided. In a 400 pixel row
    // the first starts at 400 - 16 - 62 = 322.
    const int balanceWidth = qMin(kBalanceWidth, painter->fontMetrics().horizontalAdvance(balance) + 2);
    const int balanceLeft = width - kMargin - balanceWidth;
    painter->setPen(QColor::fromRgba(index.data(PartyListModel::ColourRole).toUInt()));
    drawText(painter, option, QRect(balanceLeft, 0, balanceWidth, height),
             Qt::AlignRight | Qt::AlignVCenter, balance);

    // Title with its badge, the last activity under it.
    const int textLeft = kMargin + kAvatar + kGap;
    // Following that row, the text starts at 16 + 44 + 12 = 72 and has 322 - 12 - 72 = 238 pixels.
    // A very narrow row gives 0, not a negative width.
    const int textWidth = qMax(0, balanceLeft - kGap - textLeft);
    const Badge badge = badgeOf(type);
    const QFont badgeFont = CommonHelper::font(10, QFont::DemiBold);
    painter->setFont(badgeFont);
    // Measured before the title, whose limit depends on it; the 10 extra pixels leave 5 on each
    // side of the centred text.
    const int badgeWidth = painter->fontMetrics().horizontalAdvance(badge.text) + 10;
    painter->setFont(CommonHelper::font(15, QFont::Bold));
    const QString title = index.data(PartyListModel::TitleRole).toString();
    // The badge keeps its full width and the title gives way: with 238 pixels and a 40 pixel
    // badge, the title gets at most 190. A short title takes only its own width, so the badge
    // follows it closely.
    const int titleWidth = qMin(painter->fontMetrics().horizontalAdvance(title) + 1,
                                qMax(0, textWidth - badgeWidth - 8));
    const int titleTop = height / 2 - 22;
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(textLeft, titleTop, titleWidth, 24),
             Qt::AlignLeft | Qt::AlignVCenter, title);

    // Four pixels down, the 16 pixel badge is centred on the 24 pixel title line.
    const QRect badgeBox = place(option, QRect(textLeft + titleWidth + 8, titleTop + 4, badgeWidth, 16));
    const QColor badgeColour = QColor::fromRgba(badge.colour);
    painter->setPen(badgeColour);
    // Without this the badge would be filled with the brush left from the initials' circle.
    painter->setBrush(Qt::NoBrush);
    // The half pixel inset puts the one pixel outline on pixel centres; on whole coordinates
    // antialiasing would blur it over two.
    painter->drawRoundedRect(QRectF(badgeBox).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter->setFont(badgeFont);
    painter->drawText(badgeBox, Qt::AlignCenter, badge.text);

    painter->setFont(CommonHelper::font(12));
    painter->setPen(KitStyle::mutedInk());
    // The badge is not on this line, so the activity may use the whole text width.
    drawText(painter, option, QRect(textLeft, height / 2 + 4, textWidth, 18),
             Qt::AlignLeft | Qt::AlignVCenter,
             index.data(PartyListModel::ActivityRole).toString());
}
