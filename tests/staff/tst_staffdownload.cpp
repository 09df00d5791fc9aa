// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <bookdownloadfixture.h>
#include <staffdownload.h>
#include <staffhomeservice.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <s.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// The three paths end in a slash because pagesAsked() cuts them off the front of a request's path
// and takes the rest as the parent id.
const QString kStaffPath = QStringLiteral("/v2/staff/getStaffPaginatedByBusinessId/");
const QString kAttendancePath = QStringLiteral("/v2/attendance/getAttendancePaginatedByStaffId/");
const QString kSalaryPath = QStringLiteral("/v2/salary/getSalaryPaginatedByStaffId/");
const QString kTime = QStringLiteral("2024-01-01 09:00:00");
const QString kBusinessPath = QStringLiteral("b-Noor");
// Saved as this device's id in init() and given to member 602, so one record looks as if it had
// been made here.
const QString kDeviceId = QStringLiteral("desk-1");

// Builds one staff record as the service sends it. The offline id carries the server id at its
// end, so 603 gets 17000000000000603, which is the text pagesPerKind() looks for when a key falls
// back to the offline id.
QJsonObject member(int serverId, const QString &name, const QJsonValue &fbKey,
                   const QString &business = QStringLiteral("11"), const QString &device = QStringLiteral("phone-1"))
{
    return {{"id", serverId},
            {"offline_id", QStringLiteral("17000000000000%1").arg(serverId)},
            {"fb_key", fbKey},
            {"business_id", business},
            {"name", name},
            {"phone", "923001234567"},
            {"joining_date", "2024-01-01"},
            {"type", "Monthly"},
            {"salary", "30000"},
            {"working_hour", "8"},
            {"account_id", "3520212345671"},
            {"created_at", kTime},
            {"updated_at", kTime},
            {"is_deleted", "0"},
            {"device_id", device}};
}

// A call without fbKey passes an empty string, which is replaced by a key made from the server id,
// so 801 gets "m801". A JSON null is not a string and goes through unchanged, which is how mark
// 805 ends up with no key.
QJsonObject mark(int serverId, int staff, const QString &day, const QJsonValue &fbKey = QString())
{
    return {{"id", serverId},
            {"offline_id", QStringLiteral("18000000000000%1").arg(serverId)},
            {"fb_key", fbKey.isString() && fbKey.toString().isEmpty() ? QJsonValue(QStringLiteral("m%1").arg(serverId)) : fbKey},
            {"staff_id", staff},
            {"entry_date", day},
            {"is_present", "1"},
            {"is_absent", "0"},
            {"is_paid", "0"},
            {"working_hour", "8"},
            {"today_salary", "1000"},
            {"total_salary", "1000"},
            {"created_at", kTime},
            {"updated_at", kTime},
            {"is_deleted", "0"},
            {"device_id", "phone-1"}};
}

// Builds one salary record. Its key comes from the server id, so payment 901 has the key "p901"
// and is expected under that key in the stored fbId.
QJsonObject payment(int serverId, int staff, const QString &amount)
{
    return {{"id", serverId},
            {"offline_id", QStringLiteral("19000000000000%1").arg(serverId)},
            {"fb_key", QStringLiteral("p%1").arg(serverId)},
            {"staff_id", staff},
            {"amount", amount},
            {"payment_date", "2024-01-31"},
            {"details", "January"},
            {"is_advance", "0"},
            {"is_deleted", "0"},
            {"device_id", "phone-1"}};
}

// Four members on two pages: one of a business not on this device, one made
// on this very device, one whose key is the text "null".
QJsonArray staffRecords()
{
    return {member(601, "Usman", "s601"), member(602, "Ali", "s602", "11", kDeviceId),
            member(699, "Stranger", "s699", "99"), member(603, "Bilal", "null")};
}

QJsonObject attendanceRecords()
{
    // Filed under the member's server id. Member 601 has four marks and so needs a second page
    // with 803 and 804. As 804 names the unknown member 999, a full run stores 801, 802, 803 and
    // 805, which makes four.
    return {{"601", QJsonArray{mark(801, 601, "2024-01-02"), mark(802, 601, "2024-01-03"),
                               mark(803, 601, "2024-01-04"),
                               // of a member this device does not have
                               mark(804, 999, "2024-01-04")}},
            {"602", QJsonArray{mark(805, 602, "2024-01-02", QJsonValue())}}};
}

