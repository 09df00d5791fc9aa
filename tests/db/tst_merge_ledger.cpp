// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergetestrows.h"

#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <limits>

using namespace MergeTestRows;

namespace {

// 18 digits: above 2^53, so a read through a double would change the last digits.
constexpr qint64 kOfflineId = 171000000000000001;
// The text form of kOfflineId. entry() sends the number while addCopy() and the expected rows use
// this text, so the two constants must be changed together.
const QString kOffline = QStringLiteral("171000000000000001");
const QString kPartyPath = QStringLiteral("B1/Clients/P1");
// Built from the two constants above it, which therefore have to stay defined first: globals of
// one source file are initialised in the order they are written. The tests expect this path for a
// record that has no fb_key.
const QString kEntryPath = kPartyPath + QStringLiteral("/Transactions/") + kOffline;
const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// The order here is the order of the fields in the expected strings, so a column added or moved
// changes those strings too. In "25|0|tea|<path>|0||1|-1|" the entry is not deleted, has an empty
// storage_path, is synced, has ImageCount -1 and an empty local_path.
const QString kEntryColumns = QStringLiteral(
    "amount, subamount, notes, fb_id, isDeleted, storage_path, isSynced, ImageCount, local_path");

// A server record with the party and content that addCopy() stores, so a test names only what
// differs. A change given as `removed` stands for a key the record lacks.
QJsonObject entry(const QJsonObject &changes = {})
{
    // offline_id goes in as a number and the amounts as text. client_id 77 is the serverId that
    // addParty() gives the party; another id finds no owner.
    return record(QJsonObject{{"id", 5001},
                              {"offline_id", kOfflineId},
                              {"client_id", 77},
                              {"amount", "25"},
                              {"subamount", "0"},
                              {"notes", "tea"},
                              {"bill", ""},
                              {"date", kTime},
                              {"created_at", kTime},
                              {"updated_at", kTime},
                              {"sms", 1}},
                  changes);
}

// Needs an empty database: the business must become row 1, because the party names it as
// business_id 1, and the party must become row 1, because addCopy() names it as customer_id 1.
void addParty()
{
    SqlExec::insert(QStringLiteral("INSERT INTO Business (name, fb_id, serverId) VALUES "
                                   "('Shop', 'B1', 11)"),
                    {});
    SqlExec::insert(QStringLiteral("INSERT INTO Clients (business_id, name, fb_id, serverId) "
                                   "VALUES (1, 'Ali', ?, 77)"),
                    {kPartyPath});
}

// A local entry equal to entry(): unsynced, with the given delete flag.
void addCopy(bool deleted, const QString &offlineId = kOffline)
{
    // The server id 5001 and the record path are the same whatever offline id is passed, so two
    // copies with different offline ids differ in that id alone. isSynced 0 and ImageCount -1 are
    // the values by which an expected row shows that a merge left them as they were.
    SqlExec::insert(
        QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, notes, date, sms, "
                       "fb_id, local_path, storage_path, created_at, updated_at, offlineId, "
                       "serverId, isDeleted, isSynced, isEdited, ImageCount) "
                       "VALUES (1, '25', '0', 'tea', ?, 1, ?, '', '', ?, ?, ?, 5001, ?, 0, 1, -1)"),
        {kTime, kEntryPath, kTime, kTime, offlineId, deleted ? 1 : 0});
}

// Hostile values, by the key they are put in; the gate refuses each.
const QList<std::pair<const char *, QJsonObject>> kHostile = {
    {"id beyond doubles", {{"id", std::numeric_limits<double>::infinity()}}},
    {"id beyond 64 bits", {{"id", 1.2e29}}},
    {"id beyond 64 bits as text", {{"id", "92233720368547758070"}}},
    {"negative id", {{"id", -1}}},
    {"id that is an object", {{"id", QJsonObject{{"a", 1}}}}},
    {"party id that is no number", {{"client_id", "77x"}}},
    {"amount 1e309", {{"amount", "1e309"}}},
    {"amount NaN", {{"amount", "NaN"}}},
    {"amount Infinity", {{"amount", "Infinity"}}},
    {"amount 12abc", {{"amount", "12abc"}}},
    {"amount that is an infinite number", {{"amount", std::numeric_limits<double>::infinity()}}},
    {"amount that is true", {{"subamount", true}}},
    {"amount that is an object", {{"subamount", QJsonObject{}}}},
    {"notes beyond the longest text", {{"notes", QString(MergeSupport::kLongestText + 1, u'x')}}},
    {"notes that are a list", {{"notes", QJsonArray{1}}}},
};

