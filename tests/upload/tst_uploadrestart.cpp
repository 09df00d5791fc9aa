// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The application killed while the service holds a request it has already
// stored: the next start sends the same offline ids again, the service keeps
// one row per offline id, and every local row gets its server id.
#include "chainseed.h"

#include <keyvaluestore.h>

#include <QProcess>
#include <QtTest>

class tst_UploadRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fx.start()); }
    void init();
    void cleanup() { m_fx.finish(); }

    void killedWhileTheServiceHoldsAStoredRequest_data();
    void killedWhileTheServiceHoldsAStoredRequest();

private:
    // The offline ids of one request body, sorted.
    static QStringList offlineIdsOf(const QJsonValue &request);

    UploadFixture m_fx;
};

void tst_UploadRestart::init()
{
    QVERIFY(m_fx.renew());
    // What a start reads to resume the session.
    AppSharedPref::saveInfo("phone", QString::fromLatin1(UploadFixture::kPhone));
    AppSharedPref::saveIntInfo("userId", 77);
    AppSharedPref::savebollInfo("isMigrated", true);
}

QStringList tst_UploadRestart::offlineIdsOf(const QJsonValue &request)
{
    QStringList ids;
    for (const QJsonValue &object : request.toObject().value("json").toArray())
        ids.append(object.toObject().value("offline_id").toVariant().toString());
    ids.sort();
    return ids;
}

void tst_UploadRestart::killedWhileTheServiceHoldsAStoredRequest_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("extra"); // two more rows like this one
    QTest::newRow("businesses") << "business" << QVariantMap{{"name", "Second shop"}};
    QTest::newRow("ledger entries") << "transactions"
                                    << QVariantMap{{"customer_id", 1}, {"amount", "75"}, {"subamount", "0"},
                                                   {"date", "2024-03-06 09:00:00"}};
}

void tst_UploadRestart::killedWhileTheServiceHoldsAStoredRequest()
{
    QFETCH(QString, table);
    QFETCH(QVariantMap, extra);
    const ChainTable t = ChainSeed::table(table);
    QStringList offlineIds{ChainSeed::seed({table}).value(table)};
    for (const QString id : {"170000000000000901", "170000000000000902"}) {
        QVariantMap row = extra;
        row.insert("offlineId", id);
        row.insert("isSynced", 0);
        UploadFixture::insert(t.table, row);
        offlineIds.append(id);
    }
    offlineIds.sort();
    // Stored at once, answered long after the test has killed the process.
    QVERIFY(m_fx.service.behaveUpload({{"path", table}, {"delayMs", 60000}}));
    QVERIFY(KeyValueStore::instance().flush());
    SQLHelper::closeForTesting(); // the child writes the file meanwhile

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(UPLOAD_CHILD));
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.service.uploadedRows(table).size() == 3
                                 || first.state() == QProcess::NotRunning,
                             20000);
    if (first.state() == QProcess::NotRunning)
        QSKIP(qPrintable("the " + table + " step sends nothing in this build"));
    first.kill(); // SIGKILL: no answer, no write-back, no clean-up
    QVERIFY(first.waitForFinished());
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    for (const QString &id : offlineIds) {
        const QVariantMap local = ChainSeed::local(t.table, id);
        QCOMPARE(local.value("isSynced").toInt(), 0);
        QVERIFY(local.value("serverId").isNull());
    }
    SQLHelper::closeForTesting();

    QProcess again;
    again.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    again.start(QStringLiteral(UPLOAD_CHILD));
    QVERIFY(again.waitForFinished(60000));
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.exitCode(), 0);
    QVERIFY(again.readAllStandardOutput().contains("chain end"));

    const QJsonArray requests = m_fx.service.requests(t.path);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(offlineIdsOf(requests.at(0)), offlineIds);
    QCOMPARE(offlineIdsOf(requests.at(1)), offlineIds);
    const QHash<QString, QJsonObject> stored = m_fx.service.uploadedRows(table);
    QCOMPARE(stored.size(), 3);
    for (const QString &id : offlineIds) {
        const QJsonObject row = stored.value(id);
        QCOMPARE(row.value("writes").toInt(), 2);
        const QVariantMap local = ChainSeed::local(t.table, id);
        QCOMPARE(local.value("serverId").toLongLong(), row.value("serverId").toVariant().toLongLong());
        QCOMPARE(local.value("isSynced").toInt(), 1);
    }
}

QTEST_GUILESS_MAIN(tst_UploadRestart)
#include "tst_uploadrestart.moc"
