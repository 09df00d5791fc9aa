// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The business and party steps of both upload chains against the stand-in:
// bodies as the service stores them, parents first, batches, answers.
#include "uploadfixture.h"

#include <backupservice.h>
#include <settle.h>
#include <sqlexec.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// These are full request paths with the /v1 prefix, used to script answers and to pick out
// recorded requests. The api_endpoint values expected in the logs leave the prefix out, so the two
// forms cannot be swapped.
const QString kBusinessPath = QStringLiteral("/v1/business/bulkCreateUpdateBusiness");
const QString kClientsPath = QStringLiteral("/v1/clients/bulkCreateUpdateClient");

// The source folder is read from the environment at run time. When the variable is unset the path
// starts at /tests; an empty listing there fails the data function with that path in the message.
QString goldenDir(const QString &table)
{
    const QString root = qEnvironmentVariable("TOLVARANE_SOURCE_DIR");
    return root + QStringLiteral("/tests/upload/golden/") + table;
}

// JSON null has to become an empty QVariant, which Qt binds as SQL NULL; toVariant() alone would
// give a variant of the null pointer type. Other values keep their kind, so a golden row can tell
// the text "5" from the number 5.
QVariantMap columnsOf(const QJsonObject &object)
{
    QVariantMap columns;
    for (auto it = object.begin(); it != object.end(); ++it)
        columns.insert(it.key(), it.value().isNull() ? QVariant() : it.value().toVariant());
    return columns;
}

// Puts a readable kind into the failure message, where a sent text 1 and an expected number 1
// would otherwise both print as 1. Booleans, arrays, objects and missing values share "other".
QString kindOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("text");
    default: return QStringLiteral("other");
    }
}

// The defaults give a business the service does not know yet: no server id and isSynced 0. Passing
// 9001 and 1 gives one it already knows. The returned local row id is what party() needs as its
// parent and what row() looks up.
qint64 business(const QString &offlineId, const QVariant &serverId = {}, int synced = 0)
{
    return UploadFixture::insert(QStringLiteral("Business"),
                                 {{"name", QStringLiteral("Shop ") + offlineId}, {"offlineId", offlineId},
                                  {"serverId", serverId}, {"isSynced", synced},
                                  {"created_at", "2024-01-01 09:00:00"}, {"updated_at", "2024-01-01 09:00:00"}});
}

// businessId is the local row id of the parent, not its server id; the step swaps in the server id
// when it builds the body. No serverId is written, so the party starts as unsent.
qint64 party(qint64 businessId, const QString &offlineId)
{
    return UploadFixture::insert(QStringLiteral("Clients"),
                                 {{"business_id", businessId}, {"name", QStringLiteral("Party ") + offlineId},
                                  {"type", 0}, {"offlineId", offlineId}, {"isSynced", 0},
                                  {"created_at", "2024-01-01 09:00:00"}, {"updated_at", "2024-01-01 09:00:00"}});
}

} // namespace

// One fixture serves the whole run, renewed before and finished after every data row. The steps
// work asynchronously, so the usual pattern is: store rows, tell the service how to answer, start
// a step, wait for a named step, then compare the requests, the local rows and the list of started
// steps.
class tst_PartiesUpload : public QObject
{
    Q_OBJECT

private slots:
    // QVERIFY returns on failure, so the renewal steps are installed only after the fixture has
    // started. A failure here makes Qt Test skip the test functions.
    void initTestCase() { QVERIFY(m_fx.start()); FirebaseData::installRenewalSteps(); }
    void init();
    void cleanup();

    void bodiesAsTheServiceStoresThem_data();
    void bodiesAsTheServiceStoresThem();
    void partyOfAnUnsentBusinessWaits();
    void letterOfflineIdIsSentRepaired();
    void acknowledgementsMarkOnlyTheirRows_data();
    void acknowledgementsMarkOnlyTheirRows();
    void batchesSendEveryRowOnceThenHandOn();
    void refusedTokenIsRenewedAndTheStepGoesOn_data();
    void refusedTokenIsRenewedAndTheStepGoesOn();
    void otherCodeStopsTheChain_data();
    void otherCodeStopsTheChain();
    void failedRequestStopsTheChain_data();
    void failedRequestStopsTheChain();
    void logoutDuringARequestStopsTheStep();
    void stepsThatMayNotRunSendNothing_data();
    void stepsThatMayNotRunSendNothing();
    void manualStepsPageThroughEveryRow_data();
    void manualStepsPageThroughEveryRow();

private:
    QJsonArray bodiesPosted(const QString &path);
    QStringList started() const { return m_started; }

