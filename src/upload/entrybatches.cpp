// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entrybatches.h"
#include "uploadbodies.h"
#include "uploadlog.h"

#include <QDebug>

// Turns selected ledger and cash rows into upload batches by giving UploadFrame::batchOf the list
// name, the parent's id key and a function that builds one row's JSON object.
UploadBatch EntryBatches::transactions(QList<QVariantMap> rows, const QString &deviceId)
{
    return UploadFrame::batchOf(std::move(rows), {QStringLiteral("Transactions"), QStringLiteral("cServerId"), true, {}},
                                [&deviceId](const QVariantMap &row, const QString &offlineId) {
                                    return UploadBodies::transaction(row, offlineId, deviceId);
                                });
}

UploadBatch EntryBatches::cash(QList<QVariantMap> rows, const QString &deviceId, bool manual)
{
    return UploadFrame::batchOf(
        std::move(rows), {QStringLiteral("CashRegister"), QStringLiteral("bServerId"), manual, {}},
        [&deviceId, manual](const QVariantMap &row, const QString &offlineId) {
            const QJsonObject object = UploadBodies::cashRegister(row, offlineId, deviceId, manual);
            // An empty object marks a row whose amounts cannot be read; it is logged by offline
            // id, and the other rows still go.
            if (object.isEmpty())
                qCDebug(lcUpload).noquote() << "cash entry" << offlineId << "left out: its amounts do not read";
            return object;
        });
}
