// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// Another device's ledger entries reaching the generated account: as live
// change events decoded in-process, as one change-feed answer, and (without a
// target) as the same events over the stand-in's real socket; each beside a
// plain prepared insert of the same rows.

#include "benchaccount.h"

#include <alldata.h>
#include <parentclass.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <session.h>
#include <socketioclient.h>
#include <standinservice.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRecordKind = 6;
constexpr int kParties = 1000;
const QString kOtherDevice = QStringLiteral("other-device-7");
const QString kEvent = QStringLiteral("zqapis_database_private-tolvarane-apis-77:CreateUpdateTransactionEvent");

// Cuts the records in order, the last batch taking the rest: 250 records at 100 give 100, 100 and
// 50, and no records give no batch. size must be at least 1, or start would not advance.
QList<QJsonArray> batches(const QJsonArray &records, int size)
{
    QList<QJsonArray> out;
    for (int start = 0; start < records.size(); start += size) {
        QJsonArray batch;
        for (int n = start; n < qMin<int>(start + size, records.size()); ++n)
            batch.append(records.at(n));
        out.append(batch);
    }
    return out;
}

// Builds the text a Socket.IO server sends: 4 for an Engine.IO message, 2 for a Socket.IO event,
// then a JSON array of the event's name and its argument, here an object with the batch under
// "data".
QString eventFrame(const QJsonArray &batch)
{
    const QJsonArray packet{kEvent, QJsonObject{{QStringLiteral("data"), batch}}};
    return QStringLiteral("42") + QString::fromUtf8(QJsonDocument(packet).toJson(QJsonDocument::Compact));
}

// The receiver's listener for ledger entries, as it registers it.
void listen(SocketIoClient &client)
{
    client.on(kEvent, [](const QJsonArray &args, const SocketIoClient::Reply &) {
        // The call can return while the merge is still running, so the measurements wait for
        // transGuard or for the entry count instead.
        ParentClass::checkTrans(args.at(0)); // not awaited, as the receiver does
    });
}

// Installs the cached account anew; a negative result or a closed database counts as failure. It
// goes before each measurement, so that none starts with the rows another one added.
bool fresh(BenchAccount &account, const QString &cache)
{
    return account.install(cache) >= 0 && SQLHelper::db().isOpen();
}

// added is the growth in entries, not the number of records sent, so a lost record lowers the
// rate: 10,000 rows in 2.5 seconds make 4,000 rows/s. A figure without time, as after a failed
// connection, has rate 0.
struct Figure
{
    double seconds = 0;
    qint64 added = 0;
    double rate() const { return seconds > 0 ? added / seconds : 0; }
};

// (a) 100 events of 100 records, their frames fed to the client's decoder
// back to back, as a burst read from the socket in one go; until the last is
// merged.
Figure liveEvents(const QJsonArray &records, int perEvent)
{
    // The frames are encoded before the timer starts; decoding them stays inside the figure.
    QStringList frames;
    for (const QJsonArray &batch : batches(records, perEvent))
        frames.append(eventFrame(batch));
    SocketIoClient::Options options;
    options.endpoint = QUrl(QStringLiteral("ws://127.0.0.1:9"));
    // The endpoint is not dialled; what the client receives comes from feedFrame below.
    options.autoConnect = false;
    SocketIoClient client(options);
    listen(client);
    // The handshake in protocol order: 0 opens the Engine.IO session and 40 confirms the
    // namespace. The events must come after both, as on a real connection.
    client.feedFrame(QStringLiteral("0{\"sid\":\"bench\",\"upgrades\":[],\"pingInterval\":25000,"
                                    "\"pingTimeout\":20000,\"maxPayload\":1000000}"));
    client.feedFrame(QStringLiteral("40{\"sid\":\"bench-nsp\"}"));
    const qint64 before = BenchAccount::entryCount();
    QElapsedTimer timer;
    timer.start();
    for (const QString &frame : frames)
        client.feedFrame(frame);
    // The merges may outlast the feeding, so the event loop is turned until transGuard falls.
    while (ParentClass::transGuard)
        QCoreApplication::processEvents();
    Figure figure;
    // The time is read before the entries are counted, which keeps the count's own query out of
    // it.
    figure.seconds = timer.nsecsElapsed() / 1e9;
    figure.added = BenchAccount::entryCount() - before;
    client.dispose();
    return figure;
}

