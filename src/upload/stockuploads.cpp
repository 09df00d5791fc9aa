// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockuploads.h"
#include "uploadbodies.h"
#include "uploadlog.h"

#include <sqlhelper.h>
#include <uibridge.h>

#include <QDebug>

// Describes the bill, item and stock-move tables as data and runs the same two steps over each:
// batchOf turns selected rows into records, and writeBack stores the server ids from the answer.
// The table, the batch and the answer passed to writeBack have to belong together, because the
// batch holds what was posted for that table. Bills wait for bServerId and are the one table here
// whose codeAsText is off.
const StockTable &StockUploads::bills()
{
    static const StockTable table{
        QStringLiteral("invoiceAPI"), QStringLiteral("Invoice"),
        QStringLiteral("/invoices/bulkCreateUpdateInvoice"), QStringLiteral("bServerId"), false,
        &SQLHelper::getInvoicesAPI, &SQLHelper::getInvoicesAPIAuto, &UploadBodies::invoice,
        &SQLHelper::updateInvoiceServerId,
    };
    return table;
}

const StockTable &StockUploads::items()
{
    static const StockTable table{
        QStringLiteral("itemsAPI"), QStringLiteral("Items"),
        QStringLiteral("/inventory/bulkCreateUpdateInventory"), QStringLiteral("bServerId"), true,
        &SQLHelper::getNotSyncedItemsAPI, &SQLHelper::getNotSyncedItemsAPIAuto, &UploadBodies::item,
        &SQLHelper::updateItemsServerId,
    };
    return table;
}

// A move waits for iServerId, so its item needs a server id before the move can go. This entry
// alone sets the last member, which turns on the log line in writeBack.
const StockTable &StockUploads::moves()
{
    static const StockTable table{
        QStringLiteral("stockAPI"), QStringLiteral("ItemsDetail"),
        QStringLiteral("/stock/bulkCreateUpdateStock"), QStringLiteral("iServerId"), true,
        &SQLHelper::getStockAPI, &SQLHelper::getStockAPIAuto, &UploadBodies::stockMove,
        &SQLHelper::updateItemsDetailServerId, true,
    };
    return table;
}

UploadBatch StockUploads::batchOf(const StockTable &table, QList<QVariantMap> rows)
{
    // Read once, so the records of one batch carry the same device id.
    const QString deviceId = UploadFrame::deviceId();
    // A missing offline id is left out; only a stored text "null" is repaired.
    const auto noOfflineId = [](const QVariantMap &row) {
        // A column absent from the row gives an invalid QVariant, which counts as null just like a
        // database NULL. The text "null" is an ordinary string here and passes on to the repair.
        return row.value(QStringLiteral("offlineId")).isNull();
    };
    return UploadFrame::batchOf(std::move(rows), {table.table, table.parentAlias, false, noOfflineId},
                                [&table, &deviceId](const QVariantMap &row, const QString &offlineId) {
                                    return table.record(row, offlineId, deviceId);
                                });
}

void StockUploads::writeBack(const StockTable &table, const UploadAnswer &answer, const UploadBatch &batch)
{
    // The write-back runs for every table; the flag below decides only whether its count is
    // logged.
    const int changed = UploadFrame::writeBack(answer.data, batch, table.writeBack);
    if (table.logsWriteBack)
        qCDebug(lcUpload).noquote() << "Inventory " << changed;
}
