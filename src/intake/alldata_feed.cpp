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
#include <jsonorder.h>
#include <parentclass.h>
#include <textform.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QScopeGuard>

#include <algorithm>
#include <exception>

namespace {

using Merge = QCoro::Task<> (*)(QJsonArray);

// One row of the dispatch table: the key matched (lower-cased and compared,
// or only as written), where the records are read, and the table's merge.
struct FeedRoute
{
    const char *key;
    bool anyCase;
    const char *readUnder;
    Merge merge;
    const char *mergeName;
};

// Tested from the top; the first match takes the key.
const FeedRoute kFeedRoutes[] = {
    {"business", true, "Business", &AllData::feedBusinesses, "feedBusinesses"},
    {"client", true, "Client", &AllData::checkClientSocket, "checkClientSocket"},
    {"transaction", true, "Transaction", &AllData::checkTransSocket, "checkTransSocket"},
    {"CashRegister", false, "CashRegister", &AllData::checkCashSocket, "checkCashSocket"},
    {"invoice", true, "Invoice", &AllData::socketInvoiceData, "socketInvoiceData"},
    {"inventory", true, "Inventory", &AllData::socketInventoryData, "socketInventoryData"},
    {"stock", true, "Stock", &AllData::socketStockData, "socketStockData"},
    {"staff", true, "Staff", &AllData::socketStaffDataMain, "socketStaffDataMain"},
    {"Attendance", false, "Attendance", &AllData::socketAttendanceData, "socketAttendanceData"},
    {"Salary", false, "Salary", &AllData::socketSalaryData, "socketSalaryData"},
    {"TransactionImages", false, "TransactionImages", &AllData::transAPIImages, "transAPIImages"},
    {"CashRegisterImages", false, "CashRegisterImages", &AllData::cashImagesSocket, "cashImagesSocket"},
    {"stockimages", true, "StockImages", &AllData::socketStockImageData, "socketStockImageData"},
    {"InvoiceImages", false, "InvoiceImages", &AllData::socketInvoiceImageData, "socketInvoiceImageData"},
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

// The keys of each group in the answer's order. A group the text does not
// give in step with `groups` keeps the parsed object's (sorted) order.
QList<QStringList> keyOrder(const QJsonArray &groups, const QByteArray &answer)
{
    // Groups of one key have one order: the text, megabytes of records, is
    // then not walked at all.
    const bool oneKeyEach = std::all_of(groups.begin(), groups.end(),
                                        [](const QJsonValue &group) { return group.toObject().size() <= 1; });
    const QList<QByteArray> envelope = oneKeyEach ? QList<QByteArray>{} : JsonOrder::elements(answer);
    const QList<QByteArray> texts =
        envelope.isEmpty() ? QList<QByteArray>{}
                           : JsonOrder::elements(JsonOrder::member(envelope.first(), QStringLiteral("data")));
    QList<QStringList> order;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QJsonObject group = groups.at(i).toObject();
        QStringList keys;
        if (texts.size() == groups.size()) {
            for (const JsonOrder::Member &member : JsonOrder::members(texts.at(i)))
                if (!keys.contains(member.key) && group.contains(member.key))
                    keys.append(member.key);
        }
        // Whatever the text did not give still counts, after the rest.
        for (auto it = group.constBegin(); it != group.constEnd(); ++it)
            if (!keys.contains(it.key()))
                keys.append(it.key());
        order.append(keys);
    }
    return order;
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

} // namespace

QCoro::Task<> AllData::getMultiDevieData()
{
    if (!AppSharedPref::getboll(QStringLiteral("sync")) || catchUpRunning)
        co_return;
    catchUpRunning = true;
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
    const ApiResult result = co_await call.callArrayGetAPI(UiBridge::windowContext());
    if (s_openRead != read)
        co_return; // given up meanwhile
    s_openRead = 0;

    if (!result.ok) {
        endRead(result.offline ? "no network" : "no readable answer");
        co_return;
    }
    bool isNumber = false;
    const int code = TextForm::ofJson(result.map.value(QLatin1String("code"))).value_or(QString()).toInt(&isNumber);
    if (!isNumber || !result.map.value(QLatin1String("message")).isString()) {
        endRead("the answer is not an envelope");
        co_return;
    }

    if (code == 200) {
        const QJsonValue data = result.data();
        if (!data.isArray()) {
            endRead("the answer's data is not a list");
            co_return;
        }
        const QDateTime now =
            QDateTime::fromString(ParentClass::current_date_time(), TextForm::kStorage);
        AppSharedPref::saveIntInfo(QStringLiteral("syncTime"), now.toMSecsSinceEpoch() * 1000);
        // The flag covers the request, not the merges.
        catchUpRunning = false;
        const QJsonArray groups = data.toArray();
        if (!groups.isEmpty())
            GetFromApi(groups, result.body); // not awaited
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
    ParentClass::api_logs(QStringLiteral("users/fetchData"), answerText(result.map)); // not awaited
}

QCoro::Task<> AllData::GetFromApi(QJsonArray groups, QByteArray answerText)
{
    if (groups.isEmpty())
        co_return;
    // The feed writes the database only: once it is through, however far it
    // got, an open party list and ledger read again what parties or entries
    // it brought.
    bool partiesOrEntries = false;
    const auto reloadOpenScreens = qScopeGuard([&partiesOrEntries] {
        if (partiesOrEntries)
            IntakeRoads::announce(BusTopics::clientEvent, IntakeRoads::kNewClient);
    });
    const QList<QStringList> order = keyOrder(groups, answerText);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!groups.at(i).isObject()) {
            qCDebug(lcIntake) << "intake: change feed group" << i << "is not an object; the rest is dropped";
            co_return;
        }
        const QJsonObject group = groups.at(i).toObject();
        for (const QString &key : order.at(i)) {
            const FeedRoute *route = routeOf(key);
            if (!route) {
                qCDebug(lcIntake).noquote() << "intake: change feed group" << i << "key" << key << "skipped";
                continue;
            }
            const QJsonValue value = group.value(QLatin1String(route->readUnder));
            const QJsonArray records = value.isArray() ? value.toArray() : QJsonArray();
            qCDebug(lcIntake).noquote() << "intake: change feed group" << i << "key" << key << "->"
                                        << route->mergeName << records.size() << "records";
            if (!records.isEmpty()
                && (route->merge == &AllData::checkClientSocket || route->merge == &AllData::checkTransSocket))
                partiesOrEntries = true;
            try {
                co_await route->merge(records);
            } catch (const std::exception &error) {
                qCDebug(lcIntake) << "intake: change feed merge failed; the rest is dropped:" << error.what();
                co_return;
            }
        }
    }
}
