// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entrybatches.h"
#include "uploadbodies.h"
#include "uploadlog.h"

#include <QDebug>

UploadBatch EntryBatches::transactions(QList<QVariantMap> rows, const QString &deviceId)
{
    UploadBatch batch;
    for (QVariantMap &row : rows) {
        if (UploadFrame::parentMissing(row, QStringLiteral("cServerId")))
            continue; // its party goes first
        const auto offlineId = UploadFrame::offlineIdOf(row, QStringLiteral("Transactions"), true);
        if (!offlineId)
            continue;
        batch.add(*offlineId, row, UploadBodies::transaction(row, *offlineId, deviceId));
    }
    return batch;
}

UploadBatch EntryBatches::cash(QList<QVariantMap> rows, const QString &deviceId, bool manual)
{
    UploadBatch batch;
    for (QVariantMap &row : rows) {
        if (UploadFrame::parentMissing(row, QStringLiteral("bServerId")))
            continue; // its business goes first
        const auto offlineId = UploadFrame::offlineIdOf(row, QStringLiteral("CashRegister"), manual);
        if (!offlineId)
            continue;
        const QJsonObject object = UploadBodies::cashRegister(row, *offlineId, deviceId, manual);
        if (object.isEmpty()) {
            qCDebug(lcUpload).noquote() << "cash entry" << *offlineId << "left out: its amounts do not read";
            continue;
        }
        batch.add(*offlineId, row, object);
    }
    return batch;
}