QJsonObject salaryRecords()
{
    // One payment for 601 and two for 602, which fit on one page per member. Member 603 has no
    // entry, yet is still asked for.
    return {{"601", QJsonArray{payment(901, 601, "30000")}},
            {"602", QJsonArray{payment(902, 602, "5000"), payment(903, 602, "25000")}}};
}

QJsonObject pageAnswer(const QString &list, const QString &parent, const QString &page, int code,
                       int times = 1)
{
    return {{"pageAnswers",
             QJsonObject{{list, QJsonObject{{parent, QJsonObject{{page, QJsonObject{{"code", code},
                                                                                     {"times", times}}}}}}}}}};
}

// The table name is put into the text because SQL cannot bind a name as a parameter. If no row
// comes back, the empty map reads as 0.
int count(const QString &table)
{
    return SqlExec::maps(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table))
        .value(0).value(QStringLiteral("n")).toInt();
}

// Reads one value as text, so the query has to name its column v. Counts come back as text too,
// which is why they are compared with "0" or "1".
QString text(const QString &sql, const QVariantList &values = {})
{
    return SqlExec::maps(sql, values).value(0).value(QStringLiteral("v")).toString();
}

} // namespace

class tst_StaffDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pagesPerKind();
    void answers_data();
    void answers();
    void aPageNotStoredStopsTheDownload_data();
    void aPageNotStoredStopsTheDownload();
    void renewalOnAttendanceCarriesTheNewToken();
    void secondStartWaitsForTheFirst();
    void stopsWithItsService();
    void noServerIdAsksNothing();
    void homeShowsTheBoardAfterTheDownload();
    void homeClearsItsSpinnerAfterAFailedRenewal();

private:
    void seed(const QJsonObject &extra = {});
    bool download(StaffDownload *download);
    // Reads the stored flag rather than the state of the download object, so it tells what the
    // next opening of the section would find.
    bool staffDone() const { return SQLHelper::getDataDownloadStatus(QStringLiteral("staffDone"), m_business); }
    // Pages asked per parent: "601:" is the first page of member 601, "601:2" its second.
    QStringList pagesAsked(const QString &path);

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    // Parent and owner of m_download. Resetting it deletes the download too, even in the middle of
    // a run.
    std::unique_ptr<QObject> m_service;
    // Borrowed from m_service, so it has to be set again whenever that object is replaced.
    StaffDownload *m_download = nullptr;
    // Id under which the download flag is read and runsFor() is asked. The service knows the same
    // business by its server id, 11.
    QString m_business;
    // Counts requests for the error sheet, from the download's callback or, in
    // homeShowsTheBoardAfterTheDownload(), from the home service's signal.
    int m_errorSheets = 0;
};

// English is loaded because one row of answers_data() compares the wording of a toast.
void tst_StaffDownload::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_StaffDownload::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

// Prepares a signed-in account and a download that has not started. Seeding is left to the tests,
// since the faults they want are part of the seed.
void tst_StaffDownload::init()
{
    BookDownloadFixture::signIn(m_env, m_standIn, m_presenter);
    // A failed check inside signIn() returns from that helper alone, so the failure has to be
    // looked up here to stop the setup as well.
    if (QTest::currentTestFailed())
        return;
    AppSharedPref::saveInfo(QStringLiteral("deviceId"), kDeviceId);
    m_errorSheets = 0;
    m_business = BookDownloadFixture::storeBusiness(kBusinessPath, kTime);
    // Counting starts before a download exists, so flagWrites() covers whatever the test causes.
    // The tests expect one write for a completed download and none for a failed one.
    BookDownloadFixture::countFlagWrites(QStringLiteral("staffDone"));
    // A flag left over from before would make the later checks of staffDone() pass for the wrong
    // reason.
    QVERIFY(!staffDone());
    m_service = std::make_unique<QObject>();
    m_download = new StaffDownload(m_service.get());
    m_download->showErrorSheet = [this] { ++m_errorSheets; };
}

