// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadfixture.h"

#include <backupservice.h>
#include <entrybatches.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimer>
#include <QtTest>

namespace {

// Counts the loading overlay's dismissals besides recording the messages.
struct OverlayPresenter : RecordingPresenter
{
    // A call counts even when no progress was showing, and the base class's own handling is not
    // invoked from here.
    void hideProgress() override { ++hides; }
    int hides = 0;
};

// Failures come back as values the callers can test: an unopened file gives a null value, and text
// that does not parse gives a null document and so an empty array. toObject() turns both into an
// empty object, which the golden test rejects before it compares anything.
QJsonValue readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// The root comes from the environment. With TOLVARANE_SOURCE_DIR unset the path begins at /tests,
// and a missing folder there lists no cases, which the data function reports as a failure.
QString goldenFolder(const QString &table)
{
    return qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + QStringLiteral("/tests/upload/golden/") + table;
}

// QJsonObject keeps its keys sorted, so the same content gives the same text whatever order the
// keys were inserted in, and a failed comparison shows readable JSON.
QString pretty(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// The steps started from now on, in order.
struct StepLog
{
    // Build the log before the step is called, since steps started or ended earlier are not in it.
    // The lambdas write through this pointer, so guard is their context object: its destruction
    // cuts both connections, and a later step cannot reach a dead log.
    StepLog()
    {
        QObject::connect(&UploadEvents::instance(), &UploadEvents::stepStarted, &guard,
                         [this](const QString &name) { started.append(name); });
        QObject::connect(&UploadEvents::instance(), &UploadEvents::stepEnded, &guard,
                         [this](const QString &name) { ended.append(name); });
    }
    int count(const QString &name) const { return int(started.count(name)); }
    // Spins until the step has ended `times` times since the log began (a
    // step that cannot run ends before its call returns).
    bool waitForEnd(const QString &name, int times = 1)
    {
        // The spy wakes for the end of a step with any name, so the loop counts the wanted name
        // again after each wake. Ends already logged satisfy the loop without waiting. The 15
        // seconds apply to each wait for a signal, not to the whole call.
        QSignalSpy spy(&UploadEvents::instance(), &UploadEvents::stepEnded);
        while (ended.count(name) < times) {
            if (!spy.wait(15000))
                return false;
        }
        return true;
    }
    // Being a QObject, this member also keeps the log from being copied, which would leave the
    // lambdas pointing at the first copy.
    QObject guard;
    QStringList started;
    QStringList ended;
};

// Lets the hand-ons already queued run.
void settle()
{
    // One queued hand-on can queue another, hence several rounds. Nothing here waits for time to
    // pass or for an answer from the network. Tests call it before comparing StepLog::started, so
    // that an unwanted next step has had its chance to show.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// Each test stores rows through the helpers below, sets how the service will answer, opens a
// StepLog and calls one upload step. It then waits for a step to end and compares three things:
// the requests the service received, the rows as they now stand in the database, and the order of
// the started steps. Where a test waits for the next step of the chain, that also proves the
// hand-on.
class tst_UploadEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The manual steps' failures are told in the debug log.
        QLoggingCategory::setFilterRules(QStringLiteral("tolvarane.upload.debug=true"));
        QVERIFY(m_fx.start());
    }
    void init()
    {
        // Renewal comes before each test and each data row. The fresh presenter sets hides back to
        // 0, and the page size returns to 500 because some tests lower it to 2.
        QVERIFY(m_fx.renew());
        m_overlay = OverlayPresenter();
        UiBridge::setPresenter(&m_overlay);
        Session::pageCount = 500;
    }
    void cleanup() { m_fx.finish(); }

    void bodiesMatchTheGoldenFolders_data();
    void bodiesMatchTheGoldenFolders();
    void entryOfAPartyWithoutServerIdWaits_data();
    void entryOfAPartyWithoutServerIdWaits();
    void cashOfflineSendsNothingAndStops();
    void singleCashUploadSendsPhotosOnce();
    void cashAnswered500IsLoggedAndStops();
    void failedRequestClearsTheFlagAndStops_data();
    void failedRequestClearsTheFlagAndStops();
    void partialAcknowledgementLeavesThatRowUnsynced_data();
    void partialAcknowledgementLeavesThatRowUnsynced();
    void entryEditedWhileHeldGoesNextPass();
    void passesStartedTogetherAllSend_data();
    void passesStartedTogetherAllSend();
    void manualChainPagesAndHandsOn();

private:
    qint64 business(const QVariant &serverId);
    qint64 party(qint64 businessId, const QVariant &serverId);
    qint64 entry(qint64 partyId, const QString &offlineId, const QVariantMap &extra = {});
    qint64 cashEntry(qint64 businessId, const QVariant &offlineId, const QVariantMap &extra = {});

    UploadFixture m_fx;
    OverlayPresenter m_overlay;
};

// A null serverId makes a shop the service does not know yet, although the row is still marked
// synced. Each call stores the same offlineId, so shops are told apart by the returned row id.
qint64 tst_UploadEntries::business(const QVariant &serverId)
{
    return UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", "160000000000000001"},
                                              {"serverId", serverId}, {"isSynced", 1}});
}

