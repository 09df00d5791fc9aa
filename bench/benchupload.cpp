// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The ledger-entry upload on the generated account: 10,000 new unsynced
// entries of synced parties of the large business, sent by transactionAPI,
// from the step's start to the last write-back committed; in one request
// (stopAutoBackup false) and in batches of 500 (true). Beside each, the same
// bodies as the stand-in recorded them, posted to the same path of a reset
// account by a plain QNetworkAccessManager loop in the same batches. Both
// pay loopback and the stand-in, so the ratio shows what the engine adds
// (selection over the million entries, bodies, write-back). Each mode runs
// a few times and each side keeps its best time: the machine is shared.

#include "benchaccount.h"

#include <firebasedata.h>
#include <uploadframe.h>

#include <sqlhelper.h>
#include <transactionguard.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <session.h>
#include <standinservice.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlQuery>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kLarge = 1;
constexpr int kPageSize = 500;
const QString kPath = QStringLiteral("/transactions/bulkCreateUpdateTransaction");
const QString kPhone = QStringLiteral("923001234567");

// Resets first and creates the account only if that worked. No transactions are seeded, so what
// uploads() lists later came in through requests.
bool seed(StandInService &standIn)
{
    return standIn.reset()
           && standIn.seedAccount(QJsonObject{{QStringLiteral("phone"), kPhone},
                                              {QStringLiteral("userId"), 77},
                                              {QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("bench")}}});
}

// New entries as the ledger writes them: unsynced, no server id, spread over
// the large business's parties.
bool addEntries(int count, int kind, const BenchFigures &figures)
{
    // All rows go in under one transaction, committed at the end; a failed insert returns before
    // the commit. The statement is prepared once and run again for each row.
    QSqlDatabase db = SQLHelper::db();
    TransactionGuard guard(db);
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO Transactions (customer_id, amount, subamount, notes, date, sms, ImageCount, fb_id, "
            "isSynced, isDeleted, isEdited, local_path, storage_path, created_at, offlineId, updated_at) "
            "VALUES (?, ?, '0', ?, ?, 0, 0, ?, 0, 0, 0, '', '', ?, ?, ?)")))
        return false;
    for (int n = 0; n < count; ++n) {
        // Spreads the rows over the parties in turn, so the upload touches many parties and not
        // one long book.
        const int party = n % figures.parties;
        const QString id = BenchAccount::offlineId(kind, n);
        // The minute wraps after 60 and is padded to two digits: n = 65 gives 10:05:00.
        const QString when = QStringLiteral("2026-12-01 10:%1:00").arg(n % 60, 2, 10, QLatin1Char('0'));
        // Eight values for the eight placeholders, bound by position, so their order must follow
        // the column list. The same time serves for date, created_at and updated_at. serverId is
        // not among the columns; the upload has to fill it before syncedOf counts the row.
        for (const QVariant &value :
             {QVariant(BenchAccount::partyId(kLarge, party, figures)), QVariant(QString::number(100 + n % 900)),
              QVariant(QStringLiteral("Goods %1_bill_%2").arg(n % 97).arg(n)), QVariant(when),
              QVariant(BenchAccount::partyPath(kLarge, party, figures) + QStringLiteral("/Transactions/") + id),
              QVariant(when), QVariant(id), QVariant(when)})
            insert.addBindValue(value);
        // After exec() the next addBindValue() begins at the first placeholder again, which lets
        // the loop reuse the statement without clearing it.
        if (!insert.exec())
            return false;
    }
    return guard.commit();
}

