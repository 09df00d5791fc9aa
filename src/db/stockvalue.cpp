// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockvalue.h"

#include "ledgerrows.h"
#include "sqlexec.h"

// Replays an item's live moves in order through one AverageCost and returns the value left after
// the last, which refresh() settles and stores on the item's row. An item without moves gives 0,
// but a failed query gives nothing, so the stored value stays as it was.
std::optional<double> StockValue::ofItem(const QString &itemId)
{
    auto query = SqlExec::run(QStringLiteral("SELECT d.stockIN, d.stockOUT, d.subamount FROM ItemsDetail d "
                                             "WHERE d.itemId = ? AND %1 ORDER BY %2")
                                  .arg(StockRows::live(QStringLiteral("d")), order()),
                              {itemId}, Q_FUNC_INFO);
    if (!query)
        return std::nullopt;
    AverageCost cost;
    while (query->next()) {
        const auto in = LedgerRows::decimal(query->value(0));
        const auto out = LedgerRows::decimal(query->value(1));
        const auto subamount = LedgerRows::decimal(query->value(2));
        // The outgoing quantity goes first, the reverse of the SELECT. In 10 for 100, then out 4,
        // leaves 100 - 4 * 10 = 60.
        if (in && out && subamount)
            cost.take(*out, *in, *subamount, 0);
    }
    return cost.value;
}

void StockValue::refresh(const QString &itemId)
{
    const std::optional<double> value = itemId.isEmpty() ? std::nullopt : ofItem(itemId);
    if (!value)
        return;
    const double settled = StockRows::settled(*value);
    // IS NOT also matches a NULL stockValue, which <> would miss, and spares a write when the
    // value is unchanged.
    SqlExec::change(QStringLiteral("UPDATE Items SET stockValue = ? WHERE id = ? AND stockValue IS NOT ?"),
                    {settled, itemId, settled}, Q_FUNC_INFO);
}
