// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "selectitemsmodel.h"

#include "selectitemservice.h"
#include "stockcolors.h"

#include <s.h>
#include <textform.h>

#include <cmath>

// Serves the picker's rows straight from the service: a row is just an index into allItems, or
// kHeaderRow for the header, and names, ticks and texts are read when a view asks. The header is
// tested first because -1 is no index into those lists.
SelectItemsModel::SelectItemsModel(SelectItemService *service)
    : KitListModel<int>(service)
    , m_service(service)
{
}

QVariant SelectItemsModel::idOf(const int &at) const
{
    return at == kHeaderRow ? QVariant() : QVariant(m_service->allItems().at(at).id);
}

QVariant SelectItemsModel::roleData(const int &at, int role) const
{
    if (at == kHeaderRow) {
        // The row under the header's widgets reads as the list's heading.
        if (role == Qt::AccessibleTextRole)
            return S::of().items();
        return role == HeaderRole ? QVariant(true) : QVariant();
    }
    const ItemModel &item = m_service->allItems().at(at);
    switch (role) {
    case Qt::DisplayRole:
        return item.name;
    case HeaderRole:
        return false;
    case TickRole:
        return item.isSelected;
    case StockRole:
        // The sign is dropped from the text and counts only for StockColorRole: a stock of -3
        // reads as 3, in the colour for 0 or below.
        return TextForm::decimalPattern(std::fabs(item.qty.toDouble()));
    case StockColorRole:
        return StockColors::ofQuantity(item.qty.toDouble());
    case UnitRole:
        return item.unit;
    case AmountRole:
        return m_service->amountControllers().at(at);
    case QtyTextRole:
        return m_service->qtyControllers().at(at);
    case RateTextRole:
        return m_service->rateControllers().at(at);
    default:
        return {};
    }
}
