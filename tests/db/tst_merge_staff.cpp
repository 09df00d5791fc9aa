// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergetestrows.h"

#include <sqlexec.h>
#include <sqlhelper.h>
#include <databaselock.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace MergeTestRows;

namespace {

// 18 digits: above 2^53, so a read through a double would change the last digits.
constexpr qint64 kOfflineId = 171000000000000001;
// The text form of kOfflineId. SQL inserts and expected rows use this one and the JSON records use
// the number, so the two must change together.
const QString kOffline = QStringLiteral("171000000000000001");
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
// Path of the member that addStaff stores. It ends in S1 and not in the offline id, so an expected
// row shows whether the stored path was kept or a new one was built.
const QString kStaffPath = QStringLiteral("B2/StaffBook/S1");

// The order here fixes the order of the fields in the expected strings, which rows() returns with
// '|' between columns and ';' between rows. Adding or moving a column means editing the expected
// strings of mergeStaff_data too.
const QString kStaffColumns = QStringLiteral(
    "bId, name, number, joiningDate, time_period, entryDate, salary, working_hour, fbId, accId, "
    "isDeleted, isSynced, isEdited, serverId, offlineId");
const QString kMarkColumns = QStringLiteral(
    "bId, staffId, entryDate, todaysalary, overtime_hour, late_fine, late_time, isPresent, "
    "isAbsent, isPaid, fbId, isDeleted, isSynced, isEdited, serverId, offlineId");
// The offline id is not listed, but a newly inserted payment still shows it as the last part of
// its fbId path.
const QString kPaymentColumns = QStringLiteral(
    "bId, staffId, entryDate, paymentDate, amount, details, isAdvance, fbId, created_at, "
    "isDeleted, isSynced, isEdited, serverId");

// A complete server record to which a test applies its changes; a field set to the marker
// `removed` is left out. Its business_id 12 is the serverId of the business that addBusinesses
// stores as row 2.
QJsonObject staff(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 41},
                              {"offline_id", kOfflineId},
                              {"business_id", 12},
                              {"name", "Sara"},
                              {"phone", "0300"},
                              {"joining_date", "2024-01-01"},
                              {"type", "Monthly"},
                              {"entry_date", "2024-01-02"},
                              {"salary", "30000"},
                              {"working_hour", "8"},
                              {"account_id", "A2"},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// The staff_id is the server id 41, not a row id, so a merge has to translate it into staffId 1.
// The empty overtime_hour and the null late_fine are there to exercise the conversion to numbers.
QJsonObject mark(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 51},
                              {"offline_id", kOfflineId},
                              {"staff_id", 41},
                              {"entry_date", "2024-05-01"},
                              {"is_present", "1"},
                              {"is_absent", "0"},
                              {"is_paid", 0},
                              {"working_hour", "8"},
                              {"today_salary", "1000"},
                              {"total_salary", "1000"},
                              {"overtime_hour", ""},
                              {"late_fine", QJsonValue::Null},
                              {"late_time", ""},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// Gives one payment_date and no separate entry date; the merge of a new payment fills both the
// paymentDate and entryDate columns from it.
QJsonObject payment(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 61},
                              {"offline_id", kOfflineId},
                              {"staff_id", 41},
                              {"amount", "5000"},
                              {"payment_date", "2024-05-10"},
                              {"details", "May"},
                              {"is_advance", "1"},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// Business 1 is the one open; the staff member belongs to business 2. A third
// business of an older layout has no record path.
void addBusinesses()
{
    // The order matters: in a fresh database the rows get ids 1, 2 and 3, and the parents and
    // expected rows below rely on 'Other' being 2. The NULL fb_id of 'Old' is what makes a record
    // for business 13 fail.
    SqlExec::insert(QStringLiteral("INSERT INTO Business (name, fb_id, serverId) VALUES "
                                   "('Open', 'B1', 11), ('Other', 'B2', 12), ('Old', NULL, 13)"),
                    {});
}

// The member equal to staff(), unsynced and edited, with the joining date,
// entry date and account this device has for it.
void addStaff(bool deleted)
{
    // J0, E0 and A1 differ from the values in staff(), so a merge that overwrites them shows up in
    // the expected row. As the first staff row it gets id 1, which addMark, addPayment and kMember
    // count on.
    SqlExec::insert(
        QStringLiteral("INSERT INTO Staff (bId, entryDate, joiningDate, name, number, time_period, "
                       "salary, working_hour, fbId, accId, serverId, offlineId, isSynced, "
                       "isEdited, isDeleted, created_at, updated_at) VALUES (2, 'E0', 'J0', "
                       "'Sara', '0300', 'Monthly', 30000, '8', ?, 'A1', 41, ?, 0, 1, ?, ?, ?)"),
        {kStaffPath, kOffline, deleted ? 1 : 0, kTime, kTime});
}

// Call addStaff first: the mark refers to staffId 1, the row id that insert produces.
void addMark()
{
    // The path ends in A1 while the offline id matches mark(), so a test can tell a rewritten row,
    // which keeps A1, from an inserted one.
    SqlExec::insert(
        QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, todaysalary, "
                       "overtime_hour, late_fine, late_time, isPresent, isAbsent, isPaid, fbId, "
                       "serverId, offlineId, isSynced, isEdited, created_at, updated_at) VALUES "
                       "(2, 1, '2024-05-01', 1000, '0', 0, '', 1, 0, 0, ?, 51, ?, 0, 1, ?, ?)"),
        {kStaffPath + QStringLiteral("/Attendance/A1"), kOffline, kTime, kTime});
}