// The roads that the refused and the odd records are run on; kFeed is not among them. The text
// becomes the start of the data row's name, the number goes to context().
const QList<std::pair<const char *, int>> kGateRoads = {
    {"login", kLogin}, {"book", kBook}, {"event", kEvent}, {"full", kFull}};

// entry() with its own ids, so that two of a page are two entries.
QJsonObject entryOf(qint64 id, QJsonObject changes = {})
{
    // An id named in the changes wins, so an odd one reaches the merge as given. entryOf(6001,
    // {{"id", -1}}) keeps id -1 and gets offline id "6001"; entryOf(6002) gets 6002 for both.
    if (!changes.contains(QStringLiteral("offline_id")))
        changes.insert(QStringLiteral("offline_id"), QString::number(id));
    if (!changes.contains(QStringLiteral("id")))
        changes.insert(QStringLiteral("id"), id);
    // Both ids are present by now, so they replace the 5001 and kOfflineId of entry().
    return entry(changes);
}

} // namespace

// Tests the merge of ledger entries and their photos against a real database. Qt Test calls init()
// before each test and each data row, so a row sees the one party of addParty() and nothing from
// the row before. That is also why the tests may name rows by fixed ids such as "id = 1".
class tst_MergeLedger : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The order matters: the database used by the test before is closed before its environment
        // is renewed, and the party goes in last because it belongs in the new one.
        SQLHelper::closeForTesting();
        m_env.renew();
        addParty();
    }
    // init() closes only what an earlier test left open, so the last test needs a close of its
    // own.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void mergeEntry_data();
    void mergeEntry();
    void defaultTimesUseStorageForm();
    void brokenRecordSkippedRestCommits();
    void hostileEntrySkippedNextLands_data();
    void hostileEntrySkippedNextLands();
    void oddButSoundEntryStored_data();
    void oddButSoundEntryStored();
    void pageFindsStoredAndJustWrittenCopies_data();
    void pageFindsStoredAndJustWrittenCopies();
    void preparedStatementRebindsWhatChanged();
    void entryLookups();

    void mergeImage_data();
    void mergeImage();
    void imageLookupFindsTheIncomingRecord();

private:
    // Kept for the life of the test object and renewed by init(), so its setting outlasts the
    // single test function.
    TestEnv m_env;
};

