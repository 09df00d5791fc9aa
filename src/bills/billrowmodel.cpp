// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billrowmodel.h"

#include "billbookservice.h"

#include <datepattern.h>
#include <session.h>
#include <textform.h>

// Makes the texts and flags of a list row on request. A stored time is parsed into fields and
// written in the list's pattern, or returned unchanged when it does not parse; the two patterns
// are static and built only once.
QString BillRowModel::timeText(const QString &updatedTime)
{
    static const DatePattern stored(TextForm::kStorage);
    static const DatePattern shown(TextForm::kListDate);
    const auto fields = stored.parseFields(updatedTime);
    return fields ? shown.format(*fields) : updatedTime;
}

QVariant BillRowModel::roleData(const ItemModel &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case NumberRole:
        return QStringLiteral("Bill # ") + BillRow::billNumber(row);
    case TimeRole:
        return timeText(BillRow::updatedTime(row));
    case PartyRole:
        return BillRow::partyName(row);
    case CashInRole:
        return BillRow::link(row).contains(QLatin1String("CashRegister"));
    case DetailsRole: {
        const QString details = BillRow::details(row);
        return details == QLatin1String("null") ? QString() : details;
    }
    case AmountRole:
        return Session::currencyPrefix + TextForm::decimalPattern(BillRow::amount(row).toDouble());
    default:
        return {};
    }
}
