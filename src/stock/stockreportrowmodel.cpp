// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportrowmodel.h"
#include "stockreportservice.h"
#include "stockrowtexts.h"

#include <parentclass.h>
#include <s.h>
#include <textform.h>

// Turns the rows of a stock report into the texts and codes its list paints, without storing any
// row itself. A read passes from rowData() to the service's paintedRow(), and each role is made
// from the row that returns. The service is both parent and data source: it changes its own list
// first and then announces that through this model.
StockReportRowModel::StockReportRowModel(StockReportService *service)
    : KitPagedListModel(service)
    , m_service(service)
{
}

int StockReportRowModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children. A service that is gone counts as no
    // rows.
    return parent.isValid() || !m_service ? 0 : m_service->shownCount();
}

QHash<int, QByteArray> StockReportRowModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, QByteArrayLiteral("id"));
    return names;
}

QVariant StockReportRowModel::rowData(const QModelIndex &index, int role) const
{
    if (!m_service || !index.isValid() || index.row() >= rowCount())
        return {};
    // Noted before the row is fetched, so a row that is not read yet is noted too.
    noteAsked(index.row());
    // A row whose move is not read yet paints empty until it is.
    const CommonModel *painted = m_service->paintedRow(index.row());
    if (!painted)
        return {};
    // The row lives in the service's storage, so the reference is used within this call and not
    // kept.
    const CommonModel &row = *painted;
    const double out = row.amountValue;
    const double in = row.subamountValue;
    switch (role) {
    case IdRole:
        return row.id;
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
        // Out is tested first, here and in DirectionRole, so text and direction agree: out 3 with
        // in 5 gives "3" and Out, and 0 for both gives an empty text and Neither.
        return out > 0 ? TextForm::decimalPattern(out)
                       : in > 0 ? TextForm::decimalPattern(in) : QString();
    case RateRole:
        // A unit price that does not read as a number becomes 0 and shows as "0".
        return TextForm::decimalPattern(row.unitPrice.toDouble());
    case AmountRole: {
        // A missing value is treated as 0 and so paints nothing.
        const double value = row.value.value_or(0);
        return value > 0 ? TextForm::decimalPattern(value) : QString();
    }
    case DirectionRole:
        return int(out > 0 ? Out : in > 0 ? In : Neither);
    default:
        return {};
    }
}

// The captions over the report's figures.
QString StockReportRowModel::shownCaption(int role) const
{
    switch (role) {
    case QtyRole:
        return S::of().qty();
    case RateRole:
        return S::of().rate();
    case AmountRole:
        return S::of().amount();
    default:
        return {};
    }
}