qint64 tst_UploadEntries::party(qint64 businessId, const QVariant &serverId)
{
    // The counter outlives a single test, so no two parties in one run share an offlineId: the
    // first gets 161000000000000001, the second 161000000000000002.
    static int n = 0;
    // The synced mark follows the server id: a party without one is stored as not yet uploaded.
    return UploadFixture::insert("Clients", {{"business_id", businessId}, {"type", 0}, {"name", "Party"},
                                             {"offlineId", QString::number(161000000000000000LL + ++n)},
                                             {"serverId", serverId}, {"isSynced", serverId.isNull() ? 0 : 1}});
}

qint64 tst_UploadEntries::entry(qint64 partyId, const QString &offlineId, const QVariantMap &extra)
{
    QVariantMap columns{{"customer_id", partyId}, {"amount", "100"}, {"subamount", "0"}, {"notes", "Rice"},
                        {"date", "2024-01-05 09:30:00"}, {"sms", 0}, {"offlineId", offlineId},
                        {"isSynced", 0}, {"isDeleted", 0}, {"isEdited", 0},
                        {"created_at", "2024-01-05 09:30:00"}, {"updated_at", "2024-01-05 09:30:00"}};
    // Inserting a map replaces values under keys that already exist, so extra must come after the
    // defaults. With {"isSynced", 1} the row is stored as synced while the other columns keep
    // their defaults.
    columns.insert(extra);
    return UploadFixture::insert("Transactions", columns);
}

// The offlineId is a QVariant here, unlike in entry(), so that a test can store a row with no
// offline id at all.
qint64 tst_UploadEntries::cashEntry(qint64 businessId, const QVariant &offlineId, const QVariantMap &extra)
{
    QVariantMap columns{{"businessId", businessId}, {"entryDate", "2024-02-01 10:00:00"}, {"cashIN", 250.0},
                        {"cashOUT", 0.0}, {"details", "Tea"}, {"offlineId", offlineId}, {"isSynced", 0},
                        {"created_at", "2024-02-01 10:00:00"}, {"updated_at", "2024-02-01 10:00:00"}};
    columns.insert(extra);
    return UploadFixture::insert("CashRegister", columns);
}

void tst_UploadEntries::bodiesMatchTheGoldenFolders_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("folder");
    for (const QString &table : {QStringLiteral("transaction"), QStringLiteral("cash")}) {
        const QDir dir(goldenFolder(table));
        const QStringList cases = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Without this check an empty or misplaced folder would add no rows for its table, and the
        // missing coverage could go unnoticed.
        QVERIFY2(!cases.isEmpty(), qPrintable(dir.path()));
        for (const QString &name : cases)
            QTest::newRow(qPrintable(table + QLatin1Char('/') + name)) << table << dir.filePath(name);
    }
}

