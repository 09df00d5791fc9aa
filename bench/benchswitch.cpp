// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// A business switch. First a business whose entries are still on the service
// (trxDone 0, its parties stored): the stand-in serves 100,000 entries in
// pages of 1,000; from the click to its party list, beside the same page
// requests and merges made plainly in the same run, and the longest gap of
// the event loop meanwhile. Then a switch to a business without download:
// checkStatus to its party list.

#include "benchaccount.h"

#include <homeclassservice.h>
#include <partylistmodel.h>

#include <mergesupport.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <networkaccess.h>
#include <session.h>
#include <standinservice.h>

#include <s.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSqlQuery>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <functional>

namespace {

constexpr int kDownloaded = 2; // its entries come from the stand-in
constexpr int kLocal = 3;      // its entries are on the device
constexpr int kPageSize = 1000;

// Has to be called again after an install, because it edits the row in the database copy that is
// open at that moment.
void markNotDownloaded(int business)
{
    QSqlQuery query(SQLHelper::db());
    query.prepare(QStringLiteral("UPDATE Business SET trxDone = 0 WHERE id = ?"));
    query.addBindValue(business);
    query.exec();
}

// The ids run on from 7000000 and the offline ids follow n, so no two records of one call share
// either. The amounts cycle through 10 to 909: entry 905 gets 10 + 905 % 900 = 15.
QJsonArray served(int count, const BenchFigures &figures)
{
    QJsonArray records;
    for (int n = 0; n < count; ++n) {
        // Deals the entries out to the parties in turn; with 200 parties, entry 450 would go to
        // party 50.
        const int party = n % figures.smallParties;
        records.append(QJsonObject{
            {QStringLiteral("id"), 7000000 + n},
            {QStringLiteral("client_id"),
             QString::number(BenchAccount::partyServerId(kDownloaded, party, figures))},
            {QStringLiteral("amount"), QString::number(10 + n % 900)},
            {QStringLiteral("subamount"), QStringLiteral("0")},
            {QStringLiteral("notes"), QStringLiteral("Rice")},
            {QStringLiteral("date"), QStringLiteral("2024-02-03 10:00:00")},
            {QStringLiteral("created_at"), QStringLiteral("2024-02-03 10:00:00")},
            {QStringLiteral("updated_at"), QStringLiteral("2024-02-03 10:00:00")},
            {QStringLiteral("offline_id"), BenchAccount::offlineId(5, n)},
            {QStringLiteral("is_deleted"), QStringLiteral("0")}});
    }
    return records;
}

// Gives the shape [{"client_id": [id, id, ...]}], one object inside an array, with the server ids
// as JSON numbers.
QJsonArray partyBody(int business)
{
    QJsonArray ids;
    for (const qint64 id : SQLHelper::getClientServerIdList(QString::number(business)))
        ids.append(QJsonValue(id));
    return QJsonArray{QJsonObject{{QStringLiteral("client_id"), ids}}};
}

// The same pages requested and merged plainly, one after the other.
QCoro::Task<int> plainDownload(QString first, QJsonArray body)
{
    // The body is the same for each page, so it is serialised once. Both parameters are taken by
    // value: a coroutine keeps such copies in its own frame across a suspension, which it would
    // not do for what a reference points to.
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    QString address = first;
    int merged = 0;
    MergeSupport::Context merge;
    merge.road = MergeSupport::Road::BookDownload;
    // Follows the links the server hands out, so the number of pages is not worked out here. A
    // next_page_url that is null or absent is no string, leaves the address empty and ends the
    // loop.
    while (!address.isEmpty()) {
        QNetworkRequest request{QUrl(address)};
        request.setRawHeader("authorization", "Bearer bench");
        request.setRawHeader("Content-Type", "application/json");
        const HttpResponse response = co_await NetworkAccess::send("POST", request, payload, 900000);
        // Each step of this chain falls back to an empty value. A body that is not the expected
        // JSON therefore merges nothing and has no next page, which ends the download with the
        // count reached so far.
        const QJsonObject page = QJsonDocument::fromJson(response.body).array().at(0).toObject()
                                     .value(QLatin1String("data")).toObject();
        merged += SQLHelper::mergeTransactions(page.value(QLatin1String("data")).toArray(), merge).merged;
        const QJsonValue next = page.value(QLatin1String("next_page_url"));
        address = next.isString() ? next.toString() : QString();
    }
    co_return merged;
}

// Runs the loop until `done`, with the longest gap between two ticks of a
// 5 ms timer; milliseconds elapsed.
double runUntil(const std::function<bool()> &done, double *longestGap)
{
    QElapsedTimer clock;
    clock.start();
    // Restarted at each tick, so it holds the time since the loop last got round to the timer. An
    // idle loop shows about 5 ms; a merge that blocks for 200 ms shows at least 200.
    QElapsedTimer gap;
    gap.start();
    double worst = 0;
    QTimer tick;
    tick.setInterval(5);
    QEventLoop loop;
    double worstAt = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // Compared before worst is raised on the next statement; the other way round the test
        // would fail and worstAt would stay at 0.
        if (gap.nsecsElapsed() / 1e6 > worst)
            worstAt = clock.nsecsElapsed() / 1e6;
        worst = qMax(worst, gap.nsecsElapsed() / 1e6);
        gap.restart();
        // The condition is looked at on ticks, so the time returned can run up to one interval, or
        // one blocked stretch, past the moment it came true. The condition should be cheap, as its
        // own cost falls into the next gap.
        if (done())
            loop.quit();
    });
    tick.start();
    // A condition that already holds skips the loop and leaves the longest gap at 0. Otherwise
    // done() must come true at some point, for nothing else here ends the loop.
    if (!done())
        loop.exec();
    if (longestGap)
        *longestGap = worst;
    if (qEnvironmentVariableIsSet("BENCH_GAP_AT"))
        BenchAccount::say(QStringLiteral("longest gap ended at %1 ms of %2").arg(worstAt, 0, 'f', 0).arg(clock.nsecsElapsed() / 1e6, 0, 'f', 0));
    return clock.nsecsElapsed() / 1e6;
}

