// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashdayentrydelegate.h"

#include "cashdayentrymodel.h"

#include <commonhelper.h>
#include <kitstyle.h>

#include <QPainter>
#include <QStyle>

CashDayEntryDelegate::CashDayEntryDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

void CashDayEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_MouseOver | QStyle::State_Selected | QStyle::State_HasFocus);
    KitListDelegate::paint(painter, plain, index);
}

void CashDayEntryDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const int columns = 3 * kColumnWidth;
    const int leftWidth = qMax(60, option.rect.width() - columns - 12);
    int y = 6;
    painter->setFont(CommonHelper::font(13, QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(12, y, leftWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(CashDayEntryModel::TimeRole).toString());
    y += 22;

    const QString party = index.data(CashDayEntryModel::PartyRole).toString();
    if (!party.isEmpty()) {
        drawBillAndLink(painter, option, 12, y, QString(), party,
                        index.data(CashDayEntryModel::BankIconRole).toString());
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
        drawBillAndLink(painter, option, 12, y, bill, QString(), QString());
        y += 20;
    }
    if (index.data(CashDayEntryModel::PhotoRole).toBool()) {
        painter->setFont(CommonHelper::font(13));
        painter->setPen(KitStyle::mutedInk());
        drawText(painter, option, QRect(12, y, 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("📎"));
    }

    // The running balance stays red whatever its sign; its text carries the sign.
    drawAmounts(painter, option, option.rect.width() - columns - 6, kColumnWidth, 6,
                index.data(CashDayEntryModel::OutRole).toString(),
                index.data(CashDayEntryModel::InRole).toString(),
                index.data(CashDayEntryModel::BalanceRole).toString(), true);
}