    UploadFixture m_fx;
    std::shared_ptr<BackupService> m_backup;
    // Names from stepStarted in the order they came, for both chains; the manual ones begin with
    // "backup ". A manual upload shows up twice, first under its public name such as "backup
    // businessAPI", then as "backup newbApi" once it gets to its request.
    QStringList m_started;
    // UploadEvents is a single shared object that outlives the case. Without this handle each
    // init() would leave one more connection behind, and a step name would be appended several
    // times.
    QMetaObject::Connection m_watch;
};

// The watch is connected last, after the list is cleared, so nothing that happens while the
// fixture is renewed ends up in m_started.
void tst_PartiesUpload::init()
{
    QVERIFY(m_fx.renew());
    m_backup = BackupService::make();
    m_started.clear();
    m_watch = connect(&UploadEvents::instance(), &UploadEvents::stepStarted, this,
                      [this](const QString &name) { m_started.append(name); });
}

// Qt Test calls this after a failed case as well, so a case that stops at an early check still
// drops its watch and its service object before the fixture is finished.
void tst_PartiesUpload::cleanup()
{
    disconnect(m_watch);
    m_backup.reset();
    m_fx.finish();
}

// Gives one entry per recorded request, each being the array of rows that request carried. Its
// size thus counts requests, refused and repeated ones included, while the size of an entry counts
// the rows of one page.
QJsonArray tst_PartiesUpload::bodiesPosted(const QString &path)
{
    QJsonArray bodies;
    for (const QJsonValue &request : m_fx.service.requests(path))
        bodies.append(request.toObject().value("json"));
    return bodies;
}

// Every golden file gives two data rows, one for each chain, because both chains must send the
// same body for the same stored row.
void tst_PartiesUpload::bodiesAsTheServiceStoresThem_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QJsonObject>("golden");
    for (const QString &table : {QStringLiteral("business"), QStringLiteral("party")}) {
        const QDir dir(goldenDir(table));
        const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // A wrong source folder must fail here; without this check the loop would add nothing and
        // the cases of that table would be missing unnoticed.
        QVERIFY2(!files.isEmpty(), qPrintable(dir.path()));
        for (const QString &file : files) {
            QFile in(dir.filePath(file));
            QVERIFY(in.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonObject golden = QJsonDocument::fromJson(in.readAll(), &error).object();
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(file));
            const QString name = table + QLatin1Char('/') + QFileInfo(file).completeBaseName();
            QTest::addRow("%s auto", qPrintable(name)) << table << false << golden;
            QTest::addRow("%s manual", qPrintable(name)) << table << true << golden;
        }
    }
}

// Each stored row goes through the real step of either chain; the stand-in
// keeps the object exactly as posted, so keys and JSON kinds are compared.
void tst_PartiesUpload::bodiesAsTheServiceStoresThem()
{
    QFETCH(QString, table);
    QFETCH(bool, manual);
    QFETCH(QJsonObject, golden);
    AppSharedPref::savebollInfo(QStringLiteral("stopAutoBackup"), golden.value("stopAutoBackup").toBool());
    const QJsonObject row = golden.value("row").toObject();
    const bool isParty = table == QLatin1String("party");
    if (isParty) {
        const QJsonObject parent = golden.value("business").toObject();
        const qint64 businessId = business(QStringLiteral("1700000000001"), parent.value("serverId").toVariant(), 1);
        QVariantMap columns = columnsOf(row);
        // The parent's local id exists only after the insert above, so it replaces any business_id
        // that the golden row brings.
        columns.insert("business_id", businessId);
        UploadFixture::insert(QStringLiteral("Clients"), columns);
    } else {
        UploadFixture::insert(QStringLiteral("Business"), columnsOf(row));
    }

    if (manual && isParty)
        m_backup->clientAPI();
    else if (manual)
        m_backup->businessAPI();
    else if (isParty)
        FirebaseData::clientAPI(false);
    else
        FirebaseData::businessAPI(false);
    // The manual requests end under names other than the methods called: clientAPI() ends as
    // "backup newClientApi" and businessAPI() as "backup newbApi".
    const QString step = manual ? (isParty ? "backup newClientApi" : "backup newbApi")
                                : (isParty ? "clientAPI" : "businessAPI");
    QVERIFY(UploadFixture::waitForStep(step));

    const QJsonArray stored = m_fx.service.uploads(isParty ? "clients" : "business")
                                  .value(isParty ? "clients" : "business").toArray();
    QCOMPARE(stored.size(), 1);
    // Only the automatic business step notes when the service last took businesses.
    QCOMPARE(AppSharedPref::getintInfo(QStringLiteral("timestamp")) > 0, !manual && !isParty);
    const QJsonObject sent = stored.first().toObject().value("record").toObject();
    const QJsonObject expected = golden.value("body").toObject();
    // keys() is sorted, so the key order in the file does not matter, and a missing or an extra
    // key fails here. The loop below then has to look only at values.
    QCOMPARE(sent.keys(), expected.keys());
    for (const QString &key : expected.keys()) {
        const QJsonValue got = sent.value(key);
        const QJsonValue want = expected.value(key);
        QVERIFY2(got == want && kindOf(got) == kindOf(want),
                 qPrintable(QStringLiteral("%1: sent %2 %3, expected %4 %5")
                                .arg(key, kindOf(got), got.toVariant().toString(), kindOf(want),
                                     want.toVariant().toString())));
    }
}