// Deleting the service deletes the download, after which the plain pointer would dangle and is
// cleared. The presenter and the connectivity override are static state, so they are put back for
// the next test.
void tst_StaffDownload::cleanup()
{
    m_service.reset();
    m_download = nullptr;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_StaffDownload::seed(const QJsonObject &extra)
{
    QVERIFY(BookDownloadFixture::seedAccount(m_standIn,
                                             {{"staff", QJsonObject{{"11", staffRecords()}}},
                                              {"attendance", attendanceRecords()},
                                              {"salary", salaryRecords()}},
                                             extra));
}

// Starts the download and waits for its changed signal until loading is false. A true result means
// that it stopped, not that it succeeded; success shows in staffDone() and in the finished signal.
bool tst_StaffDownload::download(StaffDownload *download)
{
    download->start();
    return Settle::on(download, &StaffDownload::changed, [download] { return !download->loading; });
}

QStringList tst_StaffDownload::pagesAsked(const QString &path)
{
    QStringList pages;
    // Joins what follows the path prefix with the page from the query, in the order of arrival. A
    // request for member 601 with page=2 gives "601:2", and one without a page gives "601:".
    for (const QJsonValue &request : m_standIn.requests(path))
        pages << request[QStringLiteral("path")].toString().mid(path.size()) + QLatin1Char(':')
                     + request[QStringLiteral("query")][QStringLiteral("page")].toString();
    return pages;
}

// The run without faults: it checks which pages are asked, what is stored and under which keys,
// and then that a repeated download is smaller than the first.
void tst_StaffDownload::pagesPerKind()
{
    seed();
    QSignalSpy finished(m_download, &StaffDownload::finished);
    QVERIFY(download(m_download));

    // Four records make two pages. Page 2 is still read to its end although it starts with the
    // member that is left out.
    QCOMPARE(pagesAsked(kStaffPath), (QStringList{"11:", "11:2"}));
    // Only the members stored here, in page order; 603 has nothing there.
    QCOMPARE(pagesAsked(kAttendancePath), (QStringList{"601:", "601:2", "602:", "603:"}));
    // Payments are asked for after the same three members as the marks, and each answer fits on
    // one page.
    QCOMPARE(pagesAsked(kSalaryPath), (QStringList{"601:", "602:", "603:"}));
    // Three of the four records count, because 699 belongs to business 99.
    QCOMPARE(m_download->downloadedStaff.size(), 3);

    QCOMPARE(count(QStringLiteral("Staff")), 3);
    // Five marks are sent and four are kept, since 804 belongs to a member that is not here.
    QCOMPARE(count(QStringLiteral("Attendance")), 4);
    QCOMPARE(count(QStringLiteral("Salary")), 3);
    // This device's own member is stored, with its marks.
    QCOMPARE(text(QStringLiteral("SELECT name AS v FROM Staff WHERE serverId = '602'")), QStringLiteral("Ali"));
    // Attendance points at the local row id of its member, not at the server id, so the join shows
    // that mark 805 was tied to the row stored for 602.
    QCOMPARE(text(QStringLiteral("SELECT COUNT(*) AS v FROM Attendance a JOIN Staff s ON s.id = a.staffId "
                                 "WHERE s.serverId = '602'")),
             QStringLiteral("1"));
    // A key "null", or none, gives way to the offline id.
    QCOMPARE(text(QStringLiteral("SELECT fbId AS v FROM Staff WHERE serverId = '603'")),
             kBusinessPath + QStringLiteral("/StaffBook/17000000000000603"));
    // The path is built from the member's own key, s602, followed by the mark's offline id,
    // because 805 was sent with a null key.
    QCOMPARE(text(QStringLiteral("SELECT fbId AS v FROM Attendance WHERE serverId = '805'")),
             kBusinessPath + QStringLiteral("/StaffBook/s602/Attendance/18000000000000805"));
    QCOMPARE(text(QStringLiteral("SELECT fbId AS v FROM Salary WHERE serverId = '901'")),
             kBusinessPath + QStringLiteral("/StaffBook/s601/Salary/p901"));
    // The member of another business and the mark of an unknown member are left out.
    QCOMPARE(text(QStringLiteral("SELECT COUNT(*) AS v FROM Staff WHERE serverId = '699'")), QStringLiteral("0"));
    QCOMPARE(text(QStringLiteral("SELECT COUNT(*) AS v FROM Attendance WHERE serverId = '804'")), QStringLiteral("0"));

    QVERIFY(staffDone());
    // The flag is written once for the whole download and not once per page or kind.
    QCOMPARE(BookDownloadFixture::flagWrites(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_errorSheets, 0);
    QVERIFY(m_presenter.messages.isEmpty());
    QVERIFY(m_standIn.logRecords().isEmpty());

    // A second run fetches marks and payments only of members that changed.
    SqlExec::change(QStringLiteral("UPDATE Business SET staffDone = 0"), {});
    // The changed name makes the stored row differ from the service's record, so 601 counts as
    // changed while 602 and 603 do not.
    SqlExec::change(QStringLiteral("UPDATE Staff SET name = 'Renamed' WHERE serverId = '601'"), {});
    // Without this the pages of the first run would still be in the list and be compared again.
    m_standIn.control("POST", QStringLiteral("/requests/clear"));
    QVERIFY(download(m_download));
    QCOMPARE(pagesAsked(kAttendancePath), (QStringList{"601:", "601:2"}));
    // Marks of 601 that were fetched twice replace their earlier rows, so the count stays at four.
    QCOMPARE(count(QStringLiteral("Attendance")), 4);
    // The service's name wins over the local edit.
    QCOMPARE(text(QStringLiteral("SELECT name AS v FROM Staff WHERE serverId = '601'")), QStringLiteral("Usman"));
}

// Each row gives one fault and what is left after it: the pages asked per kind, the rows stored,
// and whether the run counts as done, is reported to the log, shows the sheet or shows a toast.
void tst_StaffDownload::answers_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("refuseRenewal");
    QTest::addColumn<QStringList>("staffPages");
    QTest::addColumn<QStringList>("attendancePages");
    QTest::addColumn<QStringList>("salaryPages");
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("payments");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<QStringList>("toasts");

    // The requests of a run without faults. Rows whose fault comes later, or does not stop the
    // run, reuse these lists.
    const QStringList allStaff{"11:", "11:2"};
    const QStringList allMarks{"601:", "601:2", "602:", "603:"};
    const QStringList allPayments{"601:", "602:", "603:"};
    const QStringList none;

    // A 404 means that there is nothing to fetch, so the run succeeds and the flag is set with
    // empty tables.
    QTest::newRow("404 on the first staff page: done, nothing stored")
        << pageAnswer("staff", "11", "1", 404) << false << QStringList{"11:"} << none << none
        << 0 << 0 << 0 << true << false << 0 << none;
    // The lost page held 803 and 804. What remains is 801, 802 and 805, and the run goes on with
    // 602 and still ends as done.
    QTest::newRow("404 on a member's second marks page ends that member")
        << pageAnswer("attendance", "601", "2", 404) << false << allStaff << allMarks << allPayments
        << 3 << 3 << 3 << true << false << 0 << none;
    // The first staff page appears twice: once refused, and once more with the renewed token.
    QTest::newRow("401 on the first staff page renews and starts again")
        << pageAnswer("staff", "11", "1", 401) << false << QStringList{"11:", "11:", "11:2"} << allMarks
        << allPayments << 3 << 4 << 3 << true << false << 0 << none;
    // No second request follows when the renewal itself is refused, and unlike a 500 this is not
    // reported to the log.
    QTest::newRow("a refused renewal ends with the sheet")
        << pageAnswer("staff", "11", "1", 401) << true << QStringList{"11:"} << none << none
        << 0 << 0 << 0 << false << false << 1 << none;
    // Page 1 is already stored when page 2 fails, so 601 and 602 stay. Marks are not asked for,
    // because they begin after the last staff page.
    QTest::newRow("500 on staff page 2: sheet, reported")
        << pageAnswer("staff", "11", "2", 500) << false << allStaff << none << none
        << 2 << 0 << 0 << false << true << 1 << none;
    // Member 601 is complete with three marks when 602 fails. Neither 603 nor the payments are
    // asked for after that.
    QTest::newRow("500 on a first marks page: sheet, reported")
        << pageAnswer("attendance", "602", "1", 500) << false << allStaff
        << QStringList{"601:", "601:2", "602:"} << none << 3 << 3 << 0 << false << true << 1 << none;
    // The one failing answer here that shows no sheet. It is still logged, and the flag stays
    // unset. Payment 901 of member 601 was stored before the failure.
    QTest::newRow("500 on a first salary page: reported")
        << pageAnswer("salary", "602", "1", 500) << false << allStaff << allMarks
        << QStringList{"601:", "602:"} << 3 << 4 << 1 << false << true << 0 << none;
    // The service's next link names a foreign host. The expected values are those of a run without
    // faults, since the pages are still fetched from the app's own base.
    QTest::newRow("a next link to another host stays on the base")
        << QJsonObject{{"nextPageHost", "http://other.example:1"}} << false << allStaff << allMarks
        << allPayments << 3 << 4 << 3 << true << false << 0 << none;
    // Page 2 names itself as the next page, which would go on for ever. The run ends there without
    // storing that page, so 603 is missing and two members remain.
    QTest::newRow("a staff page linking to itself: sheet and toast")
        << QJsonObject{{"pageLinks", QJsonObject{{"2", 2}}}} << false << allStaff << none << none
        << 2 << 0 << 0 << false << false << 1 << QStringList{"Something went wrong!"};
}

void tst_StaffDownload::answers()
{
    QFETCH(QJsonObject, extra);
    QFETCH(bool, refuseRenewal);
    QFETCH(QStringList, staffPages);
    QFETCH(QStringList, attendancePages);
    QFETCH(QStringList, salaryPages);
    QFETCH(int, members);
    QFETCH(int, marks);
    QFETCH(int, payments);
    QFETCH(bool, done);
    QFETCH(bool, logged);
    QFETCH(int, sheets);
    QFETCH(QStringList, toasts);
    seed(extra);
    if (refuseRenewal)
        QVERIFY(m_standIn.refuseTokenRenewal());
    QSignalSpy finished(m_download, &StaffDownload::finished);
    QSignalSpy ended(m_download, &StaffDownload::ended);

    QVERIFY(download(m_download));
    // The report to the log is a request of its own and may arrive after loading has turned false,
    // so it is awaited before the records are checked.
    if (logged)
        QVERIFY(Settle::afterRequests(m_standIn, QStringLiteral("/logs/api-logs"), 1));
    // Waits until nothing is under way, so that a request too many would be in the lists compared
    // below.
    QVERIFY(Settle::networkIdle());

    for (const QString &path : {kStaffPath, kAttendancePath, kSalaryPath})
        for (const QJsonValue &request : m_standIn.requests(path))
            QVERIFY2(!request[QStringLiteral("headers")][QStringLiteral("host")].toString().contains(
                         QStringLiteral("other.example")),
                     "a page went to the host the service named");
    QCOMPARE(pagesAsked(kStaffPath), staffPages);
    QCOMPARE(pagesAsked(kAttendancePath), attendancePages);
    QCOMPARE(pagesAsked(kSalaryPath), salaryPages);
    QCOMPARE(count(QStringLiteral("Staff")), members);
    QCOMPARE(count(QStringLiteral("Attendance")), marks);
    QCOMPARE(count(QStringLiteral("Salary")), payments);
    QCOMPARE(staffDone(), done);
    // A failed run must not touch the flag at all, not even to write it as unset.
    QCOMPARE(BookDownloadFixture::flagWrites(), done ? 1 : 0);
    QCOMPARE(finished.size(), done ? 1 : 0);
    // ended comes once for success and failure alike and carries the outcome, while finished comes
    // for success alone.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toBool(), done);
    QCOMPARE(m_errorSheets, sheets);
    QCOMPARE(m_presenter.messages, toasts);
    QVERIFY(!m_download->loading);
    // The business has to be released after a failure too, or a later download of it would wait
    // for one that has already ended.
    QVERIFY(!StaffDownload::runsFor(m_business));
    QCOMPARE(m_standIn.logRecords().isEmpty(), !logged);
}

// Names the table whose inserts are refused and what was asked for and stored up to that point.
// The further back the table is in the order staff, marks, payments, the more of the run is
// complete.
void tst_StaffDownload::aPageNotStoredStopsTheDownload_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("staffPages");
    QTest::addColumn<QStringList>("attendancePages");
    QTest::addColumn<QStringList>("salaryPages");
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("marks");

    QTest::newRow("the first staff page") << QStringLiteral("Staff") << QStringList{"11:"}
                                          << QStringList() << QStringList() << 0 << 0;
    QTest::newRow("a member's first marks page")
        << QStringLiteral("Attendance") << QStringList{"11:", "11:2"} << QStringList{"601:"}
        << QStringList() << 3 << 0;
    // Everything before the payments is stored in full, three members and four marks, and 602 is
    // not asked for its payments.
    QTest::newRow("a member's first salary page")
        << QStringLiteral("Salary") << QStringList{"11:", "11:2"}
        << QStringList{"601:", "601:2", "602:", "603:"} << QStringList{"601:"} << 3 << 4;
}