// (b) one change-feed answer holding every record, from its text.
Figure feedAnswer(const QJsonArray &records)
{
    const QJsonArray answer{QJsonObject{
        {QStringLiteral("code"), 200},
        {QStringLiteral("message"), QStringLiteral("ok")},
        {QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("Transaction"), records}}}}}};
    // Turned into bytes ahead of the timer, so that parsing them counts as part of the intake.
    const QByteArray body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    const qint64 before = BenchAccount::entryCount();
    QElapsedTimer timer;
    timer.start();
    const QJsonArray groups =
        QJsonDocument::fromJson(body).array().at(0).toObject().value(QStringLiteral("data")).toArray();
    // waitFor turns a nested event loop until the coroutine has finished, so transGuard need not
    // be polled here as in liveEvents.
    QCoro::waitFor(AllData::GetFromApi(groups, body));
    Figure figure;
    figure.seconds = timer.nsecsElapsed() / 1e9;
    figure.added = BenchAccount::entryCount() - before;
    return figure;
}

// The same events over the stand-in's socket: from the first emit to the
// last row, or `budgetMs`.
Figure realSocket(StandInService &standIn, const QJsonArray &records, int perEvent, int budgetMs)
{
    Figure figure;
    SocketIoClient::Options options;
    options.endpoint = QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(standIn.socketPort()));
    options.auth = QJsonObject{{QStringLiteral("token"), QStringLiteral("bench")}};
    SocketIoClient client(options);
    // This loop ends on the connect event or after 10 seconds, whichever comes first; isConnected
    // then tells the two apart.
    QEventLoop connected;
    client.on(QStringLiteral("connect"), [&](const QJsonArray &, const SocketIoClient::Reply &) { connected.quit(); });
    QTimer::singleShot(10000, &connected, &QEventLoop::quit);
    connected.exec();
    if (!client.isConnected()) {
        BenchAccount::say(QStringLiteral("real socket: not connected"));
        return figure;
    }
    listen(client);
    const qint64 before = BenchAccount::entryCount();
    // Expects one new row per record; with fewer, the wait below runs until budgetMs and added
    // shows the shortfall.
    const qint64 target = before + records.size();
    QElapsedTimer timer;
    timer.start();
    for (const QJsonArray &batch : batches(records, perEvent)) {
        // Lets a merge under way finish before the next batch is sent, where liveEvents feeds its
        // frames without a pause.
        while (ParentClass::transGuard)
            QCoreApplication::processEvents();
        standIn.emitEvent(kEvent, QJsonObject{{QStringLiteral("data"), batch}});
    }
    // transGuard cannot tell the end here, as it may be down while events are still on their way,
    // so the rows are counted. The 5 ms waits keep the socket served and limit how often the count
    // is queried.
    while (BenchAccount::entryCount() < target && timer.elapsed() < budgetMs) {
        QEventLoop wait;
        QTimer::singleShot(5, &wait, &QEventLoop::quit);
        wait.exec();
    }
    figure.seconds = timer.nsecsElapsed() / 1e9;
    figure.added = BenchAccount::entryCount() - before;
    client.dispose();
    return figure;
}

// `ratio` and `cApiRatio`: the medians of the run-by-run ratios to the
// QtSql and the C API insert.
QString line(const QString &what, const Figure &figure, double ratio, double cApiRatio)
{
    return QStringLiteral("%1: %2 rows in %3 s, %4 rows/s, %5 of the plain insert (QtSql), %6 of the C API's")
        .arg(what)
        .arg(figure.added)
        .arg(figure.seconds, 0, 'f', 3)
        .arg(figure.rate(), 0, 'f', 0)
        .arg(ratio, 0, 'f', 2)
        .arg(cApiRatio, 0, 'f', 2);
}

} // namespace

