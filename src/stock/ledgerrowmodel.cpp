// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerrowmodel.h"
#include "stockrowtexts.h"

#include <parentclass.h>
#include <textform.h>

#include <s.h>

// Shows ledger moves as list rows, each row being a position in the shared m_source. The source
// has to be in place before resetRows(), since idOf() and roleData() look every position up in it,
// and an order made for another list would point at the wrong moves.
void LedgerRowModel::showRows(const QList<CommonModel> &rows, QList<int> order)
{
    // Sharing the service's list: one reference, no copy of a row.
    m_source = rows;
    resetRows(std::move(order));
}

QVariant LedgerRowModel::roleData(const int &at, int role) const
{
    const CommonModel &row = m_source.at(at);
    switch (role) {
    case DateRole:
        return row.date.isEmpty()
                   ? QStringLiteral("daf")
                   : ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate, row.date);
    case DetailsRole:
        return StockRowTexts::details(row);
    case BillNoRole:
        return StockRowTexts::billNo(row);
    case BillChipRole:
        return StockRowTexts::fromBill(row);
    case CashChipRole:
        // Sent as a plain int, so a reader of the role needs no registered enum type.
        return int(StockRowTexts::cashChip(row));
    case PartyRole:
        return row.owner.toString();
    case ClipRole:
        return row.imageCount >= 1;
    case StockTextRole:
        // The sign is dropped here and told by OversoldRole: a balance of -3 is formatted as 3
        // with that role true.
        return S::of().stock() + u' ' + TextForm::decimalPattern(qAbs(row.runningBalance));
    case OversoldRole:
        return row.runningBalance < 0;
    case InRole:
        // Zero and negative values give an empty text, so a move fills just the side it has a
        // positive quantity on.
        return row.subamountValue > 0 ? TextForm::decimalPattern(row.subamountValue) : QString();
    case OutRole:
        return row.amountValue > 0 ? TextForm::decimalPattern(row.amountValue) : QString();
    default:
        return {};
    }
}