void tst_StaffDownload::aPageNotStoredStopsTheDownload()
{
    QFETCH(QString, table);
    QFETCH(QStringList, staffPages);
    QFETCH(QStringList, attendancePages);
    QFETCH(QStringList, salaryPages);
    QFETCH(int, members);
    QFETCH(int, marks);
    // The service answers without faults in this test, so the failure comes from the database
    // alone.
    seed();
    // A row of one kind takes the page's transaction down with it, so that
    // page's commit fails.
    QVERIFY(SqlExec::run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                        "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END")
                             .arg(table)));
    QSignalSpy ended(m_download, &StaffDownload::ended);

    QVERIFY(download(m_download));
    QVERIFY(Settle::networkIdle());

    // Nothing is asked after the page that was lost.
    QCOMPARE(pagesAsked(kStaffPath), staffPages);
    QCOMPARE(pagesAsked(kAttendancePath), attendancePages);
    QCOMPARE(pagesAsked(kSalaryPath), salaryPages);
    QCOMPARE(count(QStringLiteral("Staff")), members);
    QCOMPARE(count(QStringLiteral("Attendance")), marks);
    // Holds for the three rows: the run either stops before the payments or fails on their first
    // page.
    QCOMPARE(count(QStringLiteral("Salary")), 0);
    // The next opening downloads again.
    QVERIFY(!staffDone());
    QCOMPARE(BookDownloadFixture::flagWrites(), 0);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toBool(), false);
    QCOMPARE(m_errorSheets, 1);
    QVERIFY(!m_download->loading);
    QVERIFY(!StaffDownload::runsFor(m_business));
}

