// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "goldenroads.h"


// Staff members, attendance marks and salary payments on the live road and the
// change feed, through their road functions.
class tst_IntakeStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.start()); }
    // Runs before each data row, so local ids start afresh; guardsClearedOnEveryEnd relies on that
    // when it writes bId 1.
    void init() { QVERIFY(GoldenRoads::renew(m_fixture)); }
    void cleanup() { m_fixture.finish(); }

    void golden_data()
    {
        GoldenRoads::addRows({QStringLiteral("Staff"), QStringLiteral("Attendance"), QStringLiteral("Salary")});
    }
    void golden()
    {
        // The staff book has no re-download road.
        QFETCH(QString, road);
        // runRoad takes every road but "A" for the feed, so a "C" row would run as a feed case and
        // could pass unnoticed. This stops it.
        QVERIFY(road != QLatin1String("C"));
        GoldenRoads::run(&tst_IntakeStaff::runRoad);
    }
    void guardsClearedOnEveryEnd_data();
    void guardsClearedOnEveryEnd();

private:
    // The arguments are taken by value because a coroutine keeps its own copies in its frame;
    // references could dangle once it is suspended. It is static so that its plain address can be
    // handed to GoldenRoads::run.
    static QCoro::Task<> runRoad(QString table, QString road, QJsonArray records)
    {
        const bool live = road == QLatin1String("A");
        // As the guard functions leave the guards.
        ParentClass::staffGuard = ParentClass::attendanceGuard = live;
        // Any table that is neither Staff nor Attendance ends in the salary branches, so a new
        // table needs its own branch before them.
        if (table == QLatin1String("Staff") && live)
            co_await ParentClass::socketStaffDataMain(records);
        else if (table == QLatin1String("Staff"))
            co_await AllData::socketStaffDataMain(records);
        else if (table == QLatin1String("Attendance") && live)
            co_await ParentClass::socketAttendanceData(records);
        else if (table == QLatin1String("Attendance"))
            co_await AllData::socketAttendanceData(records);
        else if (live)
            co_await ParentClass::socketSalaryData(records);
        else
            co_await AllData::socketSalaryData(records);
    }

    IntakeFixture m_fixture;
};

// Five ways a batch can end, each for staff and for attendance, ten rows in all.
void tst_IntakeStaff::guardsClearedOnEveryEnd_data()
{
    QTest::addColumn<bool>("staff");
    // QJsonValue lets "data" be a list or a lone object. Qt Test wants the streamed type to match
    // the column exactly, hence the explicit wrapping in each row.
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<bool>("locked");

    const QJsonObject member{{"id", 51}, {"device_id", "dev-99"}, {"business_id", 11},
                             {"offline_id", "s1"}, {"name", "Ali"}};
    // staff_id 52 is the server id of the stored member Sara, not her local id.
    const QJsonObject mark{{"id", 61}, {"device_id", "dev-99"}, {"staff_id", 52},
                           {"offline_id", "a1"}, {"is_present", "1"}};
    for (const bool staff : {true, false}) {
        const char *kind = staff ? "staff" : "attendance";
        const QJsonObject good = staff ? member : mark;
        QTest::addRow("%s: empty batch", kind) << staff << QJsonValue(QJsonArray()) << false;
        // Here "data" is the record itself instead of a list of records.
        QTest::addRow("%s: no data list", kind) << staff << QJsonValue(good) << false;
        // Neither entry is usable: one is a text instead of an object, the other has a list as its
        // id.
        QTest::addRow("%s: every record broken", kind)
            << staff << QJsonValue(QJsonArray{QStringLiteral("x"), QJsonObject{{"id", QJsonArray{}}}})
            << false;
        QTest::addRow("%s: merged", kind) << staff << QJsonValue(QJsonArray{good}) << false;
        // The same good batch as the merged row; only the lock differs.
        QTest::addRow("%s: database locked", kind) << staff << QJsonValue(QJsonArray{good}) << true;
    }
}

// A guard left set by one event could hold up the following ones, so the test looks at the flags
// and then sends a second event that must be stored.
void tst_IntakeStaff::guardsClearedOnEveryEnd()
{
    QFETCH(bool, staff);
    QFETCH(QJsonValue, data);
    QFETCH(bool, locked);

    // Must be the first business in the fresh database: the member below refers to it by local id
    // 1.
    IntakeFixture::insert(QStringLiteral("Business"),
                          {{"name", "Shop"}, {"fb_id", "B1"}, {"serverId", 11}});
    // The member the attendance marks hang under (server id 52).
    IntakeFixture::insert(QStringLiteral("Staff"),
                          {{"bId", 1}, {"name", "Sara"}, {"fbId", "B1/StaffBook/s2"}, {"serverId", 52},
                           {"entryDate", ""}, {"joiningDate", ""}, {"created_at", ""}, {"updated_at", ""}});
    const auto guardFunction = staff ? &ParentClass::socketStaffData : &ParentClass::socketStaffAttData;
    QVERIFY(GoldenRoads::runGuarded(guardFunction, QJsonObject{{"data", data}}, locked));
    // Both guards are checked for either kind, so one left set by the other's function shows up
    // too.
    QVERIFY(!ParentClass::staffGuard);
    QVERIFY(!ParentClass::attendanceGuard);
    // Ids 53 and 63 occur in no first batch, so the single row counted below can only come from
    // this second event.
    const QJsonObject next = staff ? QJsonObject{{"id", 53}, {"device_id", "dev-99"}, {"business_id", 11},
                                                 {"offline_id", "s3"}, {"name", "Omar"}}
                                   : QJsonObject{{"id", 63}, {"device_id", "dev-99"}, {"staff_id", 52},
                                                 {"offline_id", "a3"}};
    QVERIFY(GoldenRoads::runGuarded(guardFunction, QJsonObject{{"data", QJsonArray{next}}}, false));
    QCOMPARE(GoldenRoads::rowsWithServerId(staff ? QStringLiteral("Staff") : QStringLiteral("Attendance"),
                                           next.value("id")),
             1);
}

QTEST_GUILESS_MAIN(tst_IntakeStaff)
#include "tst_intakestaff.moc"
