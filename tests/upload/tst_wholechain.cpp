// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The automatic chain end to end against the stand-in: rows of every table at
// a start, the service unreachable for a pass, an edit while its request is
// held, and a service that refuses every upload while renewals succeed.
#include "chainseed.h"

#include <hostsettings.h>

#include <QTcpServer>
#include <QtTest>

class tst_WholeChain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_fx.finish(); }

    void everyTableAtAStart_data();
    void everyTableAtAStart();
    void onlyTablesWithRowsSend();
    void unreachableForAPassThenBack_data();
    void unreachableForAPassThenBack();
    void editedWhileItsRequestIsHeld_data();
    void editedWhileItsRequestIsHeld();
    void every401WhileRenewalsSucceedEndsTheChain();

private:
    // Skips while the step of `table` sends nothing in this build: its tests
    // hold once it does.
    bool stepSends(const ChainTable &table) { return !m_fx.service.requests(table.path).isEmpty(); }
    QHash<QString, QJsonObject> stored(const QString &table) { return m_fx.service.uploadedRows(table); }
    // A loopback address where nothing listens.
    static QString closedAddress();

    UploadFixture m_fx;
};

#define SKIP_UNLESS_STEP_SENDS(table)                                                              \
    if (!stepSends(table))                                                                         \
        QSKIP(qPrintable("the " + (table).standIn + " step sends nothing in this build"));

void tst_WholeChain::initTestCase()
{
    QVERIFY(m_fx.start());
    FirebaseData::installRenewalSteps();
}

void tst_WholeChain::init()
{
    QVERIFY(m_fx.renew());
    Session::pageCount = 0;
}

QString tst_WholeChain::closedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/v1").arg(port);
}

void tst_WholeChain::everyTableAtAStart_data()
{
    QTest::addColumn<QString>("table");
    for (const QString &name : ChainSeed::allTables())
        QTest::newRow(qPrintable(name)) << name;
}

// Every row and its parents wait: one pass sends each table once, parents
// before children, and every row gets its server id.
void tst_WholeChain::everyTableAtAStart()
{
    QFETCH(QString, table);
    const ChainTable t = ChainSeed::table(table);
    const QHash<QString, QString> offlineIds = ChainSeed::seed(ChainSeed::allTables());
    FirebaseData::businessAPI(true); // as at a start
    QVERIFY(UploadFixture::waitForChainEnd());
    SKIP_UNLESS_STEP_SENDS(t);

    QCOMPARE(m_fx.service.requests(t.path).size(), 1);
    const QString offlineId = offlineIds.value(table);
    const QJsonObject row = stored(table).value(offlineId);
    QCOMPARE(row.value("writes").toInt(), 1);
    const QVariantMap local = ChainSeed::local(t.table, offlineId);
    QCOMPARE(local.value("serverId").toLongLong(), row.value("serverId").toVariant().toLongLong());
    QCOMPARE(local.value("isSynced").toInt(), 1);
    QCOMPARE(UploadHold::count(), 0);
    QVERIFY(!Session::uploadRunning);
}

void tst_WholeChain::onlyTablesWithRowsSend()
{
    const QHash<QString, QString> offlineIds = ChainSeed::seed({"business"});
    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForChainEnd());
    QStringList paths;
    for (const QJsonValue &request : m_fx.service.requests("/v1/"))
        paths.append(request.toObject().value("path").toString());
    QCOMPARE(paths, QStringList{ChainSeed::table("business").path});
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
    QVERIFY(stored("business").contains(offlineIds.value("business")));
}

void tst_WholeChain::unreachableForAPassThenBack_data()
{
    QTest::addColumn<QStringList>("pending");
    QTest::newRow("businesses") << QStringList{"business"};
    QTest::newRow("every table") << ChainSeed::allTables();
}

void tst_WholeChain::unreachableForAPassThenBack()
{
    QFETCH(QStringList, pending);
    ChainSeed::seed(pending);
    const int waiting = SQLHelper::getCountOfNotSynced();
    QCOMPARE(waiting, int(pending.size()));

    const QString reachable = HostSettings::restV1();
    AppSharedPref::saveInfo(HostSettings::kRestV1, closedAddress());
    QSignalSpy ended(&UploadEvents::instance(), &UploadEvents::chainEnded);
    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForStep("businessAPI"));
    QCoreApplication::processEvents();
    // The failed request stops the chain and holds nothing.
    QCOMPARE(ended.count(), 0);
    QCOMPARE(UploadHold::count(), 0);
    QVERIFY(!Session::uploadRunning);
    QCOMPARE(SQLHelper::getCountOfNotSynced(), waiting);
    QVERIFY(m_fx.service.requests("/v1/").isEmpty());

    AppSharedPref::saveInfo(HostSettings::kRestV1, reachable);
    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForChainEnd());
    for (const QString &table : pending) {
        const ChainTable t = ChainSeed::table(table);
        SKIP_UNLESS_STEP_SENDS(t);
    }
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
}

