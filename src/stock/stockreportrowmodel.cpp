// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportrowmodel.h"
#include "stockrowtexts.h"

#include <parentclass.h>
#include <textform.h>

void StockReportRowModel::showRows(const QList<CommonModel> &rows, QList<int> order)
{
    // Sharing the report's list: one reference, no copy of a row.
    m_source = rows;
    resetRows(std::move(order));
}

QVariant StockReportRowModel::roleData(const int &at, int role) const
{
    const CommonModel &row = m_source.at(at);
    const double out = row.amountValue;
    const double in = row.subamountValue;
    switch (role) {
    case NameRole:
        return row.name;
    case DateRole:
        return ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate, row.date);
    case BillNoRole:
        return StockRowTexts::billNo(row);
    case DetailsRole:
        return StockRowTexts::details(row);
    case BillChipRole:
        return StockRowTexts::fromBill(row);
    case CashChipRole:
        return int(StockRowTexts::cashChip(row));
    case QtyRole:
        return out > 0 ? TextForm::decimalPattern(out)
                       : in > 0 ? TextForm::decimalPattern(in) : QString();
    case RateRole:
        return TextForm::decimalPattern(row.unitPrice.toDouble());
    case AmountRole: {
        const double value = row.value.value_or(0);
        return value > 0 ? TextForm::decimalPattern(value) : QString();
    }
    case DirectionRole:
        return int(out > 0 ? Out : in > 0 ? In : Neither);
    default:
        return {};
    }
}
