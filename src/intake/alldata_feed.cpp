// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change feed: one read of what the account's other devices changed.
#include "alldata.h"
#include "intakelog.h"
#include "intakeroads.h"

#include <apimanager.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <bustopics.h>
#include <hostsettings.h>
#include <jsonoutline.h>
#include <mergeslices.h>
#include <parentclass.h>
#include <sqlhelper.h>
#include <textform.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QScopeGuard>

#include <utility>

namespace {

using PageMerge = MergeSupport::PageResult (*)(const QJsonArray &);

// One row of the dispatch table: the key matched (lower-cased and compared,
// or only as written), where the records are read, and the table's merge.
struct FeedRoute
{
    const char *key;
    bool anyCase;
    const char *readUnder;
    PageMerge merge;
    const char *mergeName;
};

// Tested from the top; the first match takes the key.
const FeedRoute kFeedRoutes[] = {
    {"business", true, "Business", &AllData::feedBusinessPage, "feedBusinesses"},
    {"client", true, "Client", &AllData::feedPartyPage, "checkClientSocket"},
    {"transaction", true, "Transaction", &AllData::feedEntryPage, "checkTransSocket"},
    {"CashRegister", false, "CashRegister", &AllData::feedCashPage, "checkCashSocket"},
    {"invoice", true, "Invoice", &AllData::feedInvoicePage, "socketInvoiceData"},
    {"inventory", true, "Inventory", &AllData::feedItemPage, "socketInventoryData"},
    {"stock", true, "Stock", &AllData::feedStockPage, "socketStockData"},
    {"staff", true, "Staff", &AllData::feedStaffPage, "socketStaffDataMain"},
    {"Attendance", false, "Attendance", &AllData::feedAttendancePage, "socketAttendanceData"},
    {"Salary", false, "Salary", &AllData::feedSalaryPage, "socketSalaryData"},
    {"TransactionImages", false, "TransactionImages", &AllData::feedEntryPhotoPage, "transAPIImages"},
    {"CashRegisterImages", false, "CashRegisterImages", &AllData::feedCashPhotoPage, "cashImagesSocket"},
    {"stockimages", true, "StockImages", &AllData::feedStockPhotoPage, "socketStockImageData"},
    {"InvoiceImages", false, "InvoiceImages", &AllData::feedBillPhotoPage, "socketInvoiceImageData"},
};

const FeedRoute *routeOf(const QString &key)
{
    const QString lower = key.toLower();
    for (const FeedRoute &route : kFeedRoutes) {
        const QString wanted = QLatin1String(route.key);
        if (route.anyCase ? lower == wanted : key == wanted)
            return &route;
    }
    return nullptr;
}

// An answer as its outline found it: `groups` the envelope's data list.
struct FeedAnswer
{
    QByteArray text;
    JsonOutline::Node groups;
};

// The levels an answer's outline keeps: the envelope list, the envelope, its
// data list, a group, a key's records.
constexpr int kOutlineDepth = 5;

// A group's keys in the text's order, each once.
QStringList keysOf(const JsonOutline::Node &group)
{
    QStringList keys;
    for (const JsonOutline::Node &member : group.children)
        if (!keys.contains(member.key))
            keys.append(member.key);
    return keys;
}

// The envelope of an outlined answer, or nullptr when it has none.
const JsonOutline::Node *envelopeOf(const std::optional<JsonOutline::Node> &outline)
{
    if (!outline || outline->kind != '[' || outline->children.isEmpty()
        || outline->children.constFirst().kind != '{')
        return nullptr;
    return &outline->children.constFirst();
}

// The data list of a kept answer's text, read in pages; empty when the text
// has none.
QCoro::Task<JsonOutline::Node> groupsOf(QByteArray text)
{
    const std::optional<JsonOutline::Node> outline = co_await JsonOutline::read(text, kOutlineDepth);
    const JsonOutline::Node *envelope = envelopeOf(outline);
    const JsonOutline::Node *data = envelope ? JsonOutline::member(*envelope, QStringLiteral("data")) : nullptr;
    if (data && data->kind == '[')
        co_return *data;
    qCWarning(lcIntake) << "intake: a kept change feed answer has no data list; it is dropped";
    co_return JsonOutline::Node{};
}

// The read now waiting for its answer; 0 when none. A read that outlives
// feedReadTimeoutMs is given up: its late answer is dropped.
quint64 s_openRead = 0;
quint64 s_lastRead = 0;

QString answerText(const QJsonObject &envelope)
{
    const QJsonObject answer{{QStringLiteral("code"), envelope.value(QLatin1String("code"))},
                             {QStringLiteral("message"), envelope.value(QLatin1String("message"))}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// Ends a read that gives up: the busy flag goes, so a later start reads again.
void endRead(const char *why)
{
    s_openRead = 0;
    AllData::catchUpRunning = false;
    qCDebug(lcIntake) << "intake: change feed read ended:" << why;
}

// Merges an answer's groups from `from` on, key by key in the answer's order,
// each key's records in slices (MergeSlices). Where the answer is kept
// (`kept` its row), each slice records how far it got in its own
// transaction. True once every group was walked; false when a slice was not
// stored, the rest left for a later run. `writes` tells whether parties
// or entries were merged.
QCoro::Task<bool> mergeGroups(FeedAnswer answer, SQLHelper::FeedPosition from, qint64 kept,
                              IntakeRoads::Writes *writes)
{
    const QList<JsonOutline::Node> &groups = answer.groups.children;
    for (qsizetype i = from.group; i < groups.size(); ++i) {
        const JsonOutline::Node &group = groups.at(i);
        if (group.kind != '{') {
            qCDebug(lcIntake) << "intake: change feed group" << i << "is not an object; the rest is dropped";
            co_return true;
        }
        const QStringList keys = keysOf(group);
        const bool resumed = i == from.group;
        for (qsizetype k = resumed ? from.key : 0; k < keys.size(); ++k) {
            const QString &key = keys.at(k);
            const FeedRoute *route = routeOf(key);
            if (!route) {
                qCDebug(lcIntake).noquote() << "intake: change feed group" << i << "key" << key << "skipped";
                continue;
            }
            const JsonOutline::Node *under = JsonOutline::member(group, QLatin1String(route->readUnder));
            JsonOutline::Node records;
            if (under && under->kind == '[')
                records = *under;
            qCDebug(lcIntake).noquote() << "intake: change feed group" << i << "key" << key << "->"
                                        << route->mergeName << records.children.size() << "records";
            if (!records.children.isEmpty() && route->merge == &AllData::feedPartyPage)
                writes->parties = true;
            if (!records.children.isEmpty() && route->merge == &AllData::feedEntryPage)
                writes->entries = true;
            const MergeSlices::Reached reached = [kept, i, k, size = records.children.size()](qsizetype next) {
                if (kept < 0)
                    return true;
                const SQLHelper::FeedPosition at = next >= size
                    ? SQLHelper::FeedPosition{int(i), int(k) + 1, 0}
                    : SQLHelper::FeedPosition{int(i), int(k), next};
                return SQLHelper::markFeedAnswer(kept, at);
            };
            const qsizetype start = resumed && k == from.key ? from.record : 0;
            const MergeSlices::Merge merge = route->merge;
            const MergeSupport::PageResult result =
                co_await MergeSlices::merge(answer.text, records, merge, start, reached);
            if (!result.committed) {
                qCWarning(lcIntake).noquote() << "intake: change feed key" << key
                                              << "not stored; the rest waits for a later run";
                co_return false;
            }
        }
    }
    co_return true;
}


// The answer just kept, parsed already: its merge need not read it again.
struct ParsedAnswer
{
    qint64 id = -1;
    JsonOutline::Node groups;
};
ParsedAnswer s_parsed;
bool s_draining = false;

} // namespace

QCoro::Task<> AllData::getMultiDevieData()
{
    if (!AppSharedPref::getboll(QStringLiteral("sync")) || catchUpRunning)
        co_return;
    catchUpRunning = true;
    // An answer a killed run left unfinished is merged before the next read.
    if (!co_await mergeKeptAnswers() && !s_draining) {
        catchUpRunning = false;
        qCWarning(lcIntake) << "intake: change feed read put off: a kept answer is not merged yet";
        co_return;
    }
    qCDebug(lcIntake) << "intake: change feed read started";
    const quint64 read = ++s_lastRead;
    s_openRead = read;
    AppTimer::singleShot(feedReadTimeoutMs, QCoreApplication::instance(), [read] {
        if (s_openRead == read)
            endRead("no answer in time");
    });

    const QString url = HostSettings::restV2() + QStringLiteral("/users/fetchData/")
                        + AppSharedPref::getInfo(QStringLiteral("LoginId"));
    const QMap<QString, QString> headers{
        {QStringLiteral("authorization"),
         QStringLiteral("Bearer ") + AppSharedPref::getInfo(QStringLiteral("LoginToken"))}};
    const ApiManager call(url, {}, headers);
    const ApiResult result = co_await call.callRawGetAPI(UiBridge::windowContext());
    if (s_openRead != read)
        co_return; // given up meanwhile
    s_openRead = 0;

    if (!result.ok) {
        endRead(result.offline ? "no network" : "no readable answer");
        co_return;
    }
    // Megabytes of records: read in pages, never decoded in one turn.
    const std::optional<JsonOutline::Node> outline = co_await JsonOutline::read(result.body, kOutlineDepth);
    const JsonOutline::Node *envelope = envelopeOf(outline);
    if (!envelope) {
        endRead("no readable answer");
        co_return;
    }
    const auto field = [&](const char *name) {
        const JsonOutline::Node *node = JsonOutline::member(*envelope, QLatin1String(name));
        return node ? JsonOutline::value(result.body, *node) : QJsonValue(QJsonValue::Undefined);
    };
    const QJsonObject map{{QStringLiteral("code"), field("code")}, {QStringLiteral("message"), field("message")}};
    bool isNumber = false;
    const int code = TextForm::ofJson(map.value(QLatin1String("code"))).value_or(QString()).toInt(&isNumber);
    if (!isNumber || !map.value(QLatin1String("message")).isString()) {
        endRead("the answer is not an envelope");
        co_return;
    }

    if (code == 200) {
        const JsonOutline::Node *data = JsonOutline::member(*envelope, QStringLiteral("data"));
        if (!data || data->kind != '[') {
            endRead("the answer's data is not a list");
            co_return;
        }
        const QDateTime now =
            QDateTime::fromString(ParentClass::current_date_time(), TextForm::kStorage);
        const qint64 syncTime = now.toMSecsSinceEpoch() * 1000;
        // The flag covers the request, not the merges.
        catchUpRunning = false;
        const JsonOutline::Node groups = *data;
        if (groups.children.isEmpty()) {
            AppSharedPref::saveIntInfo(QStringLiteral("syncTime"), syncTime);
            co_return;
        }
        // The service has forgotten what it answered: the answer is on disk
        // before its merge begins, and `syncTime` follows the merge.
        const qint64 kept = SQLHelper::keepFeedAnswer(result.body, syncTime);
        if (kept >= 0) {
            s_parsed = {kept, groups};
            mergeKeptAnswers(); // not awaited
            co_return;
        }
        qCWarning(lcIntake) << "intake: change feed answer not kept; merged from memory";
        IntakeRoads::Writes writes;
        const FeedAnswer answer{result.body, groups};
        const bool whole = co_await mergeGroups(answer, {}, -1, &writes);
        IntakeRoads::announceWrites(writes);
        if (whole)
            AppSharedPref::saveIntInfo(QStringLiteral("syncTime"), syncTime);
        co_return;
    }

    if (code == 401) {
        UiBridge::releaseFocus();
        const TokenRenewal::Lookup lookup = [](const QString &) -> TokenRenewal::Start {
            return [] {
                catchUpRunning = false;
                getMultiDevieData(); // not awaited
            };
        };
        const TokenRenewal::Outcome outcome =
            co_await TokenRenewal::renewAndStart(QStringLiteral("changeFeed"), QStringLiteral("fetchData"), lookup);
        if (outcome != TokenRenewal::Outcome::Started)
            endRead("the login token was not renewed");
        co_return;
    }

    catchUpRunning = false;
    ParentClass::api_logs(QStringLiteral("users/fetchData"), answerText(map)); // not awaited
}


QCoro::Task<> AllData::GetFromApi(QJsonArray groups, QByteArray answerText)
{
    if (groups.isEmpty())
        co_return;
    if (answerText.isEmpty())
        answerText = QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("data"), groups}}})
                         .toJson(QJsonDocument::Compact);
    const JsonOutline::Node outlined = co_await groupsOf(answerText);
    IntakeRoads::Writes writes;
    const FeedAnswer answer{answerText, outlined};
    co_await mergeGroups(answer, {}, -1, &writes);
    IntakeRoads::announceWrites(writes);
}