// Each row merges one record on one road, from an empty ledger or from one copy. `merged` is the
// count the page must report, and `expected` is the whole table afterwards, so a stray extra row
// fails as well.
void tst_MergeLedger::mergeEntry_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kEntryColumns of every entry

    // arg() fills the lowest marker left, so the path takes %1 and %2 stays open for the photo
    // count: inserted.arg(-1) ends in "|1|-1|".
    const QString inserted = QStringLiteral("25|0|tea|%1|0||1|%2|").arg(kEntryPath);
    // Differs from a new entry in isSynced, which is 0 as addCopy() wrote it. A row that expects
    // this text proves that the merge did not mark the copy synced.
    const QString untouchedCopy = QStringLiteral("25|0|tea|%1|0||0|-1|").arg(kEntryPath);

    // The bill number has no column of its own in the expected row: "tea" and bill "7" become the
    // note "tea_bill_7". This road stores photo count 0 when the record has none, where the full
    // road stores -1.
    QTest::newRow("login: insert with bill suffix, count 0 when missing")
        << kLogin << "" << entry({{"bill", "7"}}) << 1
        << QStringLiteral("25|0|tea_bill_7|%1|0||1|0|").arg(kEntryPath);
    // The suffix keeps its leading underscore when there is no note before it.
    QTest::newRow("login: bill alone when notes are empty")
        << kLogin << "" << entry({{"notes", ""}, {"bill", "7"}}) << 1
        << QStringLiteral("25|0|_bill_7|%1|0||1|0|").arg(kEntryPath);
    // The mark for a delete for good is stored in storage_path, so the row reads deleted 1,
    // storage_path pDel, synced 1, count 0.
    QTest::newRow("login: deleted for good is stored deleted with pDel")
        << kLogin << "" << entry({{"is_deleted", "1"}, {"p_del", "1"}}) << 1
        << QStringLiteral("25|0|tea|%1|1|pDel|1|0|").arg(kEntryPath);
    // Only the last part of the path changes, from the offline id to K9. mergeEntry() still
    // expects the offline id column to hold kOffline.
    QTest::newRow("login: fb_key ends the record path")
        << kLogin << "" << entry({{"fb_key", "K9"}}) << 1
        << QStringLiteral("25|0|tea|%1/Transactions/K9|0||1|0|").arg(kPartyPath);
    // The first part of the link is replaced by the path of this business and the rest is kept:
    // X7/Clients/P2/Transactions/9 becomes B1/Clients/P2/Transactions/9. It is stored in
    // local_path, the last column.
    QTest::newRow("login: link of another business re-rooted")
        << kLogin << "" << entry({{"ref", "X7/Clients/P2/Transactions/9"}}) << 1
        << QStringLiteral("25|0|tea|%1|0||1|0|B1/Clients/P2/Transactions/9").arg(kEntryPath);
    // addParty() stores only server id 77, so 99 has no local owner. The record is not counted as
    // merged and leaves no row.
    QTest::newRow("login: unknown party dropped")
        << kLogin << "" << entry({{"client_id", 99}}) << 0 << QString();
    QTest::newRow("login: record without subamount skipped")
        << kLogin << "" << entry({{"subamount", removed}}) << 0 << QString();

    QTest::newRow("full: new entry, count -1 when missing")
        << kFull << "" << entry() << 1 << inserted.arg(-1);
    // The copy had amount 25 and count -1 and takes 30 and 3 from the record. isSynced stays 0, so
    // the overwrite does not hide that the copy was still unsynced.
    QTest::newRow("book download: copy found by offline id is overwritten, flags kept")
        << kBook << "copy" << entry({{"amount", "30"}, {"transaction_images_count", "3"}}) << 1
        << QStringLiteral("30|0|tea|%1|0||0|3|").arg(kEntryPath);
    // The record sends count -1 because that is what the copy holds; with another count the two
    // would not be equal. Only isDeleted goes from 0 to 1.
    QTest::newRow("full: equal copy only takes the delete flag")
        << kFull << "copy" << entry({{"is_deleted", "1"}, {"transaction_images_count", "-1"}})
        << 1 << QStringLiteral("25|0|tea|%1|1||0|-1|").arg(kEntryPath);
    // As above, but the equal copy also takes the pDel mark in storage_path. Its sync flag still
    // stays 0.
    QTest::newRow("full: equal copy deleted for good")
        << kFull << "copy"
        << entry({{"is_deleted", "1"}, {"p_del", "1"}, {"transaction_images_count", "-1"}}) << 1
        << QStringLiteral("25|0|tea|%1|1|pDel|0|-1|").arg(kEntryPath);

    // The record says 4 photos, yet -1 is stored: on this road the count of the record is not used
    // for a new entry.
    QTest::newRow("event: new entry, no photo count")
        << kEvent << "" << entry({{"transaction_images_count", "4"}}) << 1 << inserted.arg(-1);
    // A plain delete of an unknown entry does create a row, unlike the delete for good in the next
    // case.
    QTest::newRow("event: new deleted entry stored deleted")
        << kEvent << "" << entry({{"is_deleted", "1"}}) << 1
        << QStringLiteral("25|0|tea|%1|1||1|-1|").arg(kEntryPath);
    // This road is given the key pDel as a boolean, where the login and full cases use p_del with
    // the text "1".
    QTest::newRow("event: delete for good of an entry never here creates nothing")
        << kEvent << "" << entry({{"pDel", true}}) << 0 << QString();
    // Here isSynced goes from 0 to 1 along with the delete, unlike the same delete on the full
    // road, which leaves it 0.
    QTest::newRow("event: delete for good of a copy")
        << kEvent << "copy" << entry({{"pDel", true}}) << 1
        << QStringLiteral("25|0|tea|%1|1|pDel|1|-1|").arg(kEntryPath);
    // One record does both: the copy is marked deleted and synced, and its amount goes from 25 to
    // 40.
    QTest::newRow("event: delete marks synced and rewrites content")
        << kEvent << "copy" << entry({{"is_deleted", "1"}, {"amount", "40"}}) << 1
        << QStringLiteral("40|0|tea|%1|1||1|-1|").arg(kEntryPath);
    // The copy starts deleted and the record has no delete flag, so isDeleted goes back to 0.
    // isSynced stays 0, where a delete on this road sets it to 1.
    QTest::newRow("event: restore leaves the sync flag")
        << kEvent << "deleted copy" << entry() << 1 << untouchedCopy;
    // mergeEntry() passes DEV1 as the device of the context, so a record signed DEV1 is this
    // device's own change coming back.
    QTest::newRow("event: own device skipped")
        << kEvent << "" << entry({{"device_id", "DEV1"}}) << 0 << QString();
    QTest::newRow("event: unknown party dropped")
        << kEvent << "" << entry({{"client_id", 99}}) << 0 << QString();

    // The feed finds the copy only if offline id and record path both agree, as they do here; the
    // sync flag stays 0.
    QTest::newRow("feed: copy with that offline id and path is updated")
        << kFeed << "copy" << entry({{"notes", "milk"}}) << 1
        << QStringLiteral("25|0|milk|%1|0||0|-1|").arg(kEntryPath);
    // fb_key K9 gives the record another path, so it becomes a second row with the same offline
    // id. The copy must come out unchanged in front of it; ';' parts the rows.
    QTest::newRow("feed: same offline id under another path is not the copy")
        << kFeed << "copy" << entry({{"fb_key", "K9"}}) << 1
        << untouchedCopy + u';'
               + QStringLiteral("25|0|tea|%1/Transactions/K9|0||1|-1|").arg(kPartyPath);
}