// Compares ids as text, since the model carries them as strings. An unknown id gives a
// default-made row.
CommonModel businessRow(int business)
{
    for (const CommonModel &row : SQLHelper::getAllBusiness())
        if (row.id == QString::number(business))
            return row;
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A business switch with and without download."));
    parser.addHelpOption();
    const QCommandLineOption entriesOption(QStringLiteral("entries"), QStringLiteral("Entries the stand-in serves."),
                                           QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption cacheOption(QStringLiteral("cache-dir"), QStringLiteral("Folder of the cached account."),
                                         QStringLiteral("folder"), QCoreApplication::applicationDirPath());
    parser.addOptions({entriesOption, cacheOption});
    parser.process(app);
    // Text that is no number converts to 0 and is raised to 1, so there is at least one entry to
    // serve.
    const int entries = qMax(1, parser.value(entriesOption).toInt());
    const BenchFigures figures;

    BenchAccount account;
    account.useTemporaryFolders();
    const QString cache = BenchAccount::cacheFile(parser.value(cacheOption));
    if (account.install(cache) < 0 || !SQLHelper::db().isOpen()) {
        BenchAccount::say(QStringLiteral("could not install the bench account"));
        return 1;
    }
    S::load(QStringLiteral("en"));

    StandInService standIn;
    if (!standIn.start()) {
        BenchAccount::say(QStringLiteral("could not start the stand-in"));
        return 1;
    }
    standIn.pointPreferencesAtMe();
    const QString serverId = QString::number(BenchAccount::businessServerId(kDownloaded));
    // Seeding has its own clock, which keeps the building of the records out of the switch
    // figures.
    QElapsedTimer seeding;
    seeding.start();
    if (!standIn.seedAccount(QJsonObject{
            {QStringLiteral("phone"), QStringLiteral("923001234567")},
            {QStringLiteral("userId"), 77},
            {QStringLiteral("pageSize"), kPageSize},
            {QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("bench")}},
            {QStringLiteral("transactions"), QJsonObject{{serverId, served(entries, figures)}}}})) {
        BenchAccount::say(QStringLiteral("could not seed the stand-in"));
        return 1;
    }
    BenchAccount::say(QStringLiteral("stand-in seeded with %1 entries in %2 s").arg(entries).arg(seeding.elapsed() / 1000.0, 0, 'f', 1));
    // The same token is in the seeded loginTokens and in the header plainDownload sends; all of
    // them have to change together.
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("bench"));
    Session::loginToken = QStringLiteral("bench");
    HelperFunctions::setConnectivityOverride(true);
    const QString address = HostSettings::restV2()
                            + QStringLiteral("/transactions/getTransactionsPaginatedByClientId/") + serverId;

    // The plain requests and merges, into a fresh copy.
    markNotDownloaded(kDownloaded);
    int plainMerged = 0;
    double plainGap = 0;
    bool plainDone = false;
    // Kept in a named variable because the coroutine reaches its captures through the lambda
    // object. Calling a temporary lambda would leave it with dangling captures after the first
    // suspension.
    auto plain = [&]() -> QCoro::Task<> {
        plainMerged = co_await plainDownload(address, partyBody(kDownloaded));
        plainDone = true;
    };
    // The task starts at once and runs to its first suspension; the event loop inside runUntil
    // carries it on until plainDone is set.
    plain();
    const double plainMs = runUntil([&] { return plainDone; }, &plainGap);

    // The plain run has filled the database with the entries, so the switch needs a new copy with
    // none of them merged.
    SQLHelper::closeForTesting();
    if (account.install(cache) < 0 || !SQLHelper::db().isOpen())
        return 1;
    markNotDownloaded(kDownloaded);
    // Starts from another business; if the target were already the open one, half of the condition
    // below would hold before the switch.
    Session::businessId = QString::number(1);
    HomeClassService service;
    const int parties = figures.smallParties;
    const QString target = QString::number(kDownloaded);
    service.businessSelect(businessRow(kDownloaded));
    double switchGap = 0;
    // Both halves are needed: the id may change before the rows are there, and a row count alone
    // does not tell whose parties they are.
    const double switchMs = runUntil([&] {
        return Session::businessId == target && service.partyListModel()->rowCount() == parties;
    }, &switchGap);
    const qint64 stored = SQLHelper::getAllPartiesAndBanks(target).size();
    // The page count rounds up: 100,000 entries give (100000 + 999) / 1000 = 100 pages, and 1,001
    // give 2. A ratio above 1 means the switch took longer than the plain loop.
    BenchAccount::say(QStringLiteral("switch with download of %1 entries (%2 pages): click to its party list %3 ms; "
                       "the same requests and merges plainly %4 ms (%5 merged); ratio %6")
            .arg(entries).arg((entries + kPageSize - 1) / kPageSize).arg(switchMs, 0, 'f', 0)
            .arg(plainMs, 0, 'f', 0).arg(plainMerged).arg(switchMs / plainMs, 0, 'f', 2));
    BenchAccount::say(QStringLiteral("longest event-loop gap: during the switch %1 ms, during the plain run %2 ms "
                       "(%3 parties listed)")
            .arg(switchGap, 0, 'f', 0).arg(plainGap, 0, 'f', 0).arg(stored));
    BenchAccount::record({QStringLiteral("business switch with a download of %1 entries: click to its party list")
                              .arg(entries),
                          BenchAccount::msText(switchMs),
                          BenchAccount::msText(plainMs) + QStringLiteral(" (plain requests and merges)"), QString(),
                          BenchAccount::ratioText(switchMs / plainMs), QString(), std::nullopt});
    // Unlike the record before it, this one carries a verdict: the switch must have reached the
    // target and its longest gap must be under 150 ms.
    BenchAccount::record({QStringLiteral("business switch with a download: longest event-loop hold (pages of %1)")
                              .arg(kPageSize),
                          BenchAccount::msText(switchGap),
                          BenchAccount::msText(plainGap) + QStringLiteral(" (plain run)"), QString(), QString(),
                          QStringLiteral("< 150 ms per page"),
                          Session::businessId == target && switchGap < 150});

    // Runs on the database as the download left it, so the pass is timed with the merged entries
    // in place.
    QElapsedTimer repair;
    repair.start();
    SQLHelper::repairBookLinks();
    BenchAccount::say(QStringLiteral("the link repair pass alone: %1 ms").arg(repair.nsecsElapsed() / 1e6, 0, 'f', 0));
    QElapsedTimer reload;
    reload.start();
    service.loadAllData(nullptr);
    BenchAccount::say(QStringLiteral("its party list again (loadAllData): %1 ms").arg(reload.nsecsElapsed() / 1e6, 0, 'f', 0));

    // A switch without download: checkStatus to the new party list.
    service.partyListModel()->resetRows({});
    const QString local = QString::number(kLocal);
    QElapsedTimer quick;
    // Started ahead of checkStatus, so the figure includes whatever that call does before it
    // returns, plus the wait for the tick that notices the end.
    quick.start();
    service.checkStatus(businessRow(kLocal));
    runUntil([&] { return Session::businessId == local && service.partyListModel()->rowCount() == parties; },
             nullptr);
    const double quickMs = quick.nsecsElapsed() / 1e6;
    QElapsedTimer listOnly;
    listOnly.start();
    service.loadAllData(nullptr);
    BenchAccount::say(QStringLiteral("switch without download: checkStatus to its party list %1 ms (loadAllData alone %2 ms)")
            .arg(quickMs, 0, 'f', 1).arg(listOnly.nsecsElapsed() / 1e6, 0, 'f', 1));
    standIn.stop();
    return 0;
}
