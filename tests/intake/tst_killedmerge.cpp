// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change feed's answer and the full re-download against a killed process
// and a long merge: the feed's answer is on disk before its merge begins, a
// start after a kill merges the rest of it before it reads the feed again, a
// re-download started again brings what the killed one did not, nothing is
// merged twice, and a long merge lets the event loop turn between its slices.
#include "intakefixture.h"

#include <databaselock.h>
#include <killedmerge.h>
#include <keyvaluestore.h>
#include <mergeslices.h>
#include <settle.h>

#include <QTimer>

namespace {

const QString kFeed = QStringLiteral("/v2/users/fetchData/77");
const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// Another device's entry for the party Ali (server id 21).
QJsonObject entry(int n, const QString &amount = {})
{
    return {{"id", 5000 + n}, {"offline_id", QStringLiteral("OFFT%1").arg(n)}, {"fb_key", ""},
            {"client_id", 21}, {"device_id", "phone-9"},
            {"amount", amount.isEmpty() ? QString::number(n) : amount}, {"subamount", ""}, {"notes", "tea"},
            {"bill", ""}, {"date", kTime}, {"sms", 1}, {"ref", ""}, {"created_at", kTime},
            {"updated_at", kTime}, {"is_deleted", "0"}};
}

// `count` entries, one of which the gate refuses (its amount is no number).
QJsonArray entries(int count)
{
    QJsonArray records;
    for (int n = 1; n <= count; ++n)
        records.append(entry(n, n == count / 3 ? QStringLiteral("1e309") : QString()));
    return records;
}

// The shop and its party, as a sign-in left them.
void seedShop()
{
    IntakeFixture::insert("Business", {{"user_id", 77}, {"name", "Shop"}, {"fb_id", "OFFB1"}, {"serverId", 11},
                                       {"offlineId", "OFFB1"}, {"isDeleted", 0}, {"isSynced", 1},
                                       {"created_at", kTime}, {"updated_at", kTime}});
    IntakeFixture::insert("Clients", {{"business_id", 1}, {"type", 0}, {"name", "Ali"},
                                      {"fb_id", "OFFB1/Clients/OFFP1"}, {"serverId", 21}, {"offlineId", "OFFP1"},
                                      {"isDeleted", 0}, {"isSynced", 1}, {"created_at", kTime},
                                      {"updated_at", kTime}});
}

// What the merges stored of the entries, in row order.
QStringList storedEntries()
{
    QStringList rows;
    for (const QVariantMap &row : SqlExec::maps(QStringLiteral(
             "SELECT customer_id, amount, subamount, notes, date, sms, fb_id, serverId, offlineId, isDeleted, "
             "isSynced, created_at, updated_at FROM Transactions ORDER BY id"))) {
        QStringList cells;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            cells.append(it.key() + u'=' + it.value().toString());
        rows.append(cells.join(u','));
    }
    return rows;
}

qint64 count(const QString &sql)
{
    return KilledMerge::countOf(sql);
}

} // namespace

class tst_KilledMerge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        QVERIFY(f.renew());
        MergeSlices::sliceRecords = 250;
        seedShop();
    }
    void cleanup()
    {
        MergeSlices::sliceRecords = 250;
        f.finish();
    }

    void slicesLetTheLoopTurnAndMergeAsOneShot();
    void killedMergeGoesOnAtTheNextStart_data();
    void killedMergeGoesOnAtTheNextStart();
    void answerNotStoredStaysKeptAndSyncTimeWaits();
    void killedRedownloadIsWholeAfterTheNextOne();

private:
    static bool read() { return IntakeFixture::readFeed(); }
    static qint64 syncTime() { return AppSharedPref::getintInfo(QStringLiteral("syncTime")); }

    IntakeFixture f;
};

// Counted in turns, not time: between two turns of the loop no more than a
// slice lands, and what lands equals one merge of the whole page.
void tst_KilledMerge::slicesLetTheLoopTurnAndMergeAsOneShot()
{
    constexpr int kEntries = 1200;
    MergeSlices::sliceRecords = 100;
    QVERIFY(f.service.playChange("Transaction", entries(kEntries)));

    QList<qint64> perTurn{0};
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this,
            [&] { perTurn.append(count(QStringLiteral("SELECT count(*) AS n FROM Transactions"))); });
    turn.start();
    QVERIFY(read());
    turn.stop();
    perTurn.append(count(QStringLiteral("SELECT count(*) AS n FROM Transactions")));

    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Transactions")), kEntries - 1);
    qint64 largest = 0;
    int turnsThatMerged = 0;
    for (qsizetype i = 1; i < perTurn.size(); ++i) {
        largest = qMax(largest, perTurn.at(i) - perTurn.at(i - 1));
        turnsThatMerged += perTurn.at(i) > perTurn.at(i - 1) ? 1 : 0;
    }
    QVERIFY2(largest <= MergeSlices::sliceRecords, qPrintable(QString::number(largest)));
    QVERIFY2(turnsThatMerged >= kEntries / MergeSlices::sliceRecords, qPrintable(QString::number(turnsThatMerged)));
    QVERIFY(syncTime() > 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM FeedAnswers")), 0);
    const QStringList sliced = storedEntries();

    // The same records merged in one go on a fresh copy of the shop.
    QVERIFY(f.renew());
    seedShop();
    MergeSupport::Context context;
    context.road = MergeSupport::Road::ChangeFeed;
    context.ownDeviceId = QString::fromLatin1(IntakeFixture::kDeviceId);
    QVERIFY(SQLHelper::mergeTransactions(entries(kEntries), context).committed);
    QCOMPARE(sliced, storedEntries());
}