// Each folder: stored.json (the row as stored, its parent's server id and the
// preferences), auto.json and manual.json (the object each chain sends).
void tst_UploadEntries::bodiesMatchTheGoldenFolders()
{
    QFETCH(QString, table);
    QFETCH(QString, folder);
    const QJsonObject stored = readJson(folder + "/stored.json").toObject();
    QVERIFY(!stored.isEmpty());
    // The preferences are stored before the device id is read and the bodies are built, so each
    // case runs under its own settings.
    AppSharedPref::savebollInfo("stopAutoBackup", stored.value("stopAutoBackup").toBool());
    if (stored.contains("deviceId"))
        AppSharedPref::saveInfo("deviceId", stored.value("deviceId").toString());
    const QVariant parentServerId = stored.value("parentServerId").toVariant();
    const bool ledger = table == QLatin1String("transaction");

    QVariantMap columns = stored.value("row").toObject().toVariantMap();
    // The parent whose server id matters differs by table. A ledger entry belongs to a party, so
    // the shop gets the fixed id 5000 and the party gets the case's id; a cash entry belongs to
    // the shop itself, which then takes the case's id.
    const qint64 shop = business(ledger ? QVariant(5000) : parentServerId);
    if (ledger)
        columns.insert("customer_id", party(shop, parentServerId));
    else
        columns.insert("businessId", shop);
    QVERIFY(UploadFixture::insert(ledger ? "Transactions" : "CashRegister", columns) > 0);

    // Through the real selection, so the stored kinds are those SQLite gives.
    const QList<QVariantMap> rows = ledger ? SQLHelper::getTransactionsAPIAutoback()
                                           : SQLHelper::getCashRegisterAPIAuto();
    QCOMPARE(rows.size(), 1);
    const QString deviceId = UploadFrame::deviceId();
    // Both bodies are built from the same selected rows. EntryBatches::transactions takes no
    // manual flag, so for the ledger one and the same call is held against auto.json and
    // manual.json, and the two files have to agree. Only the cash call is told which chain it
    // builds for.
    for (const bool manual : {false, true}) {
        const UploadBatch batch = ledger ? EntryBatches::transactions(rows, deviceId)
                                         : EntryBatches::cash(rows, deviceId, manual);
        QCOMPARE(batch.body.size(), 1);
        const QJsonObject expected = readJson(folder + (manual ? "/manual.json" : "/auto.json")).toObject();
        // A missing or broken golden file would read as an empty object; this stops the case with
        // a clearer failure than a text difference.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(pretty(batch.body.at(0).toObject()), pretty(expected));
    }
}

void tst_UploadEntries::entryOfAPartyWithoutServerIdWaits_data()
{
    QTest::addColumn<bool>("batching");
    QTest::addColumn<QList<int>>("requestSizes");
    // Four rows by party: the waiting party's entry is last, alone in the
    // second page of two, which then sends the third entry only.
    QTest::newRow("one request") << false << QList<int>{3};
    QTest::newRow("pages of two") << true << QList<int>{2, 1};
}

void tst_UploadEntries::entryOfAPartyWithoutServerIdWaits()
{
    QFETCH(bool, batching);
    QFETCH(QList<int>, requestSizes);
    // The preference decides whether the rows are paged. The page size is 2 in both cases, so the
    // single request of three also shows that the size is ignored when batching is off.
    AppSharedPref::savebollInfo("stopAutoBackup", batching);
    Session::pageCount = 2;
    const qint64 shop = business(5000);
    const qint64 synced = party(shop, 901);
    const qint64 waiting = party(shop, QVariant());
    const QList<qint64> sent = {entry(synced, "170000000000000001"), entry(synced, "170000000000000002"),
                                entry(synced, "170000000000000003")};
    const qint64 held = entry(waiting, "170000000000000004");

    StepLog steps;
    FirebaseData::transactionAPI(true);
    // Waiting for the cash step proves that the ledger pages are through and that the chain went
    // on although one entry was left behind.
    QVERIFY(steps.waitForEnd("cashRegisterAPI"));

    QList<int> sizes;
    const QJsonArray requests = m_fx.service.requests("/v1/transactions/bulkCreateUpdateTransaction");
    for (const QJsonValue &request : requests) {
        sizes.append(int(request["json"].toArray().size()));
        const QJsonObject headers = request["headers"].toObject();
        QCOMPARE(headers["access-control-allow-origin"].toString(), QString("*"));
        QCOMPARE(headers["access-control-allow-credentials"].toString(), QString("true"));
        QCOMPARE(headers["access-control-allow-headers"].toString(), QString("Content-Type"));
    }
    QCOMPARE(sizes, requestSizes);
    const auto stored = m_fx.service.uploadedRows("transactions");
    QCOMPARE(stored.size(), 3);
    for (const qint64 id : sent) {
        const QVariantMap row = UploadFixture::row("Transactions", id);
        QCOMPARE(row["isSynced"].toInt(), 1);
        // JSON numbers are doubles, so the service's id is converted back to an integer before it
        // is compared with the id saved in the row.
        QCOMPARE(row["serverId"].toLongLong(),
                 qint64(stored.value(row["offlineId"].toString())["serverId"].toDouble()));
        QCOMPARE(stored.value(row["offlineId"].toString())["record"].toObject()["client_id"].toInt(), 901);
    }
    const QVariantMap waitingRow = UploadFixture::row("Transactions", held);
    QCOMPARE(waitingRow["isSynced"].toInt(), 0);
    QVERIFY(waitingRow["serverId"].isNull());
    // Each page is a start of its own: four rows in pages of two give two starts, even though the
    // second request carries a single entry.
    QCOMPARE(steps.count("transactionAPI"), batching ? 2 : 1);
    QVERIFY(!Session::uploadRunning);
}