// Finds the rows by the range of offline ids that addEntries gave them, which relies on offlineId
// sorting as text in the order of n. A failed query gives -1, which cannot equal the number of
// entries and so counts as a missed target.
int syncedOf(int kind, int count)
{
    QSqlQuery query(SQLHelper::db());
    query.prepare(QStringLiteral("SELECT count(*) FROM Transactions WHERE isSynced = 1 AND serverId IS NOT NULL "
                                 "AND offlineId BETWEEN ? AND ?"));
    query.addBindValue(BenchAccount::offlineId(kind, 0));
    query.addBindValue(BenchAccount::offlineId(kind, count - 1));
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// The engine: transactionAPI with the chain set, until it hands on to the
// cash step (its last write-back is then committed); the chain is then left
// to end, so nothing of it runs during the plain posts.
double engineRun()
{
    // Stays -1 if the cash step is not reached, which the caller can tell from a real time.
    double ms = -1;
    QElapsedTimer clock;
    QEventLoop loop;
    // Connected ahead of the call to transactionAPI, so a step announced during that call is seen
    // too.
    const auto started = QObject::connect(&UploadEvents::instance(), &UploadEvents::stepStarted, &loop,
                                          [&](const QString &name) {
                                              // The test for ms < 0 keeps the first arrival at the
                                              // cash step; a later one does not overwrite it.
                                              if (name == QLatin1String("cashRegisterAPI") && ms < 0)
                                                  ms = clock.nsecsElapsed() / 1e6;
                                          });
    QObject::connect(&UploadEvents::instance(), &UploadEvents::chainEnded, &loop, &QEventLoop::quit);
    // Gives up after 600 * 1000 ms, ten minutes, if the chain does not report its end. The loop is
    // the context object, so a timer still pending after the function returns has nothing to call.
    QTimer::singleShot(600 * 1000, &loop, &QEventLoop::quit);
    clock.start();
    FirebaseData::transactionAPI(true);
    loop.exec();
    QObject::disconnect(started);
    return ms;
}

// The recorded bodies posted one batch after the other.
double plainRun(const QJsonArray &records, int batch, int *acknowledged)
{
    QNetworkAccessManager manager;
    QElapsedTimer clock;
    clock.start();
    *acknowledged = 0;
    // Cuts the records into slices in their stored order: 10,000 at 500 make 20 posts, and 1,100
    // make 500, 500 and 100. The batch must be above 0 when there are records, or the position
    // would not move on.
    for (qsizetype from = 0; from < records.size(); from += batch) {
        QJsonArray body;
        for (qsizetype i = from; i < qMin(records.size(), from + batch); ++i)
            body.append(records.at(i));
        QNetworkRequest request(QUrl(HostSettings::restV1() + kPath));
        request.setRawHeader("Authorization", "Bearer bench");
        request.setRawHeader("Content-type", "application/json");
        request.setRawHeader("Accept", "application/json");
        QNetworkReply *reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Waits for the reply before the next slice is built, so there is one request under way at
        // a time.
        loop.exec();
        // Counts the rows the server returned, not those sent. An error reply or a body of another
        // shape falls back to an empty array and adds nothing.
        const QJsonArray data = QJsonDocument::fromJson(reply->readAll()).array().at(0).toObject()
                                    .value(QLatin1String("data")).toArray();
        *acknowledged += int(data.size());
        reply->deleteLater();
    }
    // Includes building the bodies and parsing the replies, as well as the time on the wire.
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The ledger-entry upload beside plain posts."));
    parser.addHelpOption();
    const QCommandLineOption entriesOption(QStringLiteral("entries"), QStringLiteral("New entries to upload."),
                                           QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption cacheOption(QStringLiteral("cache-dir"), QStringLiteral("Folder of the cached account."),
                                         QStringLiteral("folder"), QCoreApplication::applicationDirPath());
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("Runs of each mode."),
                                          QStringLiteral("n"), QStringLiteral("3"));
    parser.addOptions({entriesOption, cacheOption, repeatOption});
    parser.process(app);
    const int entries = qMax(1, parser.value(entriesOption).toInt());
    const int repeat = qMax(1, parser.value(repeatOption).toInt());
    const BenchFigures figures;

    BenchAccount account;
    account.useTemporaryFolders();
    const QString cache = BenchAccount::cacheFile(parser.value(cacheOption));
    StandInService standIn;
    if (!standIn.start()) {
        BenchAccount::say(QStringLiteral("could not start the stand-in"));
        return 1;
    }
    // Collects the verdict of both modes; one miss keeps it false to the end.
    bool met = true;
    for (const bool batching : {false, true}) {
        double engineMs = 0;
        double plainMs = 0;
        double selectionMs = 0;
        // The counts from here to selected are overwritten each round and end up as the last
        // round's, while the times above keep the best one.
        int synced = 0;
        int acknowledged = 0;
        int requests = 0;
        qsizetype selected = 0;
        for (int round = 0; round < repeat; ++round) {
            // The former round marked its rows as synced, so the database is closed and replaced
            // before new ones are added.
            SQLHelper::closeForTesting();
            if (account.install(cache) < 0 || !SQLHelper::db().isOpen()) {
                BenchAccount::say(QStringLiteral("could not install the bench account"));
                return 1;
            }
            standIn.pointPreferencesAtMe();
            if (!seed(standIn)) {
                BenchAccount::say(QStringLiteral("could not seed the stand-in"));
                return 1;
            }
            // Gives each mode its own range of offline ids; addEntries and syncedOf must be passed
            // the same kind.
            const int kind = batching ? 6 : 5;
            if (!addEntries(entries, kind, figures)) {
                BenchAccount::say(QStringLiteral("could not add the entries"));
                return 1;
            }
            Session::loginToken = QStringLiteral("bench");
            Session::isMigrated = true;
            // The page size set for the engine is the slice size plainRun gets when batching,
            // which keeps the two sides comparable.
            Session::pageCount = kPageSize;
            AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("bench"));
            AppSharedPref::saveInfo(QStringLiteral("deviceId"), QStringLiteral("bench-device"));
            AppSharedPref::savebollInfo(QStringLiteral("stopAutoBackup"), batching);
            HelperFunctions::setConnectivityOverride(true);

            // The selection is timed by itself, ahead of the engine run, while the new rows are
            // still unsynced. The engine's own figure does not include this extra call.
            QElapsedTimer selection;
            selection.start();
            selected = (batching ? SQLHelper::getTransactionsAPIAutoback() : SQLHelper::getTransactionsAPI()).size();
            const double selectionOnce = selection.nsecsElapsed() / 1e6;

            const double engineOnce = engineRun();
            synced = syncedOf(kind, entries);
            const QJsonArray stored = standIn.uploads(QStringLiteral("transactions"))
                                          .value(QStringLiteral("transactions")).toArray();
            QJsonArray records;
            for (const QJsonValue &row : stored)
                records.append(row.toObject().value(QStringLiteral("record")));
            requests = int(standIn.requests(QStringLiteral("/v1") + kPath).size());

            // Without this reset the plain posts would meet an account that already holds the same
            // entries.
            if (!seed(standIn))
                return 1;
            const double plainOnce = plainRun(records, batching ? kPageSize : int(records.size()), &acknowledged);
            // Keeps the smallest time of the rounds. A -1 from engineRun is smaller than any real
            // time, so it stays, makes the rate 0 and lets the mode miss its target.
            engineMs = round == 0 || engineOnce < engineMs ? engineOnce : engineMs;
            plainMs = round == 0 || plainOnce < plainMs ? plainOnce : plainMs;
            selectionMs = round == 0 || selectionOnce < selectionMs ? selectionOnce : selectionMs;
        }

        // Rows per second: 10,000 rows in 2,000 ms are 5,000 rows/s. If the plain posts reach
        // 10,000 rows/s, the share is 0.5 and passes the limit of one third. The tests for > 0
        // avoid a division by zero.
        const double engineRate = engineMs > 0 ? synced / (engineMs / 1000) : 0;
        const double plainRate = plainMs > 0 ? acknowledged / (plainMs / 1000) : 0;
        const double share = plainRate > 0 ? engineRate / plainRate : 0;
        met = met && synced == entries && share >= 1.0 / 3;
        // arg() fills the lowest-numbered marker still left, so %12, though second in the text,
        // takes the last argument, repeat.
        BenchAccount::say(QStringLiteral("%1, best of %12: transactionAPI %2 rows in %3 requests, %4 ms (%5 rows/s; the "
                           "selection alone %6 ms for %7 rows); plain posts %8 rows, %9 ms (%10 rows/s); "
                           "engine/plain %11 (target at least 0.33)")
                .arg(batching ? QStringLiteral("batches of 500 (stopAutoBackup true)")
                              : QStringLiteral("one request (stopAutoBackup false)"))
                .arg(synced).arg(requests).arg(engineMs, 0, 'f', 0).arg(engineRate, 0, 'f', 0)
                .arg(selectionMs, 0, 'f', 1).arg(selected)
                .arg(acknowledged).arg(plainMs, 0, 'f', 0).arg(plainRate, 0, 'f', 0).arg(share, 0, 'f', 2)
                .arg(repeat));
        BenchAccount::record({QStringLiteral("upload of %1 new ledger entries, %2").arg(entries)
                                  .arg(batching ? QStringLiteral("batches of 500") : QStringLiteral("one request")),
                              QStringLiteral("%1 rows/s").arg(engineRate, 0, 'f', 0),
                              QStringLiteral("%1 rows/s (plain posts)").arg(plainRate, 0, 'f', 0), QString(),
                              BenchAccount::ratioText(share), QStringLiteral(">= 0.33x plain posts"),
                              synced == entries && share >= 1.0 / 3});
    }
    standIn.stop();
    BenchAccount::say(met ? QStringLiteral("target met") : QStringLiteral("target NOT met"));
    // 2 stands for a missed target, while 1 is returned when the setup failed and there is nothing
    // to judge.
    return met ? 0 : 2;
}
