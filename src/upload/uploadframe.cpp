// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadframe.h"
#include "uploadlog.h"

#include <appsharedpref.h>
#include <hostsettings.h>
#include <logsafety.h>
#include <networkaccess.h>
#include <parentclass.h>
#include <sqlhelper.h>
#include <transactionguard.h>
#include <uibridge.h>
#include <uploadhold.h>

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <utility>

// Carries an upload step from pending rows to stored server ids. takeBatch cuts the next rows off
// the context, batchOf filters them and builds the request body, post sends it, and writeBack
// stores the ids from the answer. Session::uploadRunning keeps requests from overlapping; a lone
// pass that meets a running one is put in s_owed and started later by checkOwed. That check relies
// on the counters kept by UploadTrace and handOn, so a step needs a trace for its whole life and
// must start its successor through handOn.
int UploadAnswer::codeOf(bool textToo) const
{
    // toInt gives 0 for a number that is no whole int, so a code of 200.5 reads as 0, the same as
    // a missing code.
    if (code.isDouble())
        return code.toInt();
    if (textToo && code.isString()) {
        bool ok = false;
        const int number = code.toString().trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    return 0;
}

// Both containers must be filled together: body is what the service receives, sent is what
// writeBack looks up by the acknowledged id. If two rows share an offline id, body holds both
// objects while sent keeps the later row.
void UploadBatch::add(const QString &offlineId, const QVariantMap &row, const QJsonValue &object)
{
    body.append(object);
    sent.insert(offlineId, row);
}

UploadEvents &UploadEvents::instance()
{
    static UploadEvents events;
    return events;
}

namespace {

// What tells the engine idle: the steps running, the steps handed on and not
// started yet, and the owed passes with the check waiting to run them.
int s_stepsRunning = 0;
int s_handedOn = 0;
QList<QPair<QString, std::function<void()>>> s_owed;
bool s_checkPosted = false;

// The counters cover the gaps between requests: a step still working on its answer, or one queued
// but not begun, keeps the engine busy although uploadRunning is already false.
bool engineIdle()
{
    return s_stepsRunning == 0 && s_handedOn == 0 && !Session::uploadRunning && !Session::apiMaintenance;
}

// From the event loop, once what ended now has handed on: the owed passes
// start when nothing else of the engine is under way.
void checkOwed()
{
    // One posted check serves all the ends that happen before it runs, so several steps ending
    // together queue a single call.
    if (s_owed.isEmpty() || s_checkPosted || !QCoreApplication::instance())
        return;
    s_checkPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Cleared before the passes start, so that a step ending during them can post the next
            // check.
            s_checkPosted = false;
            // Nothing is lost by leaving here: the passes stay in s_owed, and the end of a running
            // or handed-on step calls checkOwed again.
            if (!engineIdle())
                return;
            // The list is emptied before the loop because a pass that is blocked again appends
            // itself to s_owed; appending to the list being walked would break the iteration.
            const auto owed = std::exchange(s_owed, {});
            for (const auto &pass : owed)
                pass.second(); // a pass blocked by the one before is owed again
        },
        Qt::QueuedConnection);
}

} // namespace

UploadTrace::UploadTrace(QString stepName)
    : m_step(std::move(stepName))
{
    ++s_stepsRunning;
    emit UploadEvents::instance().stepStarted(m_step);
}

UploadTrace::~UploadTrace()
{
    // The count drops before checkOwed so that this step no longer makes the engine look busy. The
    // check itself is queued, so no owed pass starts inside this destructor.
    --s_stepsRunning;
    emit UploadEvents::instance().stepEnded(m_step);
    checkOwed();
}

bool UploadFrame::blocked()
{
    return Session::apiMaintenance || Session::uploadRunning;
}

bool UploadFrame::blockedOrOwed(bool chain, const QString &stepName, std::function<void()> again)
{
    if (!blocked())
        return false;
    // A blocked chain step, or a pass stopped by maintenance, is not remembered: the caller still
    // gets true and must stop, but nothing will start it again from here.
    if (!chain && !Session::apiMaintenance) {
        // A request's end outside any step (the device record) checks too.
        UploadHold::released = &checkOwed;
        // Passes are told apart by step name alone. A second request under a known name is covered
        // by the first, whose function is the one kept.
        const bool known = std::any_of(s_owed.cbegin(), s_owed.cend(),
                                       [&stepName](const auto &pass) { return pass.first == stepName; });
        if (!known) {
            qCDebug(lcUpload).noquote() << stepName << "owed: another upload waits for its answer";
            s_owed.append({stepName, std::move(again)});
        }
    }
    return true;
}

void UploadFrame::forgetOwedPasses()
{
    s_owed.clear();
}

QStringList UploadFrame::owedPasses()
{
    QStringList names;
    for (const auto &pass : std::as_const(s_owed))
        names.append(pass.first);
    return names;
}

int UploadFrame::pageSize()
{
    return Session::pageCount > 0 ? Session::pageCount : 500;
}