void tst_UploadEntries::cashOfflineSendsNothingAndStops()
{
    const qint64 id = cashEntry(business(5000), "170000000000000011");
    HelperFunctions::setConnectivityOverride(false);
    StepLog steps;
    FirebaseData::cashRegisterAPI(true);
    // The step may already have ended inside the call above. The log was opened before that call,
    // so the end is counted and this returns at once.
    QVERIFY(steps.waitForEnd("cashRegisterAPI"));
    settle();
    QVERIFY(m_fx.service.requests("/v1/cash-register").isEmpty());
    QCOMPARE(steps.started, QStringList{"cashRegisterAPI"});
    QCOMPARE(UploadFixture::row("CashRegister", id)["isSynced"].toInt(), 0);
}

void tst_UploadEntries::singleCashUploadSendsPhotosOnce()
{
    const qint64 shop = business(5000);
    const qint64 plain = cashEntry(shop, "170000000000000011");
    const qint64 withoutId = cashEntry(shop, QVariant());
    // SQLite's loose typing lets text sit in an amount column. The row must be left out without
    // holding back the two good ones.
    const qint64 unreadable = cashEntry(shop, "170000000000000013", {{"cashIN", "12abc"}});
    const qint64 waiting = cashEntry(business(QVariant()), "170000000000000014");

    StepLog steps;
    FirebaseData::sendCashRegisterToFirebase();
    // The photo step comes after the cash step, so its end means the cash answer has been dealt
    // with. The exact list below then shows that photos ran once and that the single upload did
    // not go on to the rest of the chain.
    QVERIFY(steps.waitForEnd("sendImagesToStorage"));
    settle();
    QCOMPARE(steps.started, (QStringList{"cashRegisterAPI", "sendImagesToStorage"}));

    const auto stored = m_fx.service.uploadedRows("cash");
    QCOMPARE(stored.size(), 2);
    // The row without an offline id must get one that is saved locally and also sent, or its
    // answer could not be matched to it. The comparison with "null" catches a missing value
    // written out as text.
    const QString freshId = UploadFixture::row("CashRegister", withoutId)["offlineId"].toString();
    QVERIFY(!freshId.isEmpty() && freshId != "null");
    QVERIFY(stored.contains(freshId));
    QCOMPARE(stored.value("170000000000000011")["record"].toObject()["device_id"].toString(), QString("dev1234"));
    for (const qint64 id : {plain, withoutId})
        QCOMPARE(UploadFixture::row("CashRegister", id)["isSynced"].toInt(), 1);
    // Rows left out keep isSynced at 0, so they are not mistaken for uploaded ones.
    for (const qint64 id : {unreadable, waiting})
        QCOMPARE(UploadFixture::row("CashRegister", id)["isSynced"].toInt(), 0);
}

