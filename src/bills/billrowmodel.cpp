// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billrowmodel.h"

#include "billbookservice.h"

#include <datepattern.h>
#include <session.h>
#include <textform.h>

namespace {

bool sameRow(const ItemModel &a, const ItemModel &b)
{
    return BillRow::id(a) == BillRow::id(b) && BillRow::updatedTime(a) == BillRow::updatedTime(b)
        && BillRow::partyName(a) == BillRow::partyName(b) && BillRow::link(a) == BillRow::link(b)
        && BillRow::details(a) == BillRow::details(b)
        && BillRow::billNumber(a) == BillRow::billNumber(b)
        && BillRow::amount(a) == BillRow::amount(b);
}

} // namespace

void BillRowModel::show(const QList<ItemModel> &rows)
{
    const QList<ItemModel> &shown = this->rows();
    if (shown.isSharedWith(rows))
        return;
    bool same = shown.size() == rows.size();
    for (qsizetype at = 0; same && at < rows.size(); ++at)
        same = sameRow(shown.at(at), rows.at(at));
    if (!same)
        resetRows(rows);
}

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
