// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashdayentrydelegate.h"

#include "cashdayentrymodel.h"
#include "cashpaneparts.h"

#include <colorclass.h>

#include <commonhelper.h>
#include <kitstyle.h>

#include <QPainter>
#include <QStyle>

// Paints one entry row in two independent halves: a stack of optional lines at the leading side
// and three equal amount columns at the trailing side. The paint step strips hover and selection
// from the option before the base class sees it, and the row step reads its texts from the model
// by role. Both halves take their widths from columnWidth, so a change there moves the lines and
// the figures together.
CashDayEntryDelegate::CashDayEntryDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

int CashDayEntryDelegate::columnWidth(int rowWidth)
{
    // The 12 and 6 are the margins paintRow uses. A 488 wide row gives (488 - 98) / 3 = 130, the
    // full width; a 360 wide one gives 262 / 3 = 87; the lower bound stops a very narrow row from
    // going negative.
    return qBound(0, (rowWidth - 12 - 6 - kLeadingRoom) / 3, kColumnWidth);
}

void CashDayEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The option arrives const, so the state flags are cleared on a copy.
    QStyleOptionViewItem plain(option);
    // No hover or selection; the keyboard's focus frame stays.
    plain.state &= ~(QStyle::State_MouseOver | QStyle::State_Selected);
    KitListDelegate::paint(painter, plain, index);
}

void CashDayEntryDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const int columnWidth = CashDayEntryDelegate::columnWidth(option.rect.width());
    const int columns = 3 * columnWidth;
    const int leftWidth = qMax(0, option.rect.width() - columns - 12);
    // y is the top of the next free line and moves on only when a line is drawn, so an absent one
    // leaves no gap. With party, details and bill present they start at 28, 52 and 72; without a
    // party the details start at 28.
    int y = 6;
    painter->setFont(CommonHelper::font(13, QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    CashPaneParts::drawLeftToRight(painter, option, QRect(12, y, leftWidth, 18),
                                   Qt::AlignLeft | Qt::AlignVCenter,
                                   index.data(CashDayEntryModel::TimeRole).toString());
    y += 22;

    const QString party = index.data(CashDayEntryModel::PartyRole).toString();
    if (!party.isEmpty()) {
        drawBillAndLink(painter, option, 12, y, QString(), party,
                        index.data(CashDayEntryModel::BankIconRole).toString(), 12 + leftWidth);
        y += 24;
    }
    const QString details = index.data(CashDayEntryModel::DetailsRole).toString();
    if (!details.isEmpty()) {
        painter->setFont(CommonHelper::font(13, QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, QRect(12, y, leftWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 details);
        y += 20;
    }
    const QString bill = index.data(CashDayEntryModel::BillRole).toString();
    if (!bill.isEmpty()) {
        drawBillAndLink(painter, option, 12, y, bill, QString(), QString(), 12 + leftWidth);
        y += 20;
    }
    if (index.data(CashDayEntryModel::PhotoRole).toBool()) {
        painter->setFont(CommonHelper::font(13));
        painter->setPen(KitStyle::mutedInk());
        drawText(painter, option, QRect(12, y, 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("📎"));
    }

    // The three columns under the totals, figures right-aligned whichever
    // way the row reads; the running balance stays red whatever its sign.
    painter->setFont(CommonHelper::font(14, QFont::Bold));
    const int height = option.rect.height() - 1;
    const int left = option.rect.width() - columns - 6;
    const auto column = [&](int at, int role, QRgb ink) {
        painter->setPen(QColor::fromRgba(ink));
        // AlignAbsolute stops Qt from turning AlignRight into left in a right-to-left layout. In a
        // 488 wide row the columns start at 92, 222 and 352, each with a 124 wide cell.
        CashPaneParts::drawLeftToRight(painter, option,
                                       QRect(left + at * columnWidth, 0, columnWidth - 6, height),
                                       Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                                       index.data(role).toString());
    };
    column(0, CashDayEntryModel::OutRole, ColorClass::amountRed);
    column(1, CashDayEntryModel::InRole, ColorClass::green);
    column(2, CashDayEntryModel::BalanceRole, ColorClass::amountRed);
}