void addPayment(bool deleted)
{
    // entryDate and paymentDate start out equal, so that the case with a later date can show that
    // paymentDate moves alone. Unsynced and edited (0, 1) is the opposite of the state a merge
    // leaves behind (1, 0).
    SqlExec::insert(
        QStringLiteral("INSERT INTO Salary (bId, staffId, entryDate, paymentDate, amount, details, "
                       "isAdvance, fbId, serverId, offlineId, isSynced, isEdited, isDeleted, "
                       "created_at, updated_at) VALUES (2, 1, '2024-05-10', '2024-05-10', 5000, "
                       "'May', 1, ?, 61, ?, 0, 1, ?, ?, ?)"),
        {kStaffPath + QStringLiteral("/Salary/P1"), kOffline, deleted ? 1 : 0, kTime, kTime});
}

// The login download names the parent; every other road finds it, and the
// business open on this device (business 1) must not leak into the rows.
MergeSupport::Context forRoad(int road, const MergeSupport::Parent &loginParent)
{
    // DEV1 is this device's id. Records whose device_id is also DEV1 count as its own, and the
    // feed and event roads leave them out.
    MergeSupport::Context c = context(road, QStringLiteral("DEV1"));
    // On the other roads the parent is deliberately the wrong business: a row that took its bId
    // from here would show 1 where the tests expect 2.
    c.parent = road == kLogin ? loginParent
                              : MergeSupport::Parent{1, QStringLiteral("B1"), 1, QStringLiteral("11")};
    return c;
}

// The fields are row id, record path, business row id and server id, in that order. For a business
// the first and third are the same number.
const MergeSupport::Parent kBusiness2{2, QStringLiteral("B2"), 2, QStringLiteral("12")};
// Describes the row that addStaff inserts: row id 1 in business row 2, with server id 41. It has
// to stay in step with that insert.
const MergeSupport::Parent kMember{1, kStaffPath, 2, QStringLiteral("41")};

} // namespace

// Tests of merging server pages of staff, attendance and salary records into the local database.
// The data-driven tests run one record through one road and compare both the merged count and the
// whole resulting table; the later ones cover collected members, default times, broken records and
// a locked database.
class tst_MergeStaff : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every data row as well as before every test function, so rows can't
    // see each other's records and row ids start at 1 again.
    void init()
    {
        // The connection is closed before the environment is renewed, so that the inserts of
        // addBusinesses open the database anew and don't reach the previous one.
        SQLHelper::closeForTesting();
        m_env.renew();
        addBusinesses();
    }
    // m_env is destroyed together with the test object, after this call, so the connection is
    // closed while its environment still exists.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void mergeStaff_data();
    void mergeStaff();
    void mergeAttendance_data();
    void mergeAttendance();
    void mergeSalary_data();
    void mergeSalary();
    void downloadsCollectStoredAndChangedMembers();
    void defaultTimesUseStorageForm();
    void brokenRecordSkippedRestCommits();
    void lockedDatabaseKeepsNothingOfThePage();
    void attendanceLookupReadsNullFlagsAsZero();