void tst_UploadEntries::cashAnswered500IsLoggedAndStops()
{
    const qint64 id = cashEntry(business(5000), "170000000000000011");
    QVERIFY(m_fx.service.behaveUpload({{"path", "cash"}, {"code", 500}}));
    StepLog steps;
    FirebaseData::cashRegisterAPI(true);
    QVERIFY(steps.waitForEnd("cashRegisterAPI"));
    // The log record can reach the service after the step has ended, so it is polled for instead
    // of checked once.
    QTRY_VERIFY(!m_fx.service.logRecords().isEmpty());
    const QJsonObject record = m_fx.service.logRecords().first().toObject();
    QCOMPARE(record["api_endpoint"].toString(), QString("/cash-register/bulkCreateUpdateCashRegister"));
    QVERIFY(record["exception"].toString().contains("500"));
    settle();
    // A 500 ends the chain here: no later step starts, the row stays unsynced and the running flag
    // is cleared.
    QCOMPARE(steps.started, QStringList{"cashRegisterAPI"});
    QCOMPARE(UploadFixture::row("CashRegister", id)["isSynced"].toInt(), 0);
    QVERIFY(!Session::uploadRunning);
}

void tst_UploadEntries::failedRequestClearsTheFlagAndStops_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QJsonObject>("behaviour");
    QTest::addColumn<QString>("debugLine");  // the manual steps' exact line; "" for none
    QTest::addColumn<bool>("overlayHidden");
    QTest::addColumn<bool>("logged");        // a record at the log endpoint

    // Five seconds is far beyond the 300 ms limits the test sets, so the client gives up first.
    const QJsonObject late{{"delayMs", 5000}};
    // Qt sends a request again once when the connection closes before any
    // answer: every try is dropped.
    const QJsonObject drop{{"drop", true}, {"times", 3}};
    QTest::newRow("ledger, time-out") << "transactionAPI" << late << "" << true << false;
    QTest::newRow("ledger, dropped") << "transactionAPI" << drop << "" << true << false;
    QTest::newRow("cash, time-out") << "cashRegisterAPI" << late << "" << false << true;
    QTest::newRow("cash, dropped") << "cashRegisterAPI" << drop << "" << false << true;
    QTest::newRow("manual ledger, time-out") << "backup transactionAPI" << late
                                             << "Bad TimeoutException format 👎" << true << false;
    QTest::newRow("manual ledger, dropped") << "backup transactionAPI" << drop << "No Internet connection 😑"
                                            << true << false;
    // A raw answer in place of the envelope.
    const QJsonObject html{{"raw", "<html>Bad gateway</html>"}};
    // This parses as JSON, but it is an object and not the expected shape. That path differs from
    // unparsable text: no debug line is expected and the overlay stays up.
    const QJsonObject notArray{{"raw", "{\"code\":200,\"data\":[]}"}};
    QTest::newRow("manual ledger, not JSON") << "backup transactionAPI" << html << "Bad response format 👎"
                                             << true << false;
    QTest::newRow("manual ledger, JSON of another shape") << "backup transactionAPI" << notArray << "" << false
                                                          << false;
    QTest::newRow("manual cash, not JSON") << "backup cashRegisterAPI" << html << "Bad response format 👎"
                                           << true << false;
    // The manual cash step says nothing on a time-out, whereas the manual ledger step prints a
    // line for the same failure.
    QTest::newRow("manual cash, time-out") << "backup cashRegisterAPI" << late << "" << true << false;
    QTest::newRow("manual cash, dropped") << "backup cashRegisterAPI" << drop << "No Internet connection 😑"
                                          << true << false;
}

