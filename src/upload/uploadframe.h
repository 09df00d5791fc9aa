// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "uploadcontext.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// What one bulk upload request came back with.
struct UploadAnswer
{
    enum class Kind {
        Answered,     // a JSON array whose element 0 is an object
        NoConnection, // the connection failed or was dropped: no status line
        HttpError,    // another transport failure
        BadFormat,    // a status line, but not the answer envelope
        TimedOut,
    };
    Kind kind = Kind::NoConnection;
    int status = 0;         // the HTTP status, when one arrived
    QJsonValue code;        // element 0's `code`, as sent
    QJsonArray data;        // element 0's `data` (an array, else empty)
    bool dataIsArray = false;
    QByteArray body;        // the whole answer body
    QString failureText;    // what went wrong, safe to log

    bool answered() const { return kind == Kind::Answered; }
    // `code` as a whole number; with `textToo` also a text that holds one.
    // 0 when it is neither.
    int codeOf(bool textToo) const;
};

// One batch of rows turned into a request body.
struct UploadBatch
{
    QJsonArray body;
    // The rows sent, by the offline id they went with (after any repair): the
    // write-back marks a row synced only while it still holds these values.
    QHash<QString, QVariantMap> sent;

    bool isEmpty() const { return body.isEmpty(); }
    void add(const QString &offlineId, const QVariantMap &row, const QJsonValue &object);
};

// Reports a step's start and end to the engine's observers; one lives in each
// step's coroutine, so every way out of the step counts as its end.
class UploadTrace
{
public:
    explicit UploadTrace(QString stepName);
    ~UploadTrace();

    UploadTrace(const UploadTrace &) = delete;
    UploadTrace &operator=(const UploadTrace &) = delete;

private:
    QString m_step;
};

// Signals of the upload engine, for whoever follows it (the tests among them).
class UploadEvents : public QObject
{
    Q_OBJECT

public:
    static UploadEvents &instance();

signals:
    void stepStarted(const QString &stepName);
    void stepEnded(const QString &stepName);
    // FirebaseData::backupStatus ran: the automatic chain reached its end.
    void chainEnded();
};

// What every upload step shares (the frame): the guards, the batch rule, the
// per-row skip and offline-id rules, the request, the answer and the write-back.
class UploadFrame
{
public:
    UploadFrame() = delete;

    // Time-outs of the requests; tests shorten them.
    static inline int autoTimeoutMs = 600 * 1000;
    static inline int manualTimeoutMs = 900 * 1000;
    static inline int manualBillTimeoutMs = 120 * 1000;
    // The photo file requests.
    static inline int photoTimeoutMs = 600 * 1000;

    // API maintenance is on or an upload request waits for its answer.
    static bool blocked();
    // blocked() for a step started as `chain` or alone. A pass started alone
    // that finds another request waiting for its answer is owed rather than
    // dropped: `again` runs once the engine is idle (no step running, none
    // handed on, no request waiting), so passes started one after another
    // (a delete's parties, then its entries) all send. One owed pass per
    // step name.
    static bool blockedOrOwed(bool chain, const QString &stepName, std::function<void()> again);
    // The owed passes not yet run, by step name; forgetting them is what a
    // new process starts with (tests).
    static QStringList owedPasses();
    static void forgetOwedPasses();
    // The batch size: Session::pageCount, 500 when it is not a positive number.
    static int pageSize();
    // The preference stopAutoBackup (false when missing): wide selections and batches.
    static bool autoStatus();
    // The size of the next batch of `pending` rows; sets `more` when rows are
    // left after it (1,201 rows by 500 go as 500, 500 and 201).
    static int listLength(qsizetype pending, bool &more);
    // The `fb_key` of a record path: with stopAutoBackup set and a path, the
    // text after its last "/"; otherwise "".
    static QString fbKey(const QVariant &recordPath);
    // The preference deviceId.
    static QString deviceId();

    // Takes the rows of the next batch off the head of the context's pending
    // rows: `batching` takes listLength of them and sets `value`; otherwise all
    // of them (`value` unchanged). An emptied list always clears `value`.
    static QList<QVariantMap> takeBatch(UploadContext &context, bool batching);

    // True when the parent's server id under `alias` is empty or "null".
    static bool parentMissing(const QVariantMap &row, const QString &alias);
    // The offline id to send for `row`, or nullopt for a row to skip: an
    // empty id always, the text "null" (also a missing value) when
    // `nullSkips`. An id holding a letter gets a new one written to `table`
    // first; the row map then carries it.
    static std::optional<QString> offlineIdOf(QVariantMap &row, const QString &table, bool nullSkips);

    // How the rows of one table go into a batch: the table whose offline ids
    // are repaired, the alias of the parent's server id (empty: no parent),
    // whether the text "null" skips (else it is repaired like a letter id),
    // and any further reason of the table to leave a row out.
    struct RowRules
    {
        QString table;
        QString parentAlias;
        bool nullSkips = true;
        std::function<bool(const QVariantMap &row)> leaveOut;
    };
    // A row's request object; an empty one leaves the row out (the builder
    // logs why).
    using RowObject = std::function<QJsonObject(const QVariantMap &row, const QString &offlineId)>;
    // The batch of `rows`: a row whose parent has no server id yet, whose
    // offline id skips, or that `leaveOut` names stays out; letter offline ids
    // are replaced first.
    static UploadBatch batchOf(QList<QVariantMap> rows, const RowRules &rules, const RowObject &object);

    // POSTs the batch as JSON to the REST API version 1 (or `base`) plus
    // `path` with the bearer token, holding Session::uploadRunning while it
    // waits. Never throws; the answer says how it ended.
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    static QCoro::Task<UploadAnswer> post(QString path, QJsonArray body, int timeoutMs,
                                          Headers extraHeaders = {}, QString base = {});

    // Writes the acknowledged pairs {serverId, offline_id} of `data` through
    // `write`, all under one transaction. A failed pair is logged and the
    // rest go on; answers the rows changed.
    using WriteBack = int (*)(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int writeBack(const QJsonArray &data, const UploadBatch &batch, WriteBack write);

    // The debug line of a request that ended without the answer envelope, by
    // its kind; empty for a time-out, which logs nothing.
    static QString failureLine(const UploadAnswer &answer);
    // Writes failureLine (when there is one) and dismisses the loading overlay.
    static void reportFailure(const UploadAnswer &answer);

    // Starts the next step from the event loop, never inside the one running.
    static void handOn(std::function<void()> start);
};