private:
    TestEnv m_env;
};

void tst_MergeStaff::mergeStaff_data()
{
    // Column names and types must match the QFETCH calls in mergeStaff; a mismatch shows up when
    // the test runs, not when it is built.
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kStaffColumns of every member

    // %1 is the record path and %2 the delete flag. The salary is the text "30000" in the record
    // but reads back as 30000.0. The 1 and 0 after %2 mean synced and not edited.
    const QString inserted = QStringLiteral(
        "2|Sara|0300|2024-01-01|Monthly|2024-01-02|30000.0|8|%1|A2|%2|1|0|41|") + kOffline;
    // Without an fb_key in the record, the offline id ends the path of a new member.
    const QString path = QStringLiteral("B2/StaffBook/") + kOffline;
    // deleted, synced, edited
    const QString copy = QStringLiteral("2|Sara|0300|J0|Monthly|E0|30000.0|8|") + kStaffPath
                         + QStringLiteral("|A1|%1|%2|%3|41|") + kOffline;

    // Business 99 does not exist here, yet the row lands in business 2, because on login the
    // parent in the context decides and not the record's business_id.
    QTest::newRow("login: inserted under the download's business")
        << kLogin << "" << staff({{"business_id", 99}}) << 1 << inserted.arg(path).arg(0);
    // Covers both forms of a missing value: three fields are left out and working_hour is null.
    // Even the joining date and the type become 0 and not an empty text.
    QTest::newRow("login: missing pay fields are 0")
        << kLogin << "" << staff({{"joining_date", removed}, {"type", removed}, {"salary", removed},
                                   {"working_hour", QJsonValue::Null}})
        << 1
        << QStringLiteral("2|Sara|0300|0|0|2024-01-02|0.0|0|%1|A2|0|1|0|41|").arg(path) + kOffline;
    QTest::newRow("login: deleted record inserted deleted")
        << kLogin << "" << staff({{"is_deleted", 1}}) << 1 << inserted.arg(path).arg(1);

    QTest::newRow("event: inserted under the record's business, fb_key ends the path")
        << kEvent << "" << staff({{"fb_key", "S9"}}) << 1
        << inserted.arg(QStringLiteral("B2/StaffBook/S9")).arg(0);
    // The same business_id 99 that login ignores stops the record here, since this road has to
    // look the business up.
    QTest::newRow("event: unknown business skipped")
        << kEvent << "" << staff({{"business_id", 99}}) << 0 << QString();
    QTest::newRow("feed: own device's record left out")
        << kFeed << "" << staff({{"device_id", "DEV1"}}) << 0 << QString();
    // The counterpart of the case above: the book download takes a record with this device's own
    // id, where the feed leaves it out.
    QTest::newRow("book download: own device's record is stored")
        << kBook << "" << staff({{"device_id", "DEV1"}}) << 1 << inserted.arg(path).arg(0);
    // The salary is sent as a number and still counts as equal to the stored one. The copy takes
    // deleted 1, becomes synced and loses its edited flag, but keeps J0, E0, A1 and its path.
    QTest::newRow("event: equal copy takes the delete flag")
        << kEvent << "copy" << staff({{"salary", 30000}, {"is_deleted", "1"}}) << 1
        << copy.arg(1).arg(1).arg(0);
    // staff() has no is_deleted field, and its absence counts as not deleted, so the flag goes
    // from 1 back to 0.
    QTest::newRow("feed: deleted copy restored") << kFeed << "deleted copy" << staff() << 1
                                                 << copy.arg(0).arg(1).arg(0);
    QTest::newRow("event: changed copy rewritten; dates and account stay")
        << kEvent << "copy" << staff({{"salary", "32000"}, {"phone", "0301"}}) << 1
        << QStringLiteral("2|Sara|0301|J0|Monthly|E0|32000.0|8|") + kStaffPath
               + QStringLiteral("|A1|0|1|0|41|") + kOffline;
    // The copy stays unsynced and edited (0, 1), so a rejected record doesn't mark the local edit
    // as sent. The salary of "1" would show up if part of the record were applied.
    QTest::newRow("event: record with an empty name leaves the copy")
        << kEvent << "copy" << staff({{"name", ""}, {"salary", "1"}}) << 0
        << copy.arg(0).arg(0).arg(1);
}