QCoro::Task<bool> AllData::mergeKeptAnswers()
{
    if (s_draining)
        co_return false;
    s_draining = true;
    const auto done = qScopeGuard([] { s_draining = false; });
    IntakeRoads::Writes writes;
    bool whole = true;
    // Answers kept meanwhile (a later read) are merged after, in their order.
    while (const std::optional<SQLHelper::KeptFeedAnswer> kept = SQLHelper::oldestFeedAnswer()) {
        JsonOutline::Node groups;
        if (s_parsed.id == kept->id) {
            groups = std::exchange(s_parsed, {}).groups;
        } else {
            qCDebug(lcIntake) << "intake: change feed answer" << kept->id << "kept unfinished; its merge goes on";
            groups = co_await groupsOf(kept->answer);
        }
        // (Awaited apart: an await inside a condition is miscompiled.)
        const FeedAnswer answer{kept->answer, groups};
        const bool merged = co_await mergeGroups(answer, kept->position, kept->id, &writes);
        if (!merged) {
            whole = false;
            break;
        }
        if (!SQLHelper::dropFeedAnswer(kept->id)) {
            whole = false;
            break;
        }
        // The read counts as taken only now: its marks come after its work.
        AppSharedPref::saveIntInfo(QStringLiteral("syncTime"), kept->syncTime);
    }
    IntakeRoads::announceWrites(writes);
    co_return whole;
}

bool AllData::mergingKeptAnswers()
{
    return s_draining;
}