// Measures in rounds, judges the two in-process ways against the target, then runs the socket for
// the report alone. Exit code 0 means met, 2 missed, and 1 that an account could not be installed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Another device's ledger entries merged by the change intake."));
    parser.addHelpOption();
    const QCommandLineOption recordsOption(QStringLiteral("records"), QStringLiteral("Change records."),
                                           QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption perEventOption(QStringLiteral("per-event"), QStringLiteral("Records per live event."),
                                            QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption cacheOption(QStringLiteral("cache-dir"), QStringLiteral("Folder of the cached account."),
                                         QStringLiteral("folder"), QCoreApplication::applicationDirPath());
    const QCommandLineOption noSocketOption(QStringLiteral("no-socket"), QStringLiteral("Skip the real socket."));
    parser.addOptions({recordsOption, perEventOption, cacheOption, noSocketOption});
    parser.process(app);
    // Text that is not a number parses as 0 and is raised to 1, as are negative values; batches
    // needs perEvent to be at least 1.
    const int count = qMax(1, parser.value(recordsOption).toInt());
    const int perEvent = qMax(1, parser.value(perEventOption).toInt());

    BenchAccount account;
    account.useTemporaryFolders();
    const QString cache = BenchAccount::cacheFile(parser.value(cacheOption));
    if (!fresh(account, cache)) {
        BenchAccount::say(QStringLiteral("could not install the bench account"));
        return 1;
    }
    AppSharedPref::saveInfo(QStringLiteral("deviceId"), QStringLiteral("bench-device"));
    AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
    Session::multiDevice = true;
    // Made once and shared by all measurements, so the sides differ in how the rows come in, not
    // in the rows.
    const QJsonArray records = BenchAccount::serverEntryRecords(count, kParties, kRecordKind, kOtherDevice);
    BenchAccount::say(QStringLiteral("%1 ledger-entry change records for %2 parties of the large business").arg(count).arg(kParties));

    // A plain insert through QtSql and through the C interface, the live
    // events and the change feed, each on a fresh copy, run by run
    // (A B C D A B C D ...); one warm-up round first. Each figure is the run
    // with the median ratio to its own round's QtSql insert; the ratios are
    // the medians of each round's pairs.
    QList<double> plains;
    QList<double> cApis;
    QList<Figure> lives;
    QList<Figure> feeds;
    // Four rounds, of which round 0 is dropped, leaving three values in each list. Index i stands
    // for the same round in all four lists; pairRatio and middle depend on that.
    for (int run = 0; run <= 3; ++run) {
        if (!fresh(account, cache))
            return 1;
        const double p = BenchAccount::plainEntryInsertRate(records, kParties, false);
        if (!fresh(account, cache))
            return 1;
        const double c = BenchAccount::cApiEntryInsertRate(records, kParties);
        if (!fresh(account, cache))
            return 1;
        const Figure a = liveEvents(records, perEvent);
        if (!fresh(account, cache))
            return 1;
        const Figure b = feedAnswer(records);
        if (run == 0)
            continue;
        plains.append(p);
        cApis.append(c);
        lives.append(a);
        feeds.append(b);
    }
    const double plain = BenchAccount::median(plains);
    const double cApi = BenchAccount::median(cApis);
    BenchAccount::say(QStringLiteral("plain prepared insert, one transaction: QtSql %1 rows/s, C API %2 rows/s")
                          .arg(plain, 0, 'f', 0).arg(cApi, 0, 'f', 0));
    // Divides within a round before taking the median, so a slow spell over a whole round largely
    // cancels out. Rates of 3,000, 2,400 and 3,300 against 5,000, 6,000 and 5,000 give 0.6, 0.4
    // and 0.66, median 0.6. A side of 0 counts as ratio 0.
    const auto pairRatio = [](const QList<Figure> &figures, const QList<double> &sides) {
        QList<double> ratios;
        for (qsizetype i = 0; i < figures.size(); ++i)
            ratios.append(sides.at(i) > 0 ? figures.at(i).rate() / sides.at(i) : 0);
        return BenchAccount::median(ratios);
    };
    // Sorts round numbers instead of figures, so that a figure stays tied to its value in plains.
    // With the ratios 0.6, 0.4 and 0.66 the order is 1, 0, 2 and the middle one is round 0: the
    // time and row count reported come from one run. The list must not be empty.
    const auto middle = [&](const QList<Figure> &figures) {
        QList<qsizetype> order;
        for (qsizetype i = 0; i < figures.size(); ++i)
            order.append(i);
        std::sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
            return figures.at(x).rate() / plains.at(x) < figures.at(y).rate() / plains.at(y);
        });
        return figures.at(order.at(order.size() / 2));
    };
    const Figure live = middle(lives);
    const Figure feed = middle(feeds);
    const double liveRatio = pairRatio(lives, plains);
    const double feedRatio = pairRatio(feeds, plains);
    const double liveCApiRatio = pairRatio(lives, cApis);
    const double feedCApiRatio = pairRatio(feeds, cApis);
    // The division rounds up to match batches: 250 records at 100 per event are 3 events.
    BenchAccount::say(line(QStringLiteral("(a) %1 live events of %2, decoded in-process").arg((count + perEvent - 1) / perEvent).arg(perEvent),
             live, liveRatio, liveCApiRatio));
    BenchAccount::say(line(QStringLiteral("(b) one change-feed answer"), feed, feedRatio, feedCApiRatio));
    // Speed alone is not enough: added is the count of the round that middle chose, and one
    // missing row there fails the target at any rate.
    const bool liveMet = live.added == count && liveRatio >= 0.5;
    const bool feedMet = feed.added == count && feedRatio >= 0.5;
    const bool met = liveMet && feedMet;
    BenchAccount::say(QStringLiteral("target (both at least 1/2 of the plain insert, every row merged): %1").arg(met ? "met" : "NOT met"));
    const auto row = [&](const QString &what, const Figure &figure, double ratio, double cApiRatio, bool ok) {
        BenchAccount::record({what, QStringLiteral("%1 rows/s").arg(figure.rate(), 0, 'f', 0)
                                        + (figure.added == count ? QString()
                                                                 : QStringLiteral(" (%1 of %2 added)").arg(figure.added).arg(count)),
                              QStringLiteral("%1 rows/s (insert)").arg(plain, 0, 'f', 0),
                              QStringLiteral("%1 rows/s (insert)").arg(cApi, 0, 'f', 0),
                              BenchAccount::ratioText(ratio) + QStringLiteral(" / ") + BenchAccount::ratioText(cApiRatio),
                              QStringLiteral(">= 0.5x plain insert"), ok});
    };
    row(QStringLiteral("merge, live burst of %1 events of %2").arg((count + perEvent - 1) / perEvent).arg(perEvent),
        live, liveRatio, liveCApiRatio, liveMet);
    row(QStringLiteral("merge, one change-feed answer of %1 records").arg(count), feed, feedRatio, feedCApiRatio, feedMet);

    if (!parser.isSet(noSocketOption)) {
        StandInService standIn;
        if (!standIn.start()
            || !standIn.seedAccount(QJsonObject{{QStringLiteral("phone"), QStringLiteral("923001234567")},
                                                {QStringLiteral("userId"), 77},
                                                {QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("bench")}}})) {
            BenchAccount::say(QStringLiteral("could not start the stand-in"));
            return met ? 0 : 2;
        }
        if (!fresh(account, cache))
            return 1;
        // A single run with a budget of two minutes, so its ratios are taken against the medians
        // of the rounds, not against a round of its own.
        const Figure socket = realSocket(standIn, records, perEvent, 120000);
        BenchAccount::say(line(QStringLiteral("(report) the same events over the real socket"), socket,
                               plain > 0 ? socket.rate() / plain : 0, cApi > 0 ? socket.rate() / cApi : 0));
    }
    return met ? 0 : 2;
}