void tst_UploadEntries::failedRequestClearsTheFlagAndStops()
{
    QFETCH(QString, step);
    QFETCH(QJsonObject, behaviour);
    QFETCH(QString, debugLine);
    QFETCH(bool, overlayHidden);
    QFETCH(bool, logged);
    // The step name alone picks the route: "backup transactionAPI" is manual and ledger,
    // "cashRegisterAPI" is automatic and cash. The same name is later awaited and compared, so it
    // must match what the step announces.
    const bool ledger = step.contains("transaction");
    const bool manual = step.startsWith("backup");
    UploadFrame::autoTimeoutMs = 300;
    UploadFrame::manualTimeoutMs = 300;

    const qint64 shop = business(5000);
    const qint64 id = ledger ? entry(party(shop, 901), "170000000000000001")
                             : cashEntry(shop, "170000000000000011");
    // A raw answer is scripted by method and full path with status 200, so the failure lies in the
    // body alone. Delays and drops are set by table name instead.
    if (behaviour.contains("raw")) {
        const QString path = ledger ? "/v1/transactions/bulkCreateUpdateTransaction"
                                    : "/v1/cash-register/bulkCreateUpdateCashRegister";
        QVERIFY(m_fx.service.script("POST", path, 200, behaviour["raw"].toString().toUtf8()));
    } else {
        behaviour.insert("path", ledger ? "transactions" : "cash");
        QVERIFY(m_fx.service.behaveUpload(behaviour));
    }
    // This has to be registered before the step runs. It is also a check, as QtTest fails a test
    // whose announced message never arrives; the debug category switched on in initTestCase is
    // what lets the line through.
    if (!debugLine.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine));

    StepLog steps;
    // The pointer is held to the end of the test, so the service object outlives its pending
    // request.
    std::shared_ptr<BackupService> service = manual ? BackupService::make() : nullptr;
    if (manual && ledger)
        service->transactionAPI(true);
    else if (manual)
        service->cashRegisterAPI(true);
    else if (ledger)
        FirebaseData::transactionAPI(true);
    else
        FirebaseData::cashRegisterAPI(true);
    // The flag must be up as soon as the call returns. Otherwise the later check that it is down
    // would also pass for a step that never sent anything.
    QVERIFY(Session::uploadRunning);
    QVERIFY(steps.waitForEnd(step));
    settle();

    QVERIFY(!Session::uploadRunning);
    QCOMPARE(steps.started, QStringList{step});
    // Only whether the overlay was dismissed matters, not how often.
    QCOMPARE(m_overlay.hides > 0, overlayHidden);
    const QVariantMap row = UploadFixture::row(ledger ? "Transactions" : "CashRegister", id);
    QCOMPARE(row["isSynced"].toInt(), 0);
    if (logged) {
        QTRY_VERIFY(!m_fx.service.logRecords().isEmpty());
        QCOMPARE(m_fx.service.logRecords().first()["api_endpoint"].toString(),
                 QString("/cash-register/bulkCreateUpdateCashRegister"));
    } else {
        QVERIFY(m_fx.service.logRecords().isEmpty());
    }
}

void tst_UploadEntries::partialAcknowledgementLeavesThatRowUnsynced_data()
{
    QTest::addColumn<bool>("manual");
    QTest::newRow("automatic") << false;
    QTest::newRow("manual") << true;
}

void tst_UploadEntries::partialAcknowledgementLeavesThatRowUnsynced()
{
    QFETCH(bool, manual);
    const qint64 customer = party(business(5000), 901);
    const qint64 first = entry(customer, "170000000000000001");
    const qint64 omitted = entry(customer, "170000000000000002");
    const qint64 third = entry(customer, "170000000000000003");
    // The service answers the request but leaves the second entry out of its acknowledgement.
    QVERIFY(m_fx.service.behaveUpload({{"path", "transactions"}, {"omit", QJsonArray{"170000000000000002"}}}));

    StepLog steps;
    std::shared_ptr<BackupService> service = manual ? BackupService::make() : nullptr;
    if (manual)
        service->transactionAPI(true);
    else
        FirebaseData::transactionAPI(true);
    // The end of the following cash step shows that a partial answer does not break the chain, in
    // either the automatic or the manual one.
    QVERIFY(steps.waitForEnd(manual ? "backup cashRegisterAPI" : "cashRegisterAPI"));
    for (const qint64 id : {first, third})
        QCOMPARE(UploadFixture::row("Transactions", id)["isSynced"].toInt(), 1);
    const QVariantMap row = UploadFixture::row("Transactions", omitted);
    QCOMPARE(row["isSynced"].toInt(), 0);
    QVERIFY(row["serverId"].isNull());
}