bool UploadFrame::autoStatus()
{
    return AppSharedPref::getboll(QStringLiteral("stopAutoBackup"));
}

int UploadFrame::listLength(qsizetype pending, bool &more)
{
    const int size = pageSize();
    // Exactly one full page counts as the last: 500 rows by 500 leave more false, 501 set it. Past
    // this branch pending is at most size, so the cast to int below cannot overflow.
    if (pending > size) {
        more = true;
        return size;
    }
    more = false;
    return int(pending);
}

QString UploadFrame::fbKey(const QVariant &recordPath)
{
    const QString path = recordPath.isNull() ? QString() : recordPath.toString();
    // With the preference set, "a/b/77" gives "77", and a path without a slash is returned whole.
    if (!autoStatus() || path.isEmpty())
        return QString();
    return path.section(QLatin1Char('/'), -1);
}

QString UploadFrame::deviceId()
{
    return AppSharedPref::getInfo(QStringLiteral("deviceId"));
}

QList<QVariantMap> UploadFrame::takeBatch(UploadContext &context, bool batching)
{
    QList<QVariantMap> batch;
    if (batching) {
        // listLength writes context.value, telling the caller whether another batch follows. The
        // rows leave the pending list at once, so a batch that fails is not put back by this
        // method.
        const int n = listLength(context.pendingRows.size(), context.value);
        batch = context.pendingRows.mid(0, n);
        context.pendingRows.remove(0, n);
    } else {
        batch.swap(context.pendingRows);
    }
    // Matters for the unbatched case, where listLength is not called and a true left from an
    // earlier batch would promise rows that are gone.
    if (context.pendingRows.isEmpty())
        context.value = false;
    return batch;
}

bool UploadFrame::parentMissing(const QVariantMap &row, const QString &alias)
{
    const QVariant value = row.value(alias);
    const QString id = value.isNull() ? QString() : value.toString();
    return id.isEmpty() || id == QLatin1String("null");
}

std::optional<QString> UploadFrame::offlineIdOf(QVariantMap &row, const QString &table, bool nullSkips)
{
    const QVariant value = row.value(QStringLiteral("offlineId"));
    // NULL and a missing column become the text "null", so one comparison handles them all. When
    // nullSkips is false that text contains letters and is replaced below like any legacy key.
    const QString offlineId = value.isNull() ? QStringLiteral("null") : value.toString();
    if (offlineId.isEmpty() || (nullSkips && offlineId == QLatin1String("null")))
        return std::nullopt;
    static const QRegularExpression letters(QStringLiteral("[a-zA-Z]"));
    if (!offlineId.contains(letters))
        return offlineId;
    // A legacy key with letters: the row gets a numeric one, sent only once stored.
    const QString fresh = ParentClass::newOfflineId();
    // The new id is used once the table reports a changed row. If the update fails, the old key is
    // sent instead, so that the id in the answer still matches the one in the table.
    if (SQLHelper::updateOfflineId(table, row.value(QStringLiteral("id")).toLongLong(), fresh) > 0) {
        // Changes the caller's map, so the object built from the row and the copy kept in
        // UploadBatch::sent carry the new id too.
        row.insert(QStringLiteral("offlineId"), fresh);
        return fresh;
    }
    return offlineId;
}

// The rows are taken by value because offlineIdOf may change them. The parent and leaveOut tests
// come before it, so a row they hold back does not get its offline id rewritten in the table.
UploadBatch UploadFrame::batchOf(QList<QVariantMap> rows, const RowRules &rules, const RowObject &object)
{
    UploadBatch batch;
    for (QVariantMap &row : rows) {
        if (!rules.parentAlias.isEmpty() && parentMissing(row, rules.parentAlias))
            continue; // its parent goes first
        if (rules.leaveOut && rules.leaveOut(row))
            continue;
        const auto offlineId = offlineIdOf(row, rules.table, rules.nullSkips);
        if (!offlineId)
            continue;
        const QJsonObject built = object(row, *offlineId);
        if (!built.isEmpty())
            batch.add(*offlineId, row, built);
    }
    return batch;
}