// The party step skips a party whose business the service does not know and
// still hands on; the next pass sends the business first, then that party.
void tst_PartiesUpload::partyOfAnUnsentBusinessWaits()
{
    const qint64 known = business("1700000000001", 9001, 1);
    const qint64 unsent = business("1700000000002");
    const qint64 ready = party(known, "1700000000011");
    const qint64 waiting = party(unsent, "1700000000012");

    FirebaseData::clientAPI(true);
    QVERIFY(UploadFixture::waitForStep("transactionAPI"));
    QCOMPARE(m_fx.service.uploadedRows("clients").keys(), QStringList{"1700000000011"});
    QCOMPARE(UploadFixture::row("Clients", ready).value("isSynced").toInt(), 1);
    QCOMPARE(UploadFixture::row("Clients", waiting).value("isSynced").toInt(), 0);

    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForStep("transactionAPI"));
    const auto parties = m_fx.service.uploadedRows("clients");
    QCOMPARE(parties.size(), 2);
    // The service assigns this id during the second pass and the step writes it back to the local
    // row. Comparing the party's business_id with it checks that the business answer was stored
    // before the party body was built, and that the body carries the server id and not the local
    // one.
    const qint64 businessServerId = UploadFixture::row("Business", unsent).value("serverId").toLongLong();
    QVERIFY(businessServerId > 0);
    QCOMPARE(qint64(parties.value("1700000000012").value("record").toObject().value("business_id").toDouble()),
             businessServerId);
    QCOMPARE(UploadFixture::row("Clients", waiting).value("isSynced").toInt(), 1);
    QCOMPARE(parties.value("1700000000011").value("writes").toInt(), 1);
}

// An offline id with letters is replaced by one of digits only, and the new id must be the same in
// the local row and in the body sent. Otherwise the answer, which names rows by offline id, would
// find no local row to mark.
void tst_PartiesUpload::letterOfflineIdIsSentRepaired()
{
    const qint64 owner = business("1700000000001", 9001, 1);
    const qint64 id = party(owner, "-Nx7abQ");
    FirebaseData::sendSingleClientToFirebase();
    QVERIFY(UploadFixture::waitForStep("clientAPI"));

    const QVariantMap row = UploadFixture::row("Clients", id);
    const QString repaired = row.value("offlineId").toString();
    QVERIFY(QRegularExpression("^[0-9]+$").match(repaired).hasMatch());
    const auto stored = m_fx.service.uploadedRows("clients");
    QCOMPARE(stored.keys(), QStringList{repaired});
    QCOMPARE(row.value("isSynced").toInt(), 1);
    QCOMPARE(row.value("serverId").toLongLong(), qint64(stored.value(repaired).value("serverId").toDouble()));
    // The step ends under the name clientAPI but is recorded here under the method that was
    // called. The single entry also shows that no other recorded step followed.
    QCOMPARE(FirebaseData::startedSteps, QStringList{"sendSingleClientToFirebase"});
}