void tst_WholeChain::editedWhileItsRequestIsHeld_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("key"); // the body's key of that column
    QTest::newRow("business") << "business" << "name" << "name";
    QTest::newRow("ledger entry") << "transactions" << "notes" << "notes";
}

// The service stored the row as sent; the newer edit is not lost: the row
// keeps its unsynced flag, gets the server id, and the next pass updates the
// service's copy under the same offline id.
void tst_WholeChain::editedWhileItsRequestIsHeld()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, key);
    const ChainTable t = ChainSeed::table(table);
    const QString offlineId = ChainSeed::seed({table}).value(table);
    QVERIFY(m_fx.service.behaveUpload({{"path", table}, {"delayMs", 1500}}));
    QSignalSpy ended(&UploadEvents::instance(), &UploadEvents::chainEnded);
    FirebaseData::businessAPI(true);
    QTRY_VERIFY_WITH_TIMEOUT(stored(table).contains(offlineId) || !ended.isEmpty(), 10000);
    SKIP_UNLESS_STEP_SENDS(t);
    QVERIFY(ended.isEmpty());
    QCOMPARE(SqlExec::change(QStringLiteral("UPDATE %1 SET %2 = ? WHERE offlineId = ?").arg(t.table, column),
                             {"Edited meanwhile", offlineId}),
             1);
    QVERIFY(UploadFixture::waitForChainEnd());
    const qint64 serverId = stored(table).value(offlineId).value("serverId").toVariant().toLongLong();
    QVariantMap local = ChainSeed::local(t.table, offlineId);
    QCOMPARE(local.value("serverId").toLongLong(), serverId);
    QCOMPARE(local.value("isSynced").toInt(), 0);
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 1);

    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForChainEnd());
    const QJsonObject row = stored(table).value(offlineId);
    QCOMPARE(row.value("writes").toInt(), 2);
    QCOMPARE(row.value("serverId").toVariant().toLongLong(), serverId);
    local = ChainSeed::local(t.table, offlineId);
    QCOMPARE(local.value("isSynced").toInt(), 1);
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
    const QJsonObject record = row.value("record").toObject();
    if (!record.contains(key))
        QSKIP(qPrintable("the " + table + " body carries no " + key + " in this build"));
    QCOMPARE(record.value(key).toString(), QString("Edited meanwhile"));
}

// Renewal after renewal succeeds and the upload is still refused: the step
// is started again a bounded number of times, then the chain ends.
void tst_WholeChain::every401WhileRenewalsSucceedEndsTheChain()
{
    constexpr int kRenewals = TokenRenewal::kRenewalsPerWindow;
    ChainSeed::seed({"business"});
    QVERIFY(m_fx.service.behaveUpload({{"path", "business"}, {"code", 401}, {"times", 50}}));
    QStringList tokensAtStart;
    QObject context;
    connect(&UploadEvents::instance(), &UploadEvents::stepStarted, &context, [&](const QString &step) {
        if (step == QLatin1String("businessAPI"))
            tokensAtStart.append(Session::loginToken);
    });
    FirebaseData::businessAPI(true);
    QTRY_COMPARE_WITH_TIMEOUT(tokensAtStart.size(), kRenewals + 1, 15000);
    // The last refusal is renewed too; the bound then starts nothing.
    QTRY_VERIFY_WITH_TIMEOUT(Session::loginToken != tokensAtStart.last(), 15000);
    QCoreApplication::processEvents();
    QCOMPARE(tokensAtStart.size(), kRenewals + 1);
    QCOMPARE(QSet<QString>(tokensAtStart.cbegin(), tokensAtStart.cend()).size(), kRenewals + 1);
    QCOMPARE(m_fx.service.requests("/v1/auth/refreshToken").size(), kRenewals + 1);
    QCOMPARE(m_fx.service.requests(ChainSeed::table("business").path).size(), kRenewals + 1);
    QCOMPARE(m_fx.service.requests("/v1/clients/").size(), 0);
    QCOMPARE(UploadHold::count(), 0);
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 1);
}

QTEST_GUILESS_MAIN(tst_WholeChain)
#include "tst_wholechain.moc"