// Checks the reported count and the stored table separately, since either can be right while the
// other is wrong.
void tst_MergeLedger::mergeEntry()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    // An empty start leaves the ledger empty, so the merge has to take its insert path.
    if (!start.isEmpty())
        addCopy(start == QLatin1String("deleted copy"));
    QCOMPARE(SQLHelper::mergeTransactions(QJsonArray{incoming}, context(road, "DEV1")).merged, merged);
    QCOMPARE(rows("Transactions", kEntryColumns), expected);
    // Rows that expect an empty table have no row 1 to look at. In the others row 1 is the copy or
    // the new entry, and both carry kOffline. typeof() catches an id stored as a number, which the
    // digits alone would not show.
    if (!expected.isEmpty()) {
        // The offline id is kept as text, digit for digit.
        QCOMPARE(rows("Transactions", "typeof(offlineId), offlineId", "id = 1"),
                 QStringLiteral("text|") + kOffline);
    }
}

// A record without times gets them from the merge, and these must have the same form as stored
// times, on the login road and on the event road.
void tst_MergeLedger::defaultTimesUseStorageForm()
{
    const QJsonObject noTimes =
        entry({{"date", removed}, {"created_at", removed}, {"updated_at", removed}});
    QCOMPARE(SQLHelper::mergeTransactions(QJsonArray{noTimes}, context(kLogin)).merged, 1);
    // The offline id "2" makes this an entry of its own, row 2, although it keeps server id 5001
    // from entry(). It lacks no time key, so its created_at tests the opposite case: a given time
    // stays.
    QCOMPARE(SQLHelper::mergeTransactions(
                 QJsonArray{entry({{"offline_id", "2"}, {"created_at", "2020-01-02 03:04:05"}})},
                 context(kEvent)).merged,
             1);
    const QStringList first = rows("Transactions", "date, created_at, updated_at", "id = 1").split('|');
    // Checked before the loop, which would look at too few times, and still pass, if a column were
    // missing.
    QCOMPARE(first.size(), 3);
    for (const QString &time : first)
        QVERIFY2(isStorageTime(time), qPrintable(time));
    // A time the record gives is kept as it is.
    QCOMPARE(rows("Transactions", "created_at", "id = 2"), QStringLiteral("2020-01-02 03:04:05"));
}