// synced and serverIds follow the order in which the parties are inserted: index 0 is
// 1700000000011, index 1 is 1700000000012. A server id of 0 means the column is still NULL, which
// toLongLong() reads as 0.
void tst_PartiesUpload::acknowledgementsMarkOnlyTheirRows_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<int>>("synced");
    QTest::addColumn<QList<qint64>>("serverIds");
    QTest::newRow("200 with empty data")
        << QByteArray(R"([{"code":200,"message":"ok","data":[]}])") << QList<int>{0, 0} << QList<qint64>{0, 0};
    // The first acknowledgement names an offline id that no local row has and must have no effect;
    // the second still marks party 1700000000012 with server id 62, while 1700000000011 stays as
    // it was.
    QTest::newRow("an acknowledgement of no local row")
        << QByteArray(R"([{"code":200,"message":"ok","data":[{"serverId":61,"offline_id":"1799999999999"},)"
                      R"({"serverId":62,"offline_id":"1700000000012"}]}])")
        << QList<int>{0, 1} << QList<qint64>{0, 62};
}

// Only acknowledged rows are marked, whatever else the answer names; the
// chain goes on either way.
void tst_PartiesUpload::acknowledgementsMarkOnlyTheirRows()
{
    QFETCH(QByteArray, answer);
    QFETCH(QList<int>, synced);
    QFETCH(QList<qint64>, serverIds);
    const qint64 owner = business("1700000000001", 9001, 1);
    const QList<qint64> ids{party(owner, "1700000000011"), party(owner, "1700000000012")};
    QVERIFY(m_fx.service.script("POST", kClientsPath, 200, answer));

    // The owner is already synced, so the business step has nothing to send and the chain gets to
    // the scripted party request.
    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForStep("transactionAPI"));
    for (int i = 0; i < ids.size(); ++i) {
        const QVariantMap row = UploadFixture::row("Clients", ids.at(i));
        QCOMPARE(row.value("isSynced").toInt(), synced.at(i));
        QCOMPARE(row.value("serverId").toLongLong(), serverIds.at(i));
    }
    // An acknowledgement of an unknown offline id must not add a row either. The single request
    // checked below shows that unacknowledged rows are not sent again within the same pass.
    QCOMPARE(int(SqlExec::maps("SELECT id FROM Clients", {}).size()), 2);
    QCOMPARE(bodiesPosted(kClientsPath).size(), 1);
}

// stopAutoBackup set and a page of 2: five businesses go as 2, 2 and 1, each
// once, and only then does the party step start.
void tst_PartiesUpload::batchesSendEveryRowOnceThenHandOn()
{
    AppSharedPref::savebollInfo(QStringLiteral("stopAutoBackup"), true);
    Session::pageCount = 2;
    for (int i = 1; i <= 5; ++i)
        business(QStringLiteral("170000000010%1").arg(i));

    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForStep("clientAPI"));
    QList<int> sizes;
    for (const QJsonValue &body : bodiesPosted(kBusinessPath))
        sizes.append(int(body.toArray().size()));
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(sizes, (QList<int>{2, 2, 1}));
    const auto stored = m_fx.service.uploadedRows("business");
    QCOMPARE(stored.size(), 5);
    for (const QJsonObject &entry : stored)
        QCOMPARE(entry.value("writes").toInt(), 1);
    // Each page starts the step again, so five rows with a page of 2 give businessAPI three times.
    // With those starts at indexes 0, 1 and 2, clientAPI has to be at 3, right after the last of
    // them.
    QCOMPARE(m_started.count("businessAPI"), 3);
    QCOMPARE(m_started.indexOf("clientAPI"), m_started.lastIndexOf("businessAPI") + 1);
    QCOMPARE(SQLHelper::getBusinessWhenAutoStop().size(), 0);
}

void tst_PartiesUpload::refusedTokenIsRenewedAndTheStepGoesOn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("nextStep");
    QTest::newRow("auto business") << "business" << false << "transactionAPI";
    QTest::newRow("auto party") << "clients" << false << "transactionAPI";
    QTest::newRow("manual business") << "business" << true << "backup transactionAPI";
    QTest::newRow("manual party") << "clients" << true << "backup transactionAPI";
}

