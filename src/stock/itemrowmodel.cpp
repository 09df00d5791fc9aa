// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemrowmodel.h"

#include "stocklevel.h"
#include "unitcatalogue.h"

#include <parentclass.h>
#include <textform.h>

// Shows loaded items as list rows, each row being a position in m_source, so a new sorting or
// search needs a new order and no moved items. showRows() sets the source before the reset because
// idOf() and roleData() look positions up in it; each position must lie within it.
void ItemRowModel::showRows(const QList<ItemModel> &rows, QList<int> order)
{
    m_source = rows;
    resetRows(std::move(order));
}

QVariant ItemRowModel::roleData(const int &at, int role) const
{
    const ItemModel &item = m_source.at(at);
    switch (role) {
    case InitialsRole:
        return item.initials;
    case NameRole:
        return item.name;
    case TimeRole:
        return ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate,
                                                 item.updatedAt);
    case QtyTextRole:
        // Without a ready text, a quantity of -2.5 is formatted as 2.5.
        return item.qtyText.isEmpty() ? TextForm::decimalPattern(qAbs(item.qty.toDouble()))
                                      : item.qtyText;
    case QtyColorRole:
        return StockLevel::colorOf(item.qty.toDouble());
    case UnitRole:
        return UnitCatalogue::label(item.unit);
    default:
        return {};
    }
}