// The broken record stands in the middle, so the test shows both that the record before it is kept
// and that the one after it is still merged.
void tst_MergeLedger::brokenRecordSkippedRestCommits()
{
    // Must come before the merge. Qt Test fails the test if the message does not arrive, and the $
    // demands that the line ends with the id.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("record skipped, id 5002$"));
    const QJsonArray page = {entry(),
                             entry({{"id", 5002}, {"offline_id", "2"}, {"notes", QJsonObject{}}}),
                             entry({{"id", 5003}, {"offline_id", "3"}})};
    QCOMPARE(SQLHelper::mergeTransactions(page, context(kFull)).merged, 2);
    // 5002 is absent and the two others are there, which a count of 2 alone would not prove.
    QCOMPARE(rows("Transactions", "serverId"), QStringLiteral("5001;5003"));
}

// Crosses every road of kGateRoads with every value of kHostile: 4 roads and 15 values give 60
// rows, with names such as "event: negative id". A value added to the list is tested on all four
// roads.
void tst_MergeLedger::hostileEntrySkippedNextLands_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QJsonObject>("changes");
    for (const auto &[road, roadId] : kGateRoads) {
        for (const auto &[name, changes] : kHostile)
            QTest::addRow("%s: %s", road, name) << roadId << changes;
    }
}

// On every road a record the gate refuses is logged by id and reason and
// skipped; the page commits and the record after it lands.
void tst_MergeLedger::hostileEntrySkippedNextLands()
{
    QFETCH(int, road);
    QFETCH(QJsonObject, changes);

    // Registered before the merge, since a message that does not come fails the test. Only the
    // start of the line is matched, because the id and reason differ from row to row.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record refused, id ")));
    // The refused record comes first, so that 6002 can land only if the page goes on after it.
    const QJsonArray page{entryOf(6001, changes), entryOf(6002)};
    const MergeSupport::PageResult result = SQLHelper::mergeTransactions(page, context(road));
    QVERIFY(result.committed);
    QCOMPARE(result.merged, 1);
    QCOMPARE(result.skipped, 1);
    // The whole table is read: one row, with the default amount and note, shows that nothing of
    // the refused record was stored or carried into the next one.
    QCOMPARE(rows("Transactions", "serverId, amount, notes"), QStringLiteral("6002|25|tea"));
}

// The counterpart of the refused values: unusual forms that have to be accepted. Five cases on
// four roads give 20 rows.
void tst_MergeLedger::oddButSoundEntryStored_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("stored"); // serverId, amount, subamount

    for (const auto &[road, roadId] : kGateRoads) {
        QTest::addRow("%s: party id as a text", road)
            << roadId << QJsonObject{{"client_id", "77"}} << "6001|25|0";
        QTest::addRow("%s: id as a text", road)
            << roadId << QJsonObject{{"id", "6001"}} << "6001|25|0";
        // 9223372036854775807 is 2^63 - 1, the top of the signed 64-bit range. It must come back
        // digit for digit.
        QTest::addRow("%s: the largest id", road)
            << roadId << QJsonObject{{"id", "9223372036854775807"}}
            << "9223372036854775807|25|0";
        // The empty value is put in subamount, so the stored row ends in an empty field and not in
        // 0.
        QTest::addRow("%s: empty amount", road)
            << roadId << QJsonObject{{"subamount", ""}} << "6001|25|";
        QTest::addRow("%s: amount as a number", road)
            << roadId << QJsonObject{{"amount", 12.5}} << "6001|12.5|0";
    }
}

// Ids in number or text form, the largest id and an empty amount are stored.
void tst_MergeLedger::oddButSoundEntryStored()
{
    QFETCH(int, road);
    QFETCH(QJsonObject, changes);
    QFETCH(QString, stored);

    const QJsonArray page{entryOf(6001, changes), entryOf(6002)};
    QCOMPARE(SQLHelper::mergeTransactions(page, context(road)).merged, 2);
    // The ordinary neighbour is filtered out and leaves the odd record alone. If that had not been
    // stored, the result would be empty and the comparison would fail.
    QCOMPARE(rows("Transactions", "serverId, amount, subamount", "serverId <> 6002"), stored);
}

