// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

class SelectItemService;

// The item picker's rows: the header first, then the shown rows as indexes
// into the service's items; every role is read from the service by that
// index, so a row costs the same wherever it is. The service owns it: a new
// set of shown rows resets it, an added item is inserted and an edited row
// replaced.
class SelectItemsModel : public KitListModel<int>
{
public:
    enum {
        HeaderRole = FirstRowRole,
        TickRole,
        StockRole,      // |quantity on hand| in the decimal pattern
        StockColorRole, // by the signed quantity
        UnitRole,
        AmountRole,
        QtyTextRole,
        RateTextRole,
    };
    // The header's place among the rows.
    static constexpr int kHeaderRow = -1;

    explicit SelectItemsModel(SelectItemService *service);

protected:
    QVariant idOf(const int &at) const override;
    QVariant roleData(const int &at, int role) const override;

private:
    SelectItemService *m_service;
};