// A token that runs out in the middle of the marks costs one repeated page, not a restart of the
// download.
void tst_StaffDownload::renewalOnAttendanceCarriesTheNewToken()
{
    seed(pageAnswer(QStringLiteral("attendance"), QStringLiteral("601"), QStringLiteral("2"), 401));
    QVERIFY(download(m_download));
    QCOMPARE(pagesAsked(kAttendancePath), (QStringList{"601:", "601:2", "601:2", "602:", "603:"}));
    // Entries 1 and 2 are the two requests for page 2 of member 601, the refused one and its
    // repeat.
    const QJsonArray marks = m_standIn.requests(kAttendancePath);
    // Read after the download, so this is the token that the renewal stored.
    const QString renewed = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    QVERIFY(!renewed.isEmpty() && renewed != QStringLiteral("tok"));
    QCOMPARE(marks.at(1)[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer tok"));
    QCOMPARE(marks.at(2)[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer ") + renewed);
    QCOMPARE(count(QStringLiteral("Attendance")), 4);
    QVERIFY(staffDone());
    QCOMPARE(m_errorSheets, 0);
}

// Two downloads of one business must not both fetch it. The second joins the first, sends no
// request of its own, and still reports its own end.
void tst_StaffDownload::secondStartWaitsForTheFirst()
{
    seed();
    QObject otherService;
    auto *second = new StaffDownload(&otherService);
    QSignalSpy firstFinished(m_download, &StaffDownload::finished);
    QSignalSpy secondFinished(second, &StaffDownload::finished);
    m_download->start();
    m_download->start(); // a second start of the same download does nothing more
    second->start();
    // The waiting download shows as loading as well, so its section has a spinner while the first
    // one works.
    QVERIFY(second->loading);
    // Woken by the second download's signal, but the condition looks at both, because the checks
    // below read the results of both.
    QVERIFY(Settle::on(second, &StaffDownload::changed,
                       [this, second] { return !second->loading && !m_download->loading; }));
    QCOMPARE(pagesAsked(kStaffPath), (QStringList{"11:", "11:2"}));
    QCOMPARE(count(QStringLiteral("Staff")), 3);
    QCOMPARE(BookDownloadFixture::flagWrites(), 1);
    QCOMPARE(firstFinished.size(), 1);
    QCOMPARE(secondFinished.size(), 1);
}

// Closing the section deletes the download with a request still open. Nothing may be stored from
// the late answer, and the business must be free for a new start.
void tst_StaffDownload::stopsWithItsService()
{
    seed();
    m_download->start();
    QVERIFY(StaffDownload::runsFor(m_business));
    m_service.reset(); // the section went while the first page was asked for
    // Checked at once, without letting events run, so the release has to happen while the download
    // is being deleted.
    QVERIFY(!StaffDownload::runsFor(m_business));
    QVERIFY(Settle::networkIdle());
    QCOMPARE(count(QStringLiteral("Staff")), 0);
    QVERIFY(pagesAsked(kStaffPath).size() <= 1);
    QVERIFY(!staffDone());
    // A new opening starts again from the first staff page.
    m_service = std::make_unique<QObject>();
    m_download = new StaffDownload(m_service.get());
    m_download->showErrorSheet = [this] { ++m_errorSheets; };
    m_standIn.control("POST", QStringLiteral("/requests/clear"));
    QVERIFY(download(m_download));
    QCOMPARE(pagesAsked(kStaffPath), (QStringList{"11:", "11:2"}));
    QVERIFY(staffDone());
}

// A business not yet on the service has nothing to fetch; asking with an
// empty id would end in a 404 and mark it downloaded for good.
void tst_StaffDownload::noServerIdAsksNothing()
{
    seed();
    // The number of changed rows is checked so that the test cannot pass with the server id still
    // in place.
    QVERIFY(SqlExec::change(QStringLiteral("UPDATE Business SET serverId = NULL"), {}) >= 1);
    QSignalSpy ended(m_download, &StaffDownload::ended);
    QVERIFY(download(m_download));
    QVERIFY(pagesAsked(kStaffPath).isEmpty());
    // The flag stays unset, so a later opening can download once the business has its server id.
    QVERIFY(!staffDone());
    QCOMPARE(ended.size(), 1);
    QVERIFY(!m_download->loading);
}

// Goes through the home service, which starts a download of its own on opening and fills the board
// from the stored rows afterwards.
void tst_StaffDownload::homeShowsTheBoardAfterTheDownload()
{
    seed();
    StaffHomeService home;
    connect(&home, &StaffHomeService::networkSheetRequested, this,
            [this](QObject *, std::optional<QString>) { ++m_errorSheets; });
    bool sawSpinner = false;
    // Remembers that loading was true at some point, since it is false again by the time the test
    // can look.
    connect(&home, &StaffHomeService::changed, this, [&] { sawSpinner = sawSpinner || home.loading; });
    home.onCreate(); // not awaited
    // Both conditions are needed: loading alone could be false before the download has begun, and
    // the flag alone could be set before the board is filled.
    QVERIFY(Settle::on(&home, &StaffHomeService::changed, [&] { return staffDone() && !home.loading; }));
    QVERIFY(sawSpinner);
    QCOMPARE(home.allStaff.size(), 3);
    QCOMPARE(home.staffList.size(), 3);
    QCOMPARE(BookDownloadFixture::flagWrites(), 1);
    QCOMPARE(m_errorSheets, 0);
}

// The staff pages succeed and the first marks page is refused, so the run fails when three members
// are already stored.
void tst_StaffDownload::homeClearsItsSpinnerAfterAFailedRenewal()
{
    seed(pageAnswer(QStringLiteral("attendance"), QStringLiteral("601"), QStringLiteral("1"), 401));
    QVERIFY(m_standIn.refuseTokenRenewal());
    // Declared before home, so the list that the lambda refers to outlives the object that emits
    // the signal.
    QStringList sheets;
    StaffHomeService home;
    connect(&home, &StaffHomeService::networkSheetRequested,
            [&sheets](QObject *, std::optional<QString> value) {
                // A request without a value is noted as "error", so the comparison below checks
                // both that there was one request and that it carried no value.
                sheets << value.value_or(QStringLiteral("error"));
            });
    home.onCreate(); // not awaited
    QVERIFY(Settle::on(&home, &StaffHomeService::changed, [&] { return !sheets.isEmpty() && !home.loading; }));
    QCOMPARE(sheets, QStringList{"error"});
    QVERIFY(!staffDone());
    // The board stays empty although the members are in the table, because it is not filled after
    // a failed download.
    QVERIFY(home.allStaff.isEmpty());
}

// The test class is declared in this source file, so its moc file has to be included after it.
QTEST_MAIN(tst_StaffDownload)
#include "tst_staffdownload.moc"