// A 401 in the middle of the chain: one renewal, the refused step again with
// the new token, then the chain goes on.
void tst_PartiesUpload::refusedTokenIsRenewedAndTheStepGoesOn()
{
    QFETCH(QString, table);
    QFETCH(bool, manual);
    QFETCH(QString, nextStep);
    const qint64 owner = business("1700000000001");
    const qint64 id = party(owner, "1700000000011");
    // With times 1 only the first request to that table is refused, so its repeat gets through.
    // Both are recorded, which makes the 2 bodies expected below.
    QVERIFY(m_fx.service.behaveUpload({{"path", table}, {"code", 401}, {"times", 1}}));
    const QString oldToken = Session::loginToken;

    if (manual)
        m_backup->businessAPI();
    else
        FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForStep(nextStep));
    QCOMPARE(m_fx.service.requests("/v1/auth/refreshToken").size(), 1);
    QVERIFY(Session::loginToken != oldToken);
    QCOMPARE(bodiesPosted(table == "business" ? kBusinessPath : kClientsPath).size(), 2);
    QCOMPARE(UploadFixture::row("Business", owner).value("isSynced").toInt(), 1);
    QCOMPARE(UploadFixture::row("Clients", id).value("isSynced").toInt(), 1);
    QCOMPARE(m_fx.service.uploadedRows("clients").size(), 1);
}

// An empty logged means that no log record may be posted. nextStep is the step that would follow
// the failing one and must not start.
void tst_PartiesUpload::otherCodeStopsTheChain_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("codeAsText");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("nextStep");
    QTest::newRow("auto business 500") << "business" << false << false << "/business/bulkCreateUpdateBusiness"
                                       << "clientAPI";
    QTest::newRow("auto party 500") << "clients" << false << false << "/clients/bulkCreateUpdateClient"
                                    << "transactionAPI";
    // The automatic party step reads `code` as a number only.
    QTest::newRow("auto party 200 as text") << "clients" << false << true << "/clients/bulkCreateUpdateClient"
                                            << "transactionAPI";
    QTest::newRow("manual business 500") << "business" << true << false << "" << "backup clientAPI";
    QTest::newRow("manual party 500") << "clients" << true << false << "/clients/bulkCreateUpdateClient"
                                      << "backup transactionAPI";
}

void tst_PartiesUpload::otherCodeStopsTheChain()
{
    QFETCH(QString, table);
    QFETCH(bool, manual);
    QFETCH(bool, codeAsText);
    QFETCH(QString, logged);
    QFETCH(QString, nextStep);
    // For a party failure the business is already known, so the business step has nothing to send
    // and the party request gets the bad answer. For a business failure the business is unsent.
    // Either way the party stays unsynced, which the last check relies on.
    const qint64 owner = business("1700000000001", table == "clients" ? QVariant(9001) : QVariant(),
                                  table == "clients" ? 1 : 0);
    const qint64 id = party(owner, "1700000000011");
    // The text case answers with 200 as a string, so the value alone would count as success and
    // its JSON kind is what stops the step.
    QVERIFY(m_fx.service.behaveUpload({{"path", table}, {"code", codeAsText ? 200 : 500},
                                       {"codeAsText", codeAsText}}));

    if (manual)
        m_backup->businessAPI();
    else
        FirebaseData::businessAPI(true);
    const QString failing = table == "business" ? (manual ? "backup newbApi" : "businessAPI")
                                                : (manual ? "backup newClientApi" : "clientAPI");
    QVERIFY(UploadFixture::waitForStep(failing));
    // When a log is expected the test waits for that request. When none is expected it waits until
    // the network is idle, because a count of 0 taken too early would pass even with a log record
    // still on its way.
    if (!logged.isEmpty())
        QVERIFY(Settle::afterRequests(m_fx.service, "/logs/api-logs", 1));
    else
        QVERIFY(Settle::networkIdle());

    const QJsonArray logs = m_fx.service.logRecords();
    QCOMPARE(logs.size(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty()) {
        QCOMPARE(logs.first().toObject().value("api_endpoint").toString(), logged);
        QVERIFY(!logs.first().toObject().value("exception").toString().isEmpty());
    }
    QVERIFY(!m_started.contains(nextStep));
    QVERIFY(!Session::uploadRunning);
    QCOMPARE(UploadFixture::row("Clients", id).value("isSynced").toInt(), 0);
}

void tst_PartiesUpload::failedRequestStopsTheChain_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("logged");
    const QString businessPath = QStringLiteral("/business/bulkCreateUpdateBusiness");
    const QString clientsPath = QStringLiteral("/clients/bulkCreateUpdateClient");
    QTest::newRow("auto business dropped") << "business" << false << "drop" << businessPath;
    QTest::newRow("auto business timed out") << "business" << false << "timeout" << businessPath;
    // The automatic party step reports none of its transport failures.
    QTest::newRow("auto party dropped") << "clients" << false << "drop" << "";
    QTest::newRow("auto party timed out") << "clients" << false << "timeout" << "";
    QTest::newRow("auto party not the envelope") << "clients" << false << "html" << "";
    // The manual steps refresh the pane's status; only the party step reports
    // an answer it cannot read.
    QTest::newRow("manual business dropped") << "business" << true << "drop" << "";
    QTest::newRow("manual business timed out") << "business" << true << "timeout" << "";
    QTest::newRow("manual party dropped") << "clients" << true << "drop" << "";
    QTest::newRow("manual party timed out") << "clients" << true << "timeout" << "";
    QTest::newRow("manual party not the envelope") << "clients" << true << "html" << clientsPath;
}