// Only the two roads that match a copy by offline id alone take part; a feed copy must match in
// its path too.
void tst_MergeLedger::pageFindsStoredAndJustWrittenCopies_data()
{
    QTest::addColumn<int>("road");
    QTest::newRow("book download") << kBook;
    QTest::newRow("full re-download") << kFull;
}

// The four records leave three rows. The first sets row 1 to amount 30. The second finds no copy
// and becomes row 3 with 40. The third has the same offline id "2" and changes row 3 to 41. The
// fourth sets row 2 to 50.
void tst_MergeLedger::pageFindsStoredAndJustWrittenCopies()
{
    QFETCH(int, road);
    addCopy(false);
    // Two Arabic-Indic digits, a text that is not made of ASCII digits. It must be looked up as
    // the text it is, without being turned into a number or dropped.
    const QString arabicDigits = QStringLiteral("\u0667\u0667");
    addCopy(false, arabicDigits);
    const QJsonArray page = {
        entry({{"amount", "30"}}),
        entry({{"id", 5002}, {"offline_id", "2"}, {"amount", "40"}}),
        // The row the record before wrote is its copy.
        entry({{"id", 5003}, {"offline_id", "2"}, {"amount", "41"}}),
        entry({{"id", 5004}, {"offline_id", arabicDigits}, {"amount", "50"}}),
    };
    // Four are counted though only three rows exist, because an update of a row written earlier in
    // the page counts as merged too.
    QCOMPARE(SQLHelper::mergeTransactions(page, context(road)).merged, 4);
    // The server ids stay those of the first write: 5001 on both copies and 5002 on row 3,
    // although the later records brought 5003 and 5004.
    QCOMPARE(rows("Transactions", "offlineId, amount, serverId"),
             QStringLiteral("%1|30|5001;%2|50|5001;2|41|5002").arg(kOffline, arabicDigits));
}

// Runs one statement five times with values that look alike but bind differently, and reads back
// what was really stored.
void tst_MergeLedger::preparedStatementRebindsWhatChanged()
{
    // Values left bound from the run before are kept only where they bind
    // alike: a null text binds NULL, the empty one "".
    const QString insert = QStringLiteral(
        "INSERT INTO Transactions (customer_id, notes, sms, created_at) VALUES (?, ?, ?, ?)");
    // A null that still has a number type. It must bind NULL and not leave the 5 of the run before
    // in place.
    const QVariant noNumber(QMetaType::fromType<qlonglong>());
    // Each run changes little, so a value wrongly kept shows up: run 2 turns the null note into
    // "", run 3 the 5 into NULL, run 4 the text "7" into the number 7, and run 5 changes only the
    // customer. A comparison that converts types would take "7" and 7 for the same.
    const QList<QVariantList> runs = {{1, QString(), qlonglong(5), QStringLiteral("7")},
                                      {1, QStringLiteral(""), qlonglong(5), QStringLiteral("7")},
                                      {1, QStringLiteral(""), noNumber, QStringLiteral("7")},
                                      {1, QString(), qlonglong(0), 7},
                                      {2, QString(), qlonglong(0), 7}};
    // One object serves all the runs; a new one for each would have no values left bound to test.
    SqlExec::Prepared sql;
    for (const QVariantList &values : runs)
        QVERIFY(sql.insert(insert, values, Q_FUNC_INFO) > 0);
    // typeof() is read for notes and created_at because the printed value cannot tell the text 7
    // from the number 7.
    QCOMPARE(rows("Transactions", "customer_id, typeof(notes), sms, typeof(created_at)"),
             QStringLiteral("1|null|5|text;1|text|5|text;1|text|null|text;1|null|0|integer;"
                            "2|null|0|integer"));
}

