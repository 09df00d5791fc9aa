// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "uploadframe.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The request bodies of one batch of ledger or cash entries, shared by the
// automatic and the manual steps: rows whose parent has no server id yet and
// rows without an offline id stay out; letter offline ids are replaced.
class EntryBatches
{
public:
    EntryBatches() = delete;

    static UploadBatch transactions(QList<QVariantMap> rows, const QString &deviceId);
    // The automatic step repairs a missing offline id ("null"); the manual
    // one leaves such a row out. The manual body sends `ip` as JSON null.
    static UploadBatch cash(QList<QVariantMap> rows, const QString &deviceId, bool manual);
};