void tst_UploadEntries::entryEditedWhileHeldGoesNextPass()
{
    const qint64 customer = party(business(5000), 901);
    const qint64 edited = entry(customer, "170000000000000001");
    const qint64 untouched = entry(customer, "170000000000000002");
    // The answer is held for 400 ms and the edit below comes at 100 ms, so the row changes after
    // its old amount was sent and before the answer is handled.
    QVERIFY(m_fx.service.behaveUpload({{"path", "transactions"}, {"delayMs", 400}}));

    StepLog steps;
    FirebaseData::transactionAPI(false);
    QVERIFY(Session::uploadRunning);
    // The book saves an edit while the service holds the request.
    QTimer::singleShot(100, [edited] {
        SqlExec::change("UPDATE Transactions SET amount = ?, isEdited = 1 WHERE id = ?", {"175", edited});
    });
    QVERIFY(steps.waitForEnd("transactionAPI"));

    const QVariantMap held = UploadFixture::row("Transactions", edited);
    // Marking this row synced would lose the new amount of 175. The server id is still kept,
    // because the entry does exist on the service.
    QCOMPARE(held["isSynced"].toInt(), 0);
    QVERIFY(!held["serverId"].isNull()); // the next upload updates the service's copy
    QCOMPARE(UploadFixture::row("Transactions", untouched)["isSynced"].toInt(), 1);

    FirebaseData::transactionAPI(false);
    // The count runs from the opening of the log, so the second pass is the second end, not a
    // first one.
    QVERIFY(steps.waitForEnd("transactionAPI", 2));
    const auto stored = m_fx.service.uploadedRows("transactions");
    QCOMPARE(stored.size(), 2);
    const QJsonObject again = stored.value("170000000000000001");
    // Two writes under one offline id, and still two stored rows, mean that the edit updated the
    // service's copy instead of adding another. The untouched entry stays at one write, so it was
    // not sent again.
    QCOMPARE(again["writes"].toInt(), 2);
    QCOMPARE(again["record"].toObject()["amount"].toString(), QString("175"));
    QCOMPARE(qint64(again["record"].toObject()["serverId"].toDouble()), held["serverId"].toLongLong());
    QCOMPARE(stored.value("170000000000000002")["writes"].toInt(), 1);
    QCOMPARE(UploadFixture::row("Transactions", edited)["isSynced"].toInt(), 1);
}

void tst_UploadEntries::passesStartedTogetherAllSend_data()
{
    // The single passes started one after another, the first one's answer late.
    QTest::addColumn<QStringList>("passes");
    QTest::newRow("a delete: parties, then entries") << QStringList{"clients", "transactions"};
    QTest::newRow("a cash delete: cash, parties, then entries") << QStringList{"cash", "clients", "transactions"};
    QTest::newRow("entries while entries wait") << QStringList{"transactions", "transactions"};
}