void tst_MergeStaff::mergeStaff()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    // Any text that isn't empty puts the member in first; only "deleted copy" sets its delete
    // flag.
    if (!start.isEmpty())
        addStaff(start == QLatin1String("deleted copy"));
    // kBusiness2 has an effect on the login road only, because forRoad replaces it on the others.
    QCOMPARE(SQLHelper::mergeStaffPage(QJsonArray{incoming}, forRoad(road, kBusiness2)).merged, merged);
    QCOMPARE(rows("Staff", kStaffColumns), expected);
}

void tst_MergeStaff::mergeAttendance_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kMarkColumns of every mark

    // In the template below, the empty overtime_hour of mark() reads back as 0 and its null
    // late_fine as 0.0, while the empty late_time stays empty, hence the two bars in a row.
    const QString path = kStaffPath + QStringLiteral("/Attendance/") + kOffline;
    // present, absent, deleted
    const QString inserted = QStringLiteral("2|1|2024-05-01|1000.0|0|0.0||%1|%2|0|") + path
                             + QStringLiteral("|%3|1|0|51|") + kOffline;

    QTest::newRow("login: inserted under the download's member")
        << kLogin << false << mark() << 1 << inserted.arg(1).arg(0).arg(0);
    // The number 1 and the text "1" both count as present, but the text "true" gives isAbsent 0.
    QTest::newRow("login: present as the number 1; other texts are not \"1\"")
        << kLogin << false << mark({{"is_present", 1}, {"is_absent", "true"}}) << 1
        << inserted.arg(1).arg(0).arg(0);
    // The context names business 1, and the expected bId 2 can come only from the member found
    // through staff_id 41.
    QTest::newRow("event: business from the member's row, not the open one")
        << kEvent << false << mark({{"is_present", "0"}, {"is_absent", "1"}}) << 1
        << inserted.arg(0).arg(1).arg(0);
    QTest::newRow("feed: deleted mark never here inserted deleted")
        << kFeed << false << mark({{"is_deleted", "1"}}) << 1 << inserted.arg(1).arg(0).arg(1);
    QTest::newRow("event: unknown member skipped")
        << kEvent << false << mark({{"staff_id", 99}}) << 0 << QString();
    QTest::newRow("event: own device's record left out")
        << kEvent << false << mark({{"device_id", "DEV1"}}) << 0 << QString();
    // The record's server id 59 differs from the stored 51, so the match has to come from the
    // offline id. The row keeps 51 and its A1 path although the fine and late time are rewritten.
    QTest::newRow("feed: copy found by offline id is rewritten in full")
        << kFeed << true << mark({{"late_fine", "50"}, {"late_time", "0:30"}, {"id", 59}}) << 1
        << QStringLiteral("2|1|2024-05-01|1000.0|0|50.0|0:30|1|0|0|") + kStaffPath
               + QStringLiteral("/Attendance/A1|0|1|0|51|") + kOffline;
    // The record differs from the copy in its delete flag alone. The row ends up deleted, synced
    // and no longer edited, and counts as merged.
    QTest::newRow("book download: equal copy is rewritten too, flags in step")
        << kBook << true << mark({{"is_deleted", "1"}}) << 1
        << QStringLiteral("2|1|2024-05-01|1000.0|0|0.0||1|0|0|") + kStaffPath
               + QStringLiteral("/Attendance/A1|1|1|0|51|") + kOffline;
}

