// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockrows.h"

#include <QString>

#include <optional>
#include <utility>

// An item's stock value at moving weighted-average cost, as its ledger shows
// it. Every store of the item's cached value takes it from here, so every
// device that holds the same moves holds the same value.
class StockValue
{
public:
    // The order an item's moves (aliased d) are valued in: by their date, and
    // moves of one date in the order they were made. The offline id tells
    // that order alike on every device; the local row id does not, as moves
    // come down from the service in any order.
    static QString order() { return QStringLiteral("d.entryDate ASC, d.offlineId ASC, d.id ASC"); }

    // The valuation walked move by move: a sale leaves at the average cost of
    // the stock it takes from, a purchase adds its value.
    struct AverageCost
    {
        double average = 0;
        double value = 0;
        double quantity = 0;

        // One move; the value it moves and the rate it moves at.
        std::pair<double, double> take(double out, double in, double subamount, double unitPrice)
        {
            std::pair<double, double> moved{subamount, unitPrice};
            if (out > 0) {
                moved = {average * out, average};
                value = StockRows::settled(value - average * out);
            } else {
                value = StockRows::settled(value + subamount);
            }
            quantity = StockRows::settled(quantity - out + in);
            average = quantity == 0 ? 0.0 : StockRows::settled(value / quantity);
            return moved;
        }
    };

    // The value after the item's last live move; nothing when its moves
    // cannot be read. A move whose figures do not read is left out, as in
    // the ledger.
    static std::optional<double> ofItem(const QString &itemId);
    // The same stored as the item's cached value after other devices' moves
    // came: a cache of this computer's, so nothing is marked for upload.
    static void refresh(const QString &itemId);
};