// A pass that finds another request waiting for its answer runs once that
// one is through: the delete of an uploaded entry counts as uploaded, and
// nothing is sent twice.
void tst_UploadEntries::passesStartedTogetherAllSend()
{
    QFETCH(QStringList, passes);
    const qint64 shop = business(5000);
    // The delete cached the party's balance again, so the party waits too.
    const qint64 customer = party(shop, 901);
    SqlExec::change("UPDATE Clients SET isSynced = 0, isEdited = 1 WHERE id = ?", {customer});
    // An entry that already has a server id and is now marked deleted: the upload has to carry the
    // deletion, and the local row must remain with isDeleted set.
    const qint64 removed = entry(customer, "170000000000000011", {{"serverId", 7001}, {"isDeleted", 1}});
    cashEntry(shop, "170000000000000012");
    // The delay goes to the first pass, so the later ones are called while its request is still
    // unanswered. The loop below does not wait between the calls.
    QVERIFY(m_fx.service.behaveUpload({{"path", passes.first()}, {"delayMs", 300}}));

    for (const QString &pass : passes) {
        if (pass == "clients")
            FirebaseData::sendSingleClientToFirebase();
        else if (pass == "cash")
            FirebaseData::sendCashRegisterToFirebase();
        else
            FirebaseData::sendTransactionToFirebase();
    }
    QVERIFY(Session::uploadRunning);
    // The running flag alone is not enough, as it may drop between two passes. The owed list must
    // be empty too, and the deleted entry must be marked synced.
    QTRY_VERIFY_WITH_TIMEOUT(!Session::uploadRunning && UploadFrame::owedPasses().isEmpty()
                                 && UploadFixture::row("Transactions", removed)["isSynced"].toInt() == 1,
                             15000);
    const QVariantMap deleted = UploadFixture::row("Transactions", removed);
    QCOMPARE(deleted["isDeleted"].toInt(), 1);
    const QJsonObject sent = m_fx.service.uploadedRows("transactions").value("170000000000000011");
    // With the pair of entry passes, the second finds the entry already uploaded, so one write is
    // expected there as well.
    QCOMPARE(sent["writes"].toInt(), 1);
    QCOMPARE(sent["record"].toObject()["deleted"].toInt(), 1);
    for (const QString &table : {QStringLiteral("clients"), QStringLiteral("cash")}) {
        const auto stored = m_fx.service.uploadedRows(table);
        // A table is uploaded just when its pass was asked for. In the case of two entry passes,
        // the waiting cash entry and party must not be sent along.
        QCOMPARE(stored.size(), passes.contains(table) ? 1 : 0);
        for (const QJsonObject &row : stored)
            QCOMPARE(row["writes"].toInt(), 1);
    }
    if (passes.contains("clients"))
        QCOMPARE(UploadFixture::row("Clients", customer)["isSynced"].toInt(), 1);
}

void tst_UploadEntries::manualChainPagesAndHandsOn()
{
    // The manual steps take rows without a server id even when marked synced.
    AppSharedPref::savebollInfo("stopAutoBackup", true);
    Session::pageCount = 2;
    const qint64 shop = business(5000);
    const qint64 customer = party(shop, 901);
    QList<qint64> entries;
    for (int i = 1; i <= 3; ++i)
        entries.append(entry(customer, QString::number(170000000000000000LL + i)));
    // Marked synced but with no server id: together with the three plain entries it makes four
    // rows, hence two full pages of two.
    const qint64 markedButUnsent = entry(customer, "170000000000000009", {{"isSynced", 1}});
    const qint64 cash = cashEntry(shop, "170000000000000011");

    const auto service = BackupService::make();
    QSignalSpy changed(service.get(), &BackupService::changed);
    StepLog steps;
    service->transactionAPI(true);
    // The invoice step is the one after cash, so its end covers both ledger pages and the cash
    // request.
    QVERIFY(steps.waitForEnd("backup invoiceAPI"));

    QList<int> sizes;
    for (const QJsonValue &request : m_fx.service.requests("/v1/transactions/bulkCreateUpdateTransaction"))
        sizes.append(int(request["json"].toArray().size()));
    QCOMPARE(sizes, (QList<int>{2, 2}));
    QCOMPARE(m_fx.service.requests("/v1/cash-register/bulkCreateUpdateCashRegister").size(), 1);
    // Just the first four starts are compared, because the chain may already have gone further by
    // now.
    QCOMPARE(steps.started.mid(0, 4), (QStringList{"backup transactionAPI", "backup transactionAPI",
                                                   "backup cashRegisterAPI", "backup invoiceAPI"}));
    // Two ledger pages and one cash page make three; the check is a lower bound, so further
    // signals do no harm.
    QVERIFY(changed.size() >= 3); // one per page dropped
    entries.append(markedButUnsent);
    // The server id is tested instead of isSynced, since the marked entry had isSynced at 1 from
    // the start and would prove nothing.
    for (const qint64 id : entries)
        QVERIFY(!UploadFixture::row("Transactions", id)["serverId"].isNull());
    QCOMPARE(UploadFixture::row("CashRegister", cash)["isSynced"].toInt(), 1);
    QVERIFY(m_fx.service.uploadedRows("cash").value("170000000000000011")["record"].toObject()["ip"].isNull());
}

// The guiless main creates a QCoreApplication, which supplies the event loop the waits need
// without a display. The moc file has to be included below because the Q_OBJECT class is declared
// in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_UploadEntries)
#include "tst_uploadentries.moc"