void tst_MergeStaff::mergeAttendance()
{
    QFETCH(int, road);
    QFETCH(bool, copy);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    addStaff(true); // a deleted member still takes marks
    if (copy)
        addMark();
    // On login the member comes from kMember; on the other roads it is found by the record's
    // staff_id, which is why a staff_id of 99 yields no row.
    QCOMPARE(SQLHelper::mergeAttendancePage(QJsonArray{incoming}, forRoad(road, kMember)).merged, merged);
    QCOMPARE(rows("Attendance", kMarkColumns), expected);
}

void tst_MergeStaff::mergeSalary_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kPaymentColumns of every payment

    // New payments end their path in the offline id, while the copy made by addPayment ends in P1.
    const QString path = kStaffPath + QStringLiteral("/Salary/") + kOffline;
    // created at, deleted
    const QString inserted =
        QStringLiteral("2|1|2024-05-10|2024-05-10|5000.0|May|1|") + path + QStringLiteral("|%1|%2|1|0|61");
    // payment date, deleted, synced, edited
    const QString copy = QStringLiteral("2|1|2024-05-10|%1|5000.0|May|1|") + kStaffPath
                         + QStringLiteral("/Salary/P1|") + kTime + QStringLiteral("|%2|%3|%4|61");

    QTest::newRow("login: both dates are the payment date")
        << kLogin << "" << payment() << 1 << inserted.arg(kTime).arg(0);
    // With created_at missing, the bare date 2024-05-10 is stored in created_at, not the current
    // time.
    QTest::newRow("login: created at defaults to the payment date")
        << kLogin << "" << payment({{"created_at", removed}}) << 1
        << inserted.arg("2024-05-10").arg(0);
    QTest::newRow("event: business from the member's row, deleted one inserted deleted")
        << kEvent << "" << payment({{"is_deleted", "1"}}) << 1 << inserted.arg(kTime).arg(1);
    // Written out in full because the template above fixes isAdvance at 1.
    QTest::newRow("event: plain payment when is_advance is not \"1\"")
        << kEvent << "" << payment({{"is_advance", "0"}}) << 1
        << QStringLiteral("2|1|2024-05-10|2024-05-10|5000.0|May|0|") + path
               + QStringLiteral("|") + kTime + QStringLiteral("|0|1|0|61");
    QTest::newRow("event: unknown member skipped")
        << kEvent << "" << payment({{"staff_id", 99}}) << 0 << QString();
    // The amount arrives as the number 5000 and equals the stored one, so the delete flag and the
    // sync state are what change in the row.
    QTest::newRow("event: equal copy takes the delete flag")
        << kEvent << "copy" << payment({{"is_deleted", "1"}, {"amount", 5000}}) << 1
        << copy.arg("2024-05-10").arg(1).arg(1).arg(0);
    QTest::newRow("feed: deleted copy restored")
        << kFeed << "deleted copy" << payment() << 1 << copy.arg("2024-05-10").arg(0).arg(1).arg(0);
    // entryDate keeps 2024-05-10 while paymentDate becomes 2024-05-12. The record's is_advance of
    // "0" is not taken over: the row still shows 1.
    QTest::newRow("event: a later date changes paymentDate only; advance stays")
        << kEvent << "copy" << payment({{"payment_date", "2024-05-12"}, {"is_advance", "0"}}) << 1
        << copy.arg("2024-05-12").arg(0).arg(1).arg(0);
}

void tst_MergeStaff::mergeSalary()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    // Payments need the member as row 1: addPayment refers to it, and the event and feed roads
    // look it up by server id 41.
    addStaff(false);
    if (!start.isEmpty())
        addPayment(start == QLatin1String("deleted copy"));
    QCOMPARE(SQLHelper::mergeSalaryPage(QJsonArray{incoming}, forRoad(road, kMember)).merged, merged);
    QCOMPARE(rows("Salary", kPaymentColumns), expected);
}