void tst_KilledMerge::killedMergeGoesOnAtTheNextStart_data()
{
    QTest::addColumn<int>("killAt"); // entries stored when the process dies
    QTest::newRow("right after the answer was kept") << 0;
    QTest::newRow("half-way through the merge") << 1000;
}

// The service forgets an answer once given: the kept copy is all there is.
void tst_KilledMerge::killedMergeGoesOnAtTheNextStart()
{
    QFETCH(int, killAt);
    constexpr int kEntries = 2000;
    QVERIFY(f.service.playChange("Transaction", entries(kEntries)));

    QString why;
    QVERIFY2(KilledMerge::runKilled(KilledMerge::Road::Feed, killAt, &why), qPrintable(why));
    QCOMPARE(f.service.requests(kFeed).size(), 1);
    const qint64 stored = count(QStringLiteral("SELECT count(*) AS n FROM Transactions"));
    QVERIFY2(stored >= killAt && stored < kEntries - 1, qPrintable(QString::number(stored)));
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM FeedAnswers")), 1);
    QCOMPARE(syncTime(), 0);

    // The next start: the kept answer first, then the feed (empty now).
    SQLHelper::closeForTesting();
    QVERIFY(read());
    QCOMPARE(f.service.requests(kFeed).size(), 2);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Transactions")), kEntries - 1);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT serverId) AS n FROM Transactions")), kEntries - 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Transactions WHERE offlineId = 'OFFT2000'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM FeedAnswers")), 0);
    QVERIFY(syncTime() > 0);
}

// A slice the database does not store (another program holds the file)
// ends the run: the answer stays kept, syncTime is not written, and the next
// read merges it first.
void tst_KilledMerge::answerNotStoredStaysKeptAndSyncTimeWaits()
{
    QVERIFY(f.service.playChange("Transaction", entries(600)));
    // The lock is taken in the turn after the answer was kept.
    std::optional<DatabaseLock> lock;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&] {
        if (count(QStringLiteral("SELECT count(*) AS n FROM FeedAnswers")) == 1) {
            turn.stop();
            lock.emplace();
        }
    });
    turn.start();
    QVERIFY(read());
    QVERIFY(lock && lock->isHeld());
    lock.reset();
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM FeedAnswers")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Transactions")), 0);
    QCOMPARE(syncTime(), 0);

    QVERIFY(read());
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Transactions")), 599);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM FeedAnswers")), 0);
    QVERIFY(syncTime() > 0);
}

// The re-download merges by lookup of the stored rows: the run after a kill
// fills in the rest and doubles nothing.
void tst_KilledMerge::killedRedownloadIsWholeAfterTheNextOne()
{
    constexpr int kEntries = 3000;
    QJsonArray served;
    for (int n = 1; n <= kEntries; ++n)
        served.append(entry(n));
    const QJsonObject party{{"id", 21}, {"offline_id", "OFFP1"}, {"fb_key", "OFFP1"}, {"business_id", 11},
                            {"device_id", "phone-9"}, {"name", "Ali"}, {"type", "0"}, {"phone", ""}, {"is_deleted", "0"},
                            {"created_at", kTime}, {"updated_at", kTime}};
    QVERIFY(f.renew(QJsonObject{{"pageSize", 1000},
                                {"businesses", QJsonArray{QJsonObject{{"id", 11}, {"name", "Shop"}}}},
                                {"clients", QJsonObject{{"11", QJsonArray{party}}}},
                                {"transactions", QJsonObject{{"11", served}}}}));
    // The re-download runs on an account already here: the shop and Ali stored.
    seedShop();

    QString why;
    QVERIFY2(KilledMerge::runKilled(KilledMerge::Road::Redownload, 1500, &why), qPrintable(why));
    const qint64 stored = count(QStringLiteral("SELECT count(*) AS n FROM Transactions"));
    QVERIFY2(stored >= 1500 && stored < kEntries, qPrintable(QString::number(stored)));

    SQLHelper::closeForTesting();
    AllData::getBusinessClientsByUser(AllData::Mode::Background); // not awaited
    QVERIFY(QTest::qWaitFor([] { return !AllData::catchUpRunning; }, Settle::kTimeoutMs));
    QVERIFY(Settle::networkIdle());
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Transactions")), kEntries);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT serverId) AS n FROM Transactions")), kEntries);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Clients")), 1);
    QCOMPARE(count(QStringLiteral("SELECT count(*) AS n FROM Business")), 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (KilledMerge::isChild())
        return KilledMerge::runChild();
    tst_KilledMerge test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killedmerge.moc"