// A request that ends without a usable answer: the row stays unsynced (even
// when the service stored it), the hold is gone, the chain stops there.
void tst_PartiesUpload::failedRequestStopsTheChain()
{
    QFETCH(QString, table);
    QFETCH(bool, manual);
    QFETCH(QString, failure);
    QFETCH(QString, logged);
    const bool parties = table == QLatin1String("clients");
    const qint64 owner = business("1700000000001", parties ? QVariant(9001) : QVariant(), parties ? 1 : 0);
    const qint64 id = party(owner, "1700000000011");
    // The time-outs are shortened so that the delay of 3000 ms used below is ten times longer than
    // the step waits.
    UploadFrame::autoTimeoutMs = 300;
    UploadFrame::manualTimeoutMs = 300;
    if (failure == QLatin1String("html"))
        QVERIFY(m_fx.service.script("POST", parties ? kClientsPath : kBusinessPath, 502, "<html>Bad gateway</html>"));
    else if (failure == QLatin1String("drop"))
        // Qt sends a request again once when a kept-alive connection closes under it.
        QVERIFY(m_fx.service.behaveUpload({{"path", table}, {"drop", true}, {"times", 3}}));
    else
        QVERIFY(m_fx.service.behaveUpload({{"path", table}, {"delayMs", 3000}}));

    if (manual)
        m_backup->businessAPI();
    else
        FirebaseData::businessAPI(true);
    const QString failing = parties ? (manual ? "backup newClientApi" : "clientAPI")
                                    : (manual ? "backup newbApi" : "businessAPI");
    QVERIFY(UploadFixture::waitForStep(failing));
    if (!logged.isEmpty())
        QVERIFY(Settle::afterRequests(m_fx.service, "/logs/api-logs", 1));
    else
        QVERIFY(Settle::networkIdle());
    QCoreApplication::processEvents(); // a queued hand-on would run here

    const QJsonArray logs = m_fx.service.logRecords();
    QCOMPARE(logs.size(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty())
        QCOMPARE(logs.first().toObject().value("api_endpoint").toString(), logged);
    QVERIFY(!Session::uploadRunning);
    // The failing step has to be the last one started; a chain that went on would have added a
    // further name. In the manual chain this is the inner name, which follows the public one.
    QCOMPARE(m_started.last(), failing);
    const qint64 unsynced = parties ? id : owner;
    QCOMPARE(UploadFixture::row(parties ? "Clients" : "Business", unsynced).value("isSynced").toInt(), 0);
}

// A logout while a request waits: the answer writes nothing back and
// nothing follows.
void tst_PartiesUpload::logoutDuringARequestStopsTheStep()
{
    const qint64 id = business("1700000000001");
    QVERIFY(m_fx.service.behaveUpload({{"path", "business"}, {"delayMs", 200}}));
    FirebaseData::businessAPI(true);
    // Changing the generation while the request is still open is how a logout looks to the step.
    // The delay of 200 ms keeps the answer back until the change is made.
    ++Session::generation;
    QVERIFY(UploadFixture::waitForStep("businessAPI"));
    QVERIFY(Settle::networkIdle());
    QCoreApplication::processEvents();
    // The service did take the row, so isSynced 0 below comes from the answer being ignored, not
    // from a request that failed.
    QCOMPARE(m_fx.service.uploadedRows("business").size(), 1);
    QCOMPARE(UploadFixture::row("Business", id).value("isSynced").toInt(), 0);
    QCOMPARE(m_started, QStringList{"businessAPI"});
}

void tst_PartiesUpload::stepsThatMayNotRunSendNothing_data()
{
    // Each data row blocks by one condition alone: the first has maintenance on with a migrated
    // account, the second maintenance off with an account not migrated.
    QTest::addColumn<bool>("maintenance");
    QTest::addColumn<bool>("migrated");
    QTest::newRow("api maintenance") << true << true;
    QTest::newRow("account not migrated") << false << false;
}

void tst_PartiesUpload::stepsThatMayNotRunSendNothing()
{
    QFETCH(bool, maintenance);
    QFETCH(bool, migrated);
    Session::apiMaintenance = maintenance;
    Session::isMigrated = migrated;
    // There is an unsent party of a known business and an unsent business, so the steps called
    // below would have something to send if they were let through.
    const qint64 owner = business("1700000000001", 9001, 1);
    party(owner, "1700000000011");
    business("1700000000002");

    FirebaseData::sendSingleClientToFirebase();
    if (maintenance) {
        FirebaseData::businessAPI(true);
        m_backup->businessAPI();
        m_backup->clientAPI();
    }
    QVERIFY(Settle::networkIdle());
    QCoreApplication::processEvents(); // a queued hand-on would run here
    QCOMPARE(m_fx.service.requests("/v1").size(), 0);
    if (!migrated) {
        QVERIFY(m_started.isEmpty());
        QVERIFY(FirebaseData::startedSteps.isEmpty());
    } else {
        // Under maintenance the steps still signal their start but go no further.
        // sendSingleClientToFirebase() shows as clientAPI, the two manual steps show only their
        // public names without newbApi and newClientApi, and businessAPI(true) does not hand on to
        // a second clientAPI.
        QCOMPARE(m_started, (QStringList{"clientAPI", "businessAPI", "backup businessAPI", "backup clientAPI"}));
    }
}

void tst_PartiesUpload::manualStepsPageThroughEveryRow_data()
{
    QTest::addColumn<bool>("stopAutoBackup");
    QTest::addColumn<QList<int>>("partyPages");
    QTest::newRow("stopAutoBackup set") << true << QList<int>{2, 2, 1};
    // The party step pages only while stopAutoBackup is set; businesses always.
    QTest::newRow("stopAutoBackup clear") << false << QList<int>{5};
}

// More rows than a page: every business and party goes once, pages in order,
// then the ledger-entry step.
void tst_PartiesUpload::manualStepsPageThroughEveryRow()
{
    QFETCH(bool, stopAutoBackup);
    QFETCH(QList<int>, partyPages);
    AppSharedPref::savebollInfo(QStringLiteral("stopAutoBackup"), stopAutoBackup);
    // With a page of 2, five rows take three requests of 2, 2 and 1; a party step that does not
    // page sends all 5 in one.
    Session::pageCount = 2;
    QList<qint64> businesses;
    for (int i = 1; i <= 5; ++i) {
        // Already synced rows without a server id go too: the backup takes the wide selection.
        businesses.append(business(QStringLiteral("170000000010%1").arg(i), {}, i == 3 ? 1 : 0));
        party(businesses.last(), QStringLiteral("170000000020%1").arg(i));
    }

    m_backup->businessAPI();
    QVERIFY(UploadFixture::waitForStep("backup transactionAPI"));
    QList<int> sizes;
    for (const QJsonValue &body : bodiesPosted(kBusinessPath))
        sizes.append(int(body.toArray().size()));
    QCOMPARE(sizes, (QList<int>{2, 2, 1}));
    sizes.clear();
    for (const QJsonValue &body : bodiesPosted(kClientsPath))
        sizes.append(int(body.toArray().size()));
    QCOMPARE(sizes, partyPages);
    for (const QString &table : {QStringLiteral("business"), QStringLiteral("clients")}) {
        const auto stored = m_fx.service.uploadedRows(table);
        QCOMPARE(stored.size(), 5);
        for (const QJsonObject &entry : stored)
            QCOMPARE(entry.value("writes").toInt(), 1);
    }
    QCOMPARE(SQLHelper::getClientsStatusFalse().size(), 0);
    // "backup clientAPI" starts once however many party pages follow. The automatic business step
    // differs: it signals a new start for every page.
    QCOMPARE(m_started.count("backup clientAPI"), 1);
    QVERIFY(!m_backup->value);
}

// The class with Q_OBJECT is declared in this .cpp file, so its moc output has to be included
// below; without it the build would lack the class's meta-object code.
QTEST_GUILESS_MAIN(tst_PartiesUpload)
#include "tst_partiesupload.moc"