void tst_MergeStaff::downloadsCollectStoredAndChangedMembers()
{
    // Login: every member stored, with its new row id and record path.
    QList<MergeSupport::Parent> stored;
    // Both records carry the same offline id and still become two rows, so for members a shared
    // offline id does not make two records one. Marks behave differently, as the attendance cases
    // show.
    QCOMPARE(SQLHelper::mergeStaffPage(QJsonArray{staff(), staff({{"id", 42}, {"fb_key", "S2"}})},
                                       forRoad(kLogin, kBusiness2), &stored).merged,
             2);
    // The collected list follows the order of the page, so index 1 is the member with server id
    // 42.
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(1).id, qint64(2));
    QCOMPARE(stored.at(1).fbId, QStringLiteral("B2/StaffBook/S2"));
    QCOMPARE(stored.at(1).businessId, qint64(2));
    QCOMPARE(stored.at(1).serverId, QStringLiteral("42"));

    // Book download: an unchanged member is not fetched again, a changed one
    // is collected with its own row id, a new one with its new id.
    stored.clear();
    // Compared with the rows from the login step, the first record is equal, the second lowers the
    // salary from 30000 to 1, and the third has a server id not stored yet.
    const QJsonArray page = {staff({{"is_deleted", "0"}}), staff({{"id", 42}, {"salary", "1"}}),
                             staff({{"id", 43}})};
    // merged counts the unchanged member too, so it is 3 while two members are collected. The
    // empty parent is fine here because forRoad uses it for login alone.
    QCOMPARE(SQLHelper::mergeStaffPage(page, forRoad(kBook, {}), &stored).merged, 3);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).id, qint64(2));
    QCOMPARE(stored.at(0).fbId, QStringLiteral("B2/StaffBook/S2"));
    QCOMPARE(stored.at(1).id, qint64(3));
    QCOMPARE(stored.at(1).serverId, QStringLiteral("43"));
}

void tst_MergeStaff::defaultTimesUseStorageForm()
{
    QCOMPARE(SQLHelper::mergeStaffPage(
                 QJsonArray{staff({{"created_at", removed}, {"updated_at", removed}})},
                 forRoad(kEvent, {})).merged,
             1);
    const QStringList staffTimes = rows("Staff", "created_at, updated_at").split('|');
    // The time itself can't be predicted, so the check is on its form.
    QVERIFY2(isStorageTime(staffTimes.first()), qPrintable(staffTimes.first()));
    QCOMPARE(staffTimes.last(), staffTimes.first());

    // Relies on the member merged just above: the marks find it by staff_id 41. The second mark
    // has its own offline id "2", as with a shared one it would be taken for the first.
    QCOMPARE(SQLHelper::mergeAttendancePage(
                 QJsonArray{mark({{"entry_date", removed}, {"created_at", removed},
                                  {"updated_at", removed}}),
                            mark({{"offline_id", "2"}, {"created_at", "2020-01-02 03:04:05"}})},
                 forRoad(kEvent, {})).merged,
             2);
    const QStringList markTimes =
        rows("Attendance", "entryDate, created_at, updated_at", "id = 1").split('|');
    QVERIFY2(isStorageTime(markTimes.first()), qPrintable(markTimes.first()));
    // The entry date, created_at and updated_at must be the same value, so one default time serves
    // all three fields of the record.
    QCOMPARE(markTimes, QStringList(3, markTimes.first()));
    // A time the record gives is kept as it is.
    QCOMPARE(rows("Attendance", "created_at, updated_at", "id = 2"),
             QStringLiteral("2020-01-02 03:04:05|") + kTime);

    // A payment without any date still gets a storage time.
    QCOMPARE(SQLHelper::mergeSalaryPage(
                 QJsonArray{payment({{"payment_date", removed}, {"created_at", removed}})},
                 forRoad(kEvent, {})).merged,
             1);
    // With the payment date gone as well, created_at can't fall back on it as it does in the login
    // case, and a generated time takes its place.
    QVERIFY(isStorageTime(rows("Salary", "created_at")));
}