// Two rows share one offline id, but only the first has a record path, so the lookups have to
// differ in what they return.
void tst_MergeLedger::entryLookups()
{
    addCopy(true);
    // A row without a record path is not one of the party's merged entries.
    SqlExec::insert(QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, "
                                   "fb_id, offlineId, sms) VALUES (1, '5', '0', '', ?, 'x')"),
                    {kOffline});

    // Looks up by the party's local id. The entry is found although it is deleted, while the row
    // with the empty path is left out.
    const QList<CommonModel> ofParty = SQLHelper::selectClientsTransaction(1);
    QCOMPARE(ofParty.size(), 1); // the deleted one
    QCOMPARE(ofParty.first().fbKey, kEntryPath);
    QCOMPARE(ofParty.first().sms, 1);

    const QList<CommonModel> byOffline = SQLHelper::selectClientsTransactionAPI(kOffline);
    // The lookup by offline id does not ask for a path and returns both rows, in the order they
    // were stored.
    QCOMPARE(byOffline.size(), 2);
    QCOMPARE(byOffline.at(0).imageCount, -1);
    QCOMPARE(byOffline.at(1).sms, -1); // not a whole number
    // The second row was inserted without a storage_path.
    QCOMPARE(byOffline.at(1).storagePath.toString(), QString()); // NULL reads ""

    // Translates the party's server id into its local row id, given as text.
    QCOMPARE(SQLHelper::getClientId("77"), QStringLiteral("1"));
    // Only the copy has server id 5001; the second row was stored without one.
    QCOMPARE(SQLHelper::getTransactionIdFbId("5001").size(), 1);
}

namespace {

// Ends in a slash, so that the offline id of a photo can be put straight behind it.
const QString kImagePath = kEntryPath + QStringLiteral("/Images/");
const QString kImageColumns = QStringLiteral("trxId, fb_id, storage_path, local_path, isSynced");

// transaction_id 5001 is the server id that addCopy() stores, so the ledger entry has to be there
// for the photo to find its owner. No times are given, which mergeImage() makes use of.
QJsonObject photo(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 9003},
                              {"offline_id", "171000000000000103"},
                              {"transaction_id", 5001},
                              {"sPath", "https://files/c.jpg"}},
                  changes);
}

// Two stored photos of the ledger entry: A has its server id, B not yet.
void addPhotos()
{
    // In a fresh database A becomes row 1 and B row 2, both of entry 1. B has a NULL server id, so
    // it can be found only by its offline id or its path. The first element names the pair type
    // for both.
    for (const auto &[serverId, offline] : {std::pair<QVariant, QString>{9001, "171000000000000101"},
                                            {QVariant(), "171000000000000102"}})
        SqlExec::insert(QStringLiteral("INSERT INTO TransactionImages (trxId, serverId, offlineId, "
                                       "fb_id, storage_path, local_path, isSynced, created_at, "
                                       "updated_at) VALUES (1, ?, ?, ?, 'https://files/a.jpg', "
                                       "'a', 1, ?, ?)"),
                        {serverId, offline, kImagePath + offline, kTime, kTime});
}

} // namespace

