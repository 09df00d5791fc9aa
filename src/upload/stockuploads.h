// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "uploadframe.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// What the bill, item and stock-move uploads of both chains share: per table
// the rows, the record, the endpoint and the write-back.
struct StockTable
{
    QString stepName;    // also the name a 401 hands to the renewal
    QString table;       // the table whose offline ids get repaired
    QString path;
    QString parentAlias; // the parent's server id in a selected row
    bool codeAsText;     // the answer's `code` may come as text
    QList<QVariantMap> (*plain)();
    QList<QVariantMap> (*wide)();
    QJsonObject (*record)(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    UploadFrame::WriteBack writeBack;
    bool logsWriteBack = false; // the changed row count goes to the debug log
};

class StockUploads
{
public:
    StockUploads() = delete;

    static const StockTable &bills();
    static const StockTable &items();
    static const StockTable &moves();

    // The records of the rows that can go now: a row waits while its parent
    // has no server id, and is never sent without an offline id (a stored
    // "null" is repaired like any id with letters).
    static UploadBatch batchOf(const StockTable &table, QList<QVariantMap> rows);
    // Writes the answer's server ids back; the stock moves log how many rows changed.
    static void writeBack(const StockTable &table, const UploadAnswer &answer, const UploadBatch &batch);
};
