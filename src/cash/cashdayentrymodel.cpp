// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashdayentrymodel.h"

#include <s.h>
#include <textform.h>

// Turns a stored cash entry into the ready-made texts of one row, then serves them by role to the
// delegate and captions to the header. The conversion happens once, in the row's factory, so later
// lookups only return finished fields. Roles outside the known set give an empty value.
CashDayEntry CashDayEntry::of(const CashModel &entry)
{
    CashDayEntry row;
    row.id = entry.id.toString();
    row.time = entry.entryDate.toString();
    row.party = entry.name();
    row.bankIcon = entry.isBank.toBool() ? entry.bankIcon : QString();
    row.details = entry.details.toString();
    // Trimming comes first, so a padded " null " also counts as no bill and the delegate skips
    // that line.
    const QString bill = entry.bill.trimmed();
    row.bill = bill == QLatin1String("null") ? QString() : bill;
    // A count that does not parse becomes 0, which means no photo mark.
    row.photo = entry.imageCount.toInt() > 0;
    row.out = entry.cashOutText;
    row.in = entry.cashInText;
    row.balance = TextForm::ofReal(entry.balance);
    return row;
}

QVariant CashDayEntryModel::roleData(const CashDayEntry &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    // Plain display text is the details, the same string DetailsRole gives.
    case DetailsRole:
        return row.details;
    case TimeRole:
        return row.time;
    case PartyRole:
        return row.party;
    case BankIconRole:
        return row.bankIcon;
    case BillRole:
        return row.bill;
    case PhotoRole:
        return row.photo;
    case OutRole:
        return row.out;
    case InRole:
        return row.in;
    case BalanceRole:
        return row.balance;
    default:
        return {};
    }
}

// The captions over the open day's columns.
QString CashDayEntryModel::shownCaption(int role) const
{
    switch (role) {
    case OutRole:
        return S::of().out();
    case InRole:
        return S::of().iny();
    case BalanceRole:
        return S::of().balance();
    default:
        return {};
    }
}