// No road or start column is needed: mergeImage() uses the event road and starts each row with
// photos A and B stored.
void tst_MergeLedger::mergeImage_data()
{
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kImageColumns of every photo

    const QString a = QStringLiteral("1|") + kImagePath + QStringLiteral("171000000000000101|https://files/a.jpg|a|1");
    const QString b = QStringLiteral("1|") + kImagePath + QStringLiteral("171000000000000102|https://files/a.jpg|a|1");
    // A deleted photo is not taken out of the table. Its row stays with its link, while local_path
    // becomes the word deleted and isSynced goes from 1 to 0.
    const QString removedA = QStringLiteral("1|") + kImagePath
                           + QStringLiteral("171000000000000101|https://files/a.jpg|deleted|0");
    const QString removedB = QStringLiteral("1|") + kImagePath
                           + QStringLiteral("171000000000000102|https://files/a.jpg|deleted|0");
    const QString both = a + u';' + b;

    // The new path is the entry's path, then /Images/, then the offline id of the photo.
    // local_path is empty, as there is no file on the device yet.
    QTest::newRow("new photo of a ledger entry")
        << photo() << 1
        << both + u';'
               + QStringLiteral("1|") + kImagePath + QStringLiteral("171000000000000103|https://files/c.jpg||1");
    // With cash_register_id in place of transaction_id the path starts at the cash entry. The
    // leading 1 is now the local id of the CashRegister row, not of a ledger entry.
    QTest::newRow("new photo of a cash entry")
        << photo({{"transaction_id", removed}, {"cash_register_id", 6001}}) << 1
        << both + QStringLiteral(";1|B1/CashRegister/C1/Images/171000000000000103|https://files/c.jpg||1");
    QTest::newRow("without sPath") << photo({{"sPath", removed}}) << 0 << both;
    QTest::newRow("empty sPath") << photo({{"sPath", ""}}) << 0 << both;
    QTest::newRow("deleted and not here") << photo({{"is_deleted", "1"}}) << 0 << both;
    QTest::newRow("owner not here") << photo({{"transaction_id", 5999}}) << 0 << both;
    // Counted as merged although the record brings another link, c.jpg: the stored a.jpg stays and
    // no third row appears.
    QTest::newRow("known by server id: nothing stored again")
        << photo({{"id", 9001}, {"offline_id", "171000000000000101"}}) << 1 << both;
    QTest::newRow("deleted, known by server id")
        << photo({{"id", 9001}, {"offline_id", "171000000000000101"}, {"is_deleted", "1"}}) << 1
        << removedA + u';' + b;
    // Server id 9002 is unknown, so the offline id has to decide. It names B, and A must stay as
    // it is although it is the first photo of the same entry.
    QTest::newRow("deleted, known by offline id: that photo, not the first one")
        << photo({{"id", 9002}, {"offline_id", "171000000000000102"}, {"is_deleted", "1"}}) << 1
        << a + u';' + removedB;
    // Neither id is known here. Only the path built from fb_key leads to B.
    QTest::newRow("deleted, known by record path")
        << photo({{"id", 9002}, {"offline_id", "1"}, {"fb_key", "171000000000000102"},
                  {"is_deleted", "1"}})
        << 1 << a + u';' + removedB;
}

// Stores both possible owners, the ledger entry and the cash entry, before the photos, since each
// has to be row 1 of its table for the expected trxId 1.
void tst_MergeLedger::mergeImage()
{
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    addCopy(false);
    SqlExec::insert(QStringLiteral("INSERT INTO CashRegister (businessId, entryDate, fb_id, "
                                   "serverId, created_at, updated_at) VALUES (1, ?, "
                                   "'B1/CashRegister/C1', 6001, ?, ?)"),
                    {kTime, kTime, kTime});
    addPhotos();
    QCOMPARE(SQLHelper::mergeTransactionImages(QJsonArray{incoming}, context(kEvent)).merged, merged);
    QCOMPARE(rows("TransactionImages", kImageColumns), expected);
    // A third row exists only where the record was inserted. photo() sends no created_at, so the
    // time found there is the one the merge filled in.
    if (count("TransactionImages") == 3)
        QVERIFY(isStorageTime(rows("TransactionImages", "created_at", "id = 3")));
}

// The lookup takes server id, offline id and record path, and each may be the one that finds the
// photo.
void tst_MergeLedger::imageLookupFindsTheIncomingRecord()
{
    addPhotos();
    const auto ids = [](const QList<ImageModel> &models) {
        QStringList list;
        for (const ImageModel &m : models)
            list.append(m.id.toString());
        return list.join(u',');
    };
    QCOMPARE(ids(SQLHelper::getTrxImagesAPI("9001", "", "")), QStringLiteral("1"));
    // An unknown server id does not end the search: the offline id still finds B.
    QCOMPARE(ids(SQLHelper::getTrxImagesAPI("9009", "171000000000000102", "")), QStringLiteral("2"));
    QCOMPARE(ids(SQLHelper::getTrxImagesAPI("", "", kImagePath + "171000000000000102")),
             QStringLiteral("2"));
    QCOMPARE(ids(SQLHelper::getTrxImagesAPI("9009", "5", kImagePath + "5")), QString());
    // Three empty keys must find nothing. B, which has no server id, must not be taken for a match
    // of the empty one.
    QCOMPARE(ids(SQLHelper::getTrxImagesAPI("", "", "")), QString());
}

// Makes a main() with a core application only, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_MergeLedger)
#include "tst_merge_ledger.moc"