void tst_MergeStaff::brokenRecordSkippedRestCommits()
{
    // Has to be set up before the merge. It also acts as a check, since Qt Test fails the function
    // if the expected warning does not arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("record skipped, id 44$"));
    // Business 13 exists but has no path, so no path can be built for member 44. The broken record
    // sits in the middle to show that the one after it is still stored.
    const QJsonArray members = {staff(), staff({{"id", 44}, {"business_id", 13}}),
                                staff({{"id", 45}})};
    const MergeSupport::PageResult result = SQLHelper::mergeStaffPage(members, forRoad(kFeed, {}));
    QVERIFY(result.committed);
    QCOMPARE(result.merged, 2);
    QCOMPARE(result.skipped, 1);
    QCOMPARE(rows("Staff", "serverId"), QStringLiteral("41;45"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("record skipped, id 52$"));
    // The record with id 52 is broken by an object where late_time should be a plain value. The
    // offline ids differ so that the marks don't match one another.
    const QJsonArray marks = {mark(), mark({{"id", 52}, {"offline_id", "2"}, {"late_time", QJsonObject{}}}),
                              mark({{"id", 53}, {"offline_id", "3"}})};
    QCOMPARE(SQLHelper::mergeAttendancePage(marks, forRoad(kEvent, {})).merged, 2);
    QCOMPARE(rows("Attendance", "serverId"), QStringLiteral("51;53"));
}

// The records fail for the database's sake, not their own: the page is not
// kept at all, and none of its members is collected for the next download.
void tst_MergeStaff::lockedDatabaseKeepsNothingOfThePage()
{
    const QJsonArray page = {staff(), staff({{"id", 42}, {"fb_key", "S2"}})};
    QList<MergeSupport::Parent> stored;
    {
        QVERIFY(SQLHelper::db().isOpen()); // the schema exists before the file is taken
        // Held until the end of the inner block, so the merge runs against a locked file and the
        // count after the block can read again.
        const DatabaseLock lock;
        QVERIFY(lock.isHeld());
        const MergeSupport::PageResult result =
            SQLHelper::mergeStaffPage(page, forRoad(kLogin, kBusiness2), &stored);
        QVERIFY(!result.committed);
        QCOMPARE(result.merged, 0);
        // A record that fails because of the lock is not reported as skipped; that count is for
        // records that are themselves at fault, as in the test before.
        QCOMPARE(result.skipped, 0);
        QVERIFY(stored.isEmpty());
    }
    QCOMPARE(rows("Staff", "count(*)"), QStringLiteral("0"));
    // The same page once the file is free again.
    const MergeSupport::PageResult again =
        SQLHelper::mergeStaffPage(page, forRoad(kLogin, kBusiness2), &stored);
    QVERIFY(again.committed);
    QCOMPARE(again.merged, 2);
    // The failed attempt left the list empty, so the repeated page gives exactly two members and
    // no duplicates.
    QCOMPARE(stored.size(), 2);
}

void tst_MergeStaff::attendanceLookupReadsNullFlagsAsZero()
{
    addStaff(false);
    // late_time is not named in the insert, and the two flags are NULL on purpose, to see how the
    // lookup reads columns without a value.
    SqlExec::insert(QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, isPresent, "
                                   "isAbsent, isPaid, offlineId, created_at, updated_at) "
                                   "VALUES (2, 1, '2024-05-01', 1, NULL, NULL, ?, ?, ?)"),
                    {kOffline, kTime, kTime});
    // An empty offline id finds nothing, although the table has a row.
    QVERIFY(SQLHelper::getStaffAttendanceAPI(QString()).isEmpty());
    const QList<StaffModel> found = SQLHelper::getStaffAttendanceAPI(kOffline);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().linkedId, QStringLiteral("1"));
    QCOMPARE(found.first().isPresent, qint64(1));
    QCOMPARE(found.first().isAbsent, qint64(0));
    // Unlike the flags, which read as 0, a late time without a value comes back as the text
    // "null", so callers can't test it with isEmpty().
    QCOMPARE(found.first().late_time, QStringLiteral("null"));
}

// A core application is enough, as no test needs a GUI. The .moc include after it is required
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_MergeStaff)
#include "tst_merge_staff.moc"