// The arguments are taken by value since the coroutine outlives the call that started it, and
// references to the caller's temporaries would dangle after the first suspension.
QCoro::Task<UploadAnswer> UploadFrame::post(QString path, QJsonArray body, int timeoutMs,
                                            Headers extraHeaders, QString base)
{
    // Lives in the coroutine's frame until co_return, so the hold covers the wait and the parsing
    // and ends on every way out.
    UploadHold hold;
    if (base.isEmpty())
        base = HostSettings::restV1();
    QNetworkRequest request(QUrl(base + path));
    request.setRawHeader("Authorization", "Bearer " + Session::loginToken.toUtf8());
    request.setRawHeader("Content-type", "application/json");
    request.setRawHeader("Accept", "application/json");
    // setRawHeader replaces a header of the same name, so an extra header can override one of the
    // three above.
    for (const auto &[name, value] : extraHeaders)
        request.setRawHeader(name, value);
    const QByteArray text = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const HttpResponse response = co_await NetworkAccess::send("POST", request, text, timeoutMs);

    UploadAnswer answer;
    answer.status = response.status;
    answer.body = response.body;
    if (!response.hasResponse) {
        answer.failureText = LogSafety::stripQuery(response.errorText);
        // Tested first, because a time-out that ends as a cancelled operation has an error number
        // inside the connection range below and would be reported as a lost connection.
        if (response.timedOut)
            answer.kind = UploadAnswer::Kind::TimedOut;
        else if (response.error >= QNetworkReply::ConnectionRefusedError
                 && response.error < QNetworkReply::ProxyConnectionRefusedError)
            answer.kind = UploadAnswer::Kind::NoConnection;
        else
            answer.kind = UploadAnswer::Kind::HttpError;
        co_return answer;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    // at(0) of an empty array is an undefined value, which is no object, so "[]" ends as BadFormat
    // just like text that is not JSON. The HTTP status is not tested: an error status with a
    // proper envelope still counts as Answered, and the caller has to look at code.
    const QJsonValue first = document.isArray() ? document.array().at(0) : QJsonValue();
    if (error.error != QJsonParseError::NoError || !first.isObject()) {
        answer.kind = UploadAnswer::Kind::BadFormat;
        answer.failureText = response.refused
                                 ? response.errorText
                                 : QStringLiteral("the answer is not the upload envelope (HTTP %1)")
                                       .arg(response.status);
        co_return answer;
    }
    const QJsonObject envelope = first.toObject();
    answer.kind = UploadAnswer::Kind::Answered;
    answer.code = envelope.value(QLatin1String("code"));
    const QJsonValue data = envelope.value(QLatin1String("data"));
    answer.dataIsArray = data.isArray();
    // toArray turns anything but an array into an empty one; dataIsArray keeps the difference
    // between an empty list and a missing or malformed one.
    answer.data = data.toArray();
    co_return answer;
}

int UploadFrame::writeBack(const QJsonArray &data, const UploadBatch &batch, WriteBack write)
{
    int changed = 0;
    TransactionGuard guard;
    // Held in an optional so that it can be destroyed before the commit while the guard declared
    // above it is still alive.
    std::optional<SQLHelper::ServerIdWrites> statements;
    statements.emplace();
    for (const QJsonValue &entry : data) {
        const QJsonObject pair = entry.toObject();
        const QJsonValue idValue = pair.value(QLatin1String("offline_id"));
        // The service may send the id as text or as a number; 77 becomes "77" and so matches the
        // key used in batch.sent.
        const QString offlineId = idValue.isString() ? idValue.toString()
                                                     : idValue.toVariant().toString();
        // The id the service gave the row, by the gate's rule of ids.
        const std::optional<qint64> serverId =
            MergeSupport::serverIdOf(pair.value(QLatin1String("serverId")));
        if (offlineId.isEmpty() || !serverId) {
            qCDebug(lcUpload) << "upload: an acknowledgement without its ids was skipped";
            continue;
        }
        // An id that was not in this batch passes an empty row map to write. A negative result
        // means the write failed, while 0 means that no row changed, which is not logged as an
        // error.
        const int rows = write(offlineId, *serverId, batch.sent.value(offlineId));
        if (rows < 0)
            qCDebug(lcUpload).noquote() << "upload: the server id of" << offlineId << "was not stored";
        else
            changed += rows;
    }
    statements.reset(); // no statement stays open over the commit
    if (!guard.commit())
        qCDebug(lcUpload) << "upload: the server ids of an answer were not committed";
    return changed;
}

QString UploadFrame::failureLine(const UploadAnswer &answer)
{
    switch (answer.kind) {
    case UploadAnswer::Kind::NoConnection:
        return QStringLiteral("No Internet connection 😑");
    case UploadAnswer::Kind::HttpError:
        return QStringLiteral("Couldn't find the post 😱");
    case UploadAnswer::Kind::BadFormat:
        return QStringLiteral("Bad response format 👎");
    case UploadAnswer::Kind::TimedOut:
    case UploadAnswer::Kind::Answered:
        break;
    }
    return QString();
}

void UploadFrame::reportFailure(const UploadAnswer &answer)
{
    const QString line = failureLine(answer);
    if (!line.isEmpty())
        qCDebug(lcUpload).noquote() << line;
    // Runs for a time-out too, although that logs no line, so the overlay does not stay up after a
    // failed request.
    UiBridge::hideProgress();
}

void UploadFrame::handOn(std::function<void()> start)
{
    // Counted before the call is queued, so the engine does not look idle between the end of this
    // step and the start of the next, when an owed pass could slip in.
    ++s_handedOn;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [start = std::move(start)] {
            --s_handedOn;
            start();
            // Covers a start that returned without creating an UploadTrace, whose end would
            // otherwise trigger no check.
            checkOwed();
        },
        Qt::QueuedConnection);
}
