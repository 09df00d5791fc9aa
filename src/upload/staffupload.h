// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "uploadframe.h"

#include <uploadcontext.h>

#include <QList>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <memory>

// The staff book's three tables as both upload chains send them: what the
// automatic steps and their manual twins share, so that each step keeps only
// its guards, its answer handling and its hand-on.
class StaffUpload
{
public:
    StaffUpload() = delete;

    enum class Table { Staff, Attendance, Salary };

    // The bulk path under the REST API ("/staff/bulkCreateUpdateStaff").
    static QString path(Table table);
    // The name a renewal starts the step again by ("staffAPI").
    static QString renewalName(Table table);

    // The rows still to upload; `wide` also takes those without a server id.
    static QList<QVariantMap> select(Table table, bool wide);
    // The objects of the rows that can go now: a row whose parent has no
    // server id yet, or whose offline id is empty or "null", waits; one that
    // cannot be built is left out (debug log). The device id is read once.
    static UploadBatch build(Table table, QList<QVariantMap> rows);
    // Posts the batch and, on a 200 while `context` is still current, writes
    // the acknowledged server ids back.
    static QCoro::Task<UploadAnswer> send(Table table, UploadBatch batch, int timeoutMs,
                                          std::shared_ptr<UploadContext> context);
    // The answer's code; 0 when the request got no answer envelope.
    static int codeOf(const UploadAnswer &answer);
};
