// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The staff book's uploads against the stand-in: the bodies of both chains,
// parents before children within one run, the guards, renewal, and the order
// of the manual steps' status refreshes and hand-ons.
#include "uploadfixture.h"

#include <backupservice.h>
#include <renewalsteps.h>
#include <settle.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <tuple>

namespace {

// Full request paths, used to fetch the recorded requests. behaveUpload() and uploadedRows() take
// the short table name instead, such as "staff".
const QString kStaffPath = QStringLiteral("/v1/staff/bulkCreateUpdateStaff");
const QString kAttendancePath = QStringLiteral("/v1/attendance/bulkCreateUpdateAttendance");
const QString kSalaryPath = QStringLiteral("/v1/salary/bulkCreateUpdateSalary");

// With the variable unset the path starts at "/tests", and the check for golden cases reports the
// directory it looked in.
QString goldenDir()
{
    return qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + QStringLiteral("/tests/upload/golden/");
}

// An unreadable file and broken JSON both give a null document, whose object and array are empty;
// the caller has to check for that.
QJsonDocument readDocument(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
}

// Runs the event loop until everything queued so far has run: a step that
// was going to hand on has done so by then.
void flushHandOns()
{
    // The quit goes through the same handOn() as the steps' own hand-ons and so queues up behind
    // them. The reference to the local loop holds because exec() returns only after the quit.
    QEventLoop loop;
    UploadFrame::handOn([&loop] { loop.quit(); });
    loop.exec();
}

const QVariantMap kTimes{{"created_at", "2024-03-01 10:00:00"}, {"updated_at", "2024-03-01 10:00:00"}};

// Adds the two fixed times to a row. They replace values the caller passed under the same names,
// so a test that needs other times cannot use this helper.
QVariantMap with(QVariantMap columns)
{
    for (auto it = kTimes.cbegin(); it != kTimes.cend(); ++it)
        columns.insert(it.key(), it.value());
    return columns;
}

// A null server id makes the business pending; any other value makes it already synced. Returns
// the local row id, which the child rows refer to.
qint64 addBusiness(const QVariant &serverId, const QString &offlineId)
{
    return UploadFixture::insert("Business", with({{"name", "Shop"}, {"offlineId", offlineId},
                                                   {"serverId", serverId},
                                                   {"isSynced", serverId.isNull() ? 0 : 1}}));
}

// Server id and synced flag are set apart from each other. The defaults give a pending member, 42
// with 1 gives one the service already knows, and a null id with 1 gives one that is not pending
// but still lacks a server id.
qint64 addStaff(qint64 business, const QString &offlineId, const QVariant &serverId = {}, int synced = 0)
{
    return UploadFixture::insert("Staff", with({{"bId", business}, {"offlineId", offlineId},
                                                {"serverId", serverId}, {"isSynced", synced},
                                                {"entryDate", "2024-03-01 10:00:00"},
                                                {"joiningDate", "2024-03-01"}, {"name", "Staff " + offlineId},
                                                {"time_period", "Monthly"}, {"salary", 15000},
                                                {"fbId", "Users/1/Staff/-N" + offlineId}}));
}

// Here staff and business are local row ids. The upload has to put the server ids in their place,
// which the chain tests check in the stored records.
qint64 addMark(qint64 business, qint64 staff, const QString &offlineId)
{
    return UploadFixture::insert("Attendance", with({{"bId", business}, {"staffId", staff},
                                                     {"offlineId", offlineId}, {"isSynced", 0},
                                                     {"entryDate", "2024-03-04"}, {"todaysalary", 500},
                                                     {"totalSalary", 500}, {"isPresent", 1},
                                                     {"late_fine", ""}}));
}

// Always pending, like a mark, and tied to its staff member by the local row id.
qint64 addPayment(qint64 business, qint64 staff, const QString &offlineId)
{
    return UploadFixture::insert("Salary", with({{"bId", business}, {"staffId", staff},
                                                 {"offlineId", offlineId}, {"isSynced", 0},
                                                 {"entryDate", "2024-03-31 17:00:00"},
                                                 {"paymentDate", "2024-03-31"}, {"amount", 1500}}));
}

// The offline ids of the objects one request carried.
QStringList offlineIdsOf(const QJsonObject &request)
{
    // The ids stay in the order in which they were sent, so a comparison with a list also checks
    // that order.
    QStringList ids;
    for (const QJsonValue &object : request.value("json").toArray())
        ids.append(object.toObject().value("offline_id").toString());
    return ids;
}

} // namespace

class tst_UploadStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fx.start());
        // A start raises both counters and an end lowers only m_live. m_starts never falls, so it
        // still shows a step that began and ended between two looks.
        connect(&UploadEvents::instance(), &UploadEvents::stepStarted, this, [this] { ++m_live, ++m_starts; });
        connect(&UploadEvents::instance(), &UploadEvents::stepEnded, this, [this] { --m_live; });
        // Clearing has to come first; afterwards it would remove the steps just installed.
        RenewalSteps::clear();
        FirebaseData::installRenewalSteps();
    }
    void init() { QVERIFY(m_fx.renew()); }
    void cleanup()
    {
        // The chains have to end before finish(), because they still use the fixture's service and
        // database. A failed check inside settleChains() returns only from there, so finish() runs
        // regardless.
        settleChains();
        m_fx.finish();
    }

    void bodiesAsTheServiceGetsThem_data();
    void bodiesAsTheServiceGetsThem();
    void offlineStaffGoesWithItsMarksAndPaymentsInOneRun_data();
    void offlineStaffGoesWithItsMarksAndPaymentsInOneRun();
    void childOfStaffWithoutServerIdWaits();
    void notMigratedSendsNoStaffBook_data();
    void notMigratedSendsNoStaffBook();
    void salaryRefusedTokenIsRenewedAndRunAgain_data();
    void salaryRefusedTokenIsRenewedAndRunAgain();
    void letterOfflineIdIsReplacedBeforeItIsSent_data();
    void letterOfflineIdIsReplacedBeforeItIsSent();
    void failedBatchStopsTheChain_data();
    void failedBatchStopsTheChain();
    void manualStepsRefreshAndHandOnInOrder_data();
    void manualStepsRefreshAndHandOnInOrder();

private:
    // Lets every chain a test started run to its end, so that none reaches
    // into the next test's database.
    void settleChains()
    {
        // The limit turns a chain that keeps starting steps into a failure instead of a hang.
        for (int round = 0; round < 100; ++round) {
            // Read before waiting. If a step starts and ends within this round, m_live is 0 again
            // but the count differs, and another round follows to catch what that step handed on.
            const int starts = m_starts;
            QVERIFY(Settle::networkIdle());
            flushHandOns();
            // Both conditions are needed: no step is open, and none was started while this round
            // waited.
            if (m_live == 0 && m_starts == starts)
                return;
        }
        QFAIL("an upload chain did not come to its end");
    }

    UploadFixture m_fx;
    int m_live = 0;
    int m_starts = 0;
};

void tst_UploadStaff::bodiesAsTheServiceGetsThem_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("casePath");
    QTest::addColumn<bool>("manual");
    // Every golden case runs once through each chain against the same expected body, so the
    // automatic and the manual builder cannot drift apart unnoticed.
    for (const QString table : {"staff", "attendance", "salary"}) {
        const QDir dir(goldenDir() + table);
        const QStringList cases = dir.entryList({"*.row.json"}, QDir::Files, QDir::Name);
        // Without this check a missing directory would only add no rows for its table, and the
        // test would pass on the other tables.
        QVERIFY2(!cases.isEmpty(), qPrintable("no golden cases in " + dir.path()));
        for (const QString &file : cases) {
            // Cuts the nine characters of ".row.json", as the test appends both that ending and
            // ".body.json" to the remaining path.
            const QString name = file.chopped(int(qstrlen(".row.json")));
            for (const bool manual : {false, true}) {
                QTest::addRow("%s/%s %s", qPrintable(table), qPrintable(name), manual ? "manual" : "auto")
                    << table << dir.filePath(name) << manual;
            }
        }
    }
}

void tst_UploadStaff::bodiesAsTheServiceGetsThem()
{
    QFETCH(QString, table);
    QFETCH(QString, casePath);
    QFETCH(bool, manual);
    const QJsonObject stored = readDocument(casePath + ".row.json").object();
    const QJsonArray expected = readDocument(casePath + ".body.json").array();
    QVERIFY(!stored.isEmpty() && !expected.isEmpty());
    const QJsonObject preferences = stored.value("preferences").toObject();
    // The preferences have to be in place before the step starts, since they belong to the input
    // of the case just like the rows.
    for (auto it = preferences.begin(); it != preferences.end(); ++it)
        AppSharedPref::savebollInfo(it.key(), it.value().toBool());
    for (const QJsonValue &entry : stored.value("rows").toArray()) {
        const QJsonObject row = entry.toObject();
        QVERIFY(UploadFixture::insert(row.value("table").toString(), row.value("columns").toObject().toVariantMap()) > 0);
    }

    const std::shared_ptr<BackupService> backup = BackupService::make();
    QString path;
    QString step;
    if (table == "staff") {
        path = kStaffPath;
        step = "sendStaff";
        // The false keeps the step from handing on, so just this table's request is made.
        manual ? backup->sendStaff(false) : FirebaseData::sendStaff(false);
    } else if (table == "attendance") {
        path = kAttendancePath;
        step = "attendanceAPI";
        manual ? backup->attendanceAPI(false) : FirebaseData::attendanceAPI(false);
    } else {
        path = kSalaryPath;
        step = "sendSalary";
        manual ? backup->sendSalary(false) : FirebaseData::sendSalary(false);
    }
    // Manual steps announce themselves under the same name with "backup " in front.
    QVERIFY(UploadFixture::waitForStep(manual ? "backup " + step : step));

    const QJsonArray requests = m_fx.service.requests(path);
    QCOMPARE(requests.size(), 1);
    const QJsonArray sent = requests.first().toObject().value("json").toArray();
    // Objects are compared by position, so the order of the rows matters. Equal sizes also keep
    // expected.at(i) in range.
    QCOMPARE(sent.size(), expected.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QJsonObject got = sent.at(i).toObject();
        const QJsonObject want = expected.at(i).toObject();
        // Key by key first, so that a wrong kind (text for a number) names its key.
        for (auto it = want.begin(); it != want.end(); ++it)
            QVERIFY2(got.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + QJsonDocument(QJsonArray{got.value(it.key())}).toJson(QJsonDocument::Compact)));
        // The loop above walks the wanted keys only; this line catches a key that was sent in
        // addition. QJsonObject returns its keys sorted, so their order in the golden file plays
        // no part.
        QCOMPARE(QStringList(got.keys()), QStringList(want.keys()));
    }
}

void tst_UploadStaff::offlineStaffGoesWithItsMarksAndPaymentsInOneRun_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("batching");
    QTest::addColumn<bool>("businessSynced");
    QTest::addColumn<int>("requestsPerTable");
    // Each table holds two rows. Without batching they share one request; with batching and a page
    // size of 1 they need two.
    QTest::newRow("staff step, one request a table") << "sendStaff" << false << true << 1;
    QTest::newRow("staff step, batches of one") << "sendStaff" << true << true << 2;
    // The business starts without a server id, so its own step has to obtain one before any staff
    // row can be sent.
    QTest::newRow("business step, new business") << "businessAPI" << false << false << 1;
}

void tst_UploadStaff::offlineStaffGoesWithItsMarksAndPaymentsInOneRun()
{
    QFETCH(QString, start);
    QFETCH(bool, batching);
    QFETCH(bool, businessSynced);
    QFETCH(int, requestsPerTable);
    AppSharedPref::savebollInfo("stopAutoBackup", batching);
    // Set for all the cases, but it takes effect only with batching on: the other two still expect
    // both rows in one request.
    Session::pageCount = 1;
    const qint64 business = addBusiness(businessSynced ? QVariant(900) : QVariant(), "1700000000001");
    QList<qint64> staff, marks, payments;
    // The ids contain digits only, so they are sent as they are. The digit before the suffix keeps
    // the three tables apart: staff 1 has 170000000011, its mark 170000000021.
    for (const QString n : {"1", "2"}) {
        staff.append(addStaff(business, "17000000001" + n));
        marks.append(addMark(business, staff.last(), "17000000002" + n));
        payments.append(addPayment(business, staff.last(), "17000000003" + n));
    }

    if (start == "businessAPI")
        FirebaseData::businessAPI(true);
    else
        FirebaseData::sendStaff(true);
    // The automatic chain reaches this step after salary, so by then all three tables have had
    // their turn.
    QVERIFY(UploadFixture::waitForStep("invoiceImagesAPI"));

    // Read after the run, because in the business case the id did not exist when the row was
    // inserted.
    const qint64 businessServerId = UploadFixture::row("Business", business).value("serverId").toLongLong();
    QVERIFY(businessServerId > 0);
    const auto storedStaff = m_fx.service.uploadedRows("staff");
    const auto storedMarks = m_fx.service.uploadedRows("attendance");
    const auto storedPayments = m_fx.service.uploadedRows("salary");
    QCOMPARE(storedStaff.size(), 2);
    QCOMPARE(storedMarks.size(), 2);
    QCOMPARE(storedPayments.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QVariantMap member = UploadFixture::row("Staff", staff[i]);
        const QJsonObject server = storedStaff.value(member.value("offlineId").toString());
        QCOMPARE(member.value("isSynced").toInt(), 1);
        QCOMPARE(member.value("serverId").toLongLong(), qint64(server.value("serverId").toDouble()));
        // The record must carry the server id of the business, not the local row id that the staff
        // row stores.
        QCOMPARE(qint64(server.value("record").toObject().value("business_id").toDouble()), businessServerId);
        // Each child went with its staff member's server id from this very run.
        for (const auto &[table, id, rows] : {std::tuple{"Attendance", marks[i], storedMarks},
                                              std::tuple{"Salary", payments[i], storedPayments}}) {
            const QVariantMap child = UploadFixture::row(table, id);
            const QJsonObject childServer = rows.value(child.value("offlineId").toString());
            QCOMPARE(child.value("isSynced").toInt(), 1);
            QCOMPARE(child.value("serverId").toLongLong(), qint64(childServer.value("serverId").toDouble()));
            QCOMPARE(qint64(childServer.value("record").toObject().value("staff_id").toDouble()),
                     member.value("serverId").toLongLong());
            // The service counts how often it stored a row. A batch sent twice would make this 2
            // even though the ids still matched.
            QCOMPARE(childServer.value("writes").toInt(), 1);
        }
    }
    QCOMPARE(m_fx.service.requests(kStaffPath).size(), requestsPerTable);
    QCOMPARE(m_fx.service.requests(kAttendancePath).size(), requestsPerTable);
    QCOMPARE(m_fx.service.requests(kSalaryPath).size(), requestsPerTable);
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
    QVERIFY(!Session::uploadRunning);
}

// Three staff members, of whom only one has a server id at the end of the run. Rows that lack a
// parent's server id must be held back without stopping the chain, so the known member's mark
// still goes while the other marks and the payment wait.
void tst_UploadStaff::childOfStaffWithoutServerIdWaits()
{
    const qint64 shop = addBusiness(900, "1700000000001");
    const qint64 newShop = addBusiness(QVariant(), "1700000000002");
    const qint64 known = addStaff(shop, "1700000000111", 42, 1);
    const qint64 leftOut = addStaff(shop, "1700000000112");      // its acknowledgement goes missing
    const qint64 ofNewShop = addStaff(newShop, "1700000000113"); // its business has no server id
    const qint64 knownMark = addMark(shop, known, "1700000000211");
    const qint64 leftOutMark = addMark(shop, leftOut, "1700000000212");
    const qint64 newShopMark = addMark(newShop, ofNewShop, "1700000000213");
    const qint64 leftOutPayment = addPayment(shop, leftOut, "1700000000312");
    // The service answers the staff request but leaves this offline id out, so the member stays
    // without a server id although it was sent.
    QVERIFY(m_fx.service.behaveUpload({{"path", "staff"}, {"omit", QJsonArray{"1700000000112"}}}));

    FirebaseData::sendStaff(true);
    QVERIFY(UploadFixture::waitForStep("invoiceImagesAPI"));

    const QJsonArray staffRequests = m_fx.service.requests(kStaffPath);
    QCOMPARE(staffRequests.size(), 1);
    // The known member is absent because it is already synced, the new shop's member because its
    // business has no server id.
    QCOMPARE(offlineIdsOf(staffRequests.first().toObject()), QStringList{"1700000000112"});
    const QJsonArray markRequests = m_fx.service.requests(kAttendancePath);
    QCOMPARE(markRequests.size(), 1);
    QCOMPARE(offlineIdsOf(markRequests.first().toObject()), QStringList{"1700000000211"});
    // Nothing of the salary table could go: no request at all.
    QVERIFY(m_fx.service.requests(kSalaryPath).isEmpty());
    QCOMPARE(UploadFixture::row("Attendance", knownMark).value("isSynced").toInt(), 1);
    // Rows that were held back or not acknowledged must look as they did when inserted. Once
    // marked as synced they would no longer be pending for a later run.
    for (const auto &[table, id] : {std::pair{"Staff", leftOut}, std::pair{"Staff", ofNewShop},
                                    std::pair{"Attendance", leftOutMark}, std::pair{"Attendance", newShopMark},
                                    std::pair{"Salary", leftOutPayment}}) {
        const QVariantMap row = UploadFixture::row(table, id);
        QVERIFY2(row.value("isSynced").toInt() == 0 && row.value("serverId").isNull(),
                 qPrintable(QString("%1 %2").arg(table).arg(id)));
    }
}

void tst_UploadStaff::notMigratedSendsNoStaffBook_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("staff book save") << "sendStaff";
    QTest::newRow("salary form") << "sendSalary";
}

void tst_UploadStaff::notMigratedSendsNoStaffBook()
{
    QFETCH(QString, call);
    // Set after init() has renewed the fixture and before the step starts.
    Session::isMigrated = false;
    const qint64 shop = addBusiness(900, "1700000000001");
    // With server ids for shop and member, the mark and the payment could be sent at once; only
    // the migration flag is left to hold them back.
    const qint64 member = addStaff(shop, "1700000000111", 42, 1);
    addStaff(shop, "1700000000112");
    addMark(shop, member, "1700000000211");
    addPayment(shop, member, "1700000000311");
    // The spies have to exist before the call, because the step starts and ends inside it.
    QSignalSpy started(&UploadEvents::instance(), &UploadEvents::stepStarted);
    QSignalSpy ended(&UploadEvents::instance(), &UploadEvents::stepEnded);

    if (call == "sendStaff")
        FirebaseData::sendStaff(true);
    else
        FirebaseData::sendSalary(false);
    // No event loop has run since the call, so an end counted here happened within it.
    QCOMPARE(ended.size(), 1); // it ends at once, before any request
    // Gives a queued hand-on the chance to run; without it the count of starts below would prove
    // nothing.
    flushHandOns();

    QCOMPARE(started.size(), 1); // the step itself: nothing handed on
    QVERIFY(m_fx.service.requests("/v1/staff").isEmpty());
    QVERIFY(m_fx.service.requests("/v1/attendance").isEmpty());
    QVERIFY(m_fx.service.requests("/v1/salary").isEmpty());
}

void tst_UploadStaff::salaryRefusedTokenIsRenewedAndRunAgain_data()
{
    QTest::addColumn<bool>("chain");
    QTest::newRow("in the chain") << true;
    QTest::newRow("salary form, no chain") << false;
}

void tst_UploadStaff::salaryRefusedTokenIsRenewedAndRunAgain()
{
    QFETCH(bool, chain);
    const qint64 shop = addBusiness(900, "1700000000001");
    const qint64 member = addStaff(shop, "1700000000111", 42, 1);
    const qint64 payment = addPayment(shop, member, "1700000000311");
    // The refusal applies to one request. The repeated one is answered normally, which is why two
    // posts but a single write are expected.
    QVERIFY(m_fx.service.behaveUpload({{"path", "salary"}, {"code", 401}}));
    // Kept to show afterwards that the session holds a different token.
    const QString refused = Session::loginToken;
    QSignalSpy started(&UploadEvents::instance(), &UploadEvents::stepStarted);

    FirebaseData::sendSalary(chain);
    // Waits for the second run of the step; the first one ends with the refused token.
    QVERIFY(UploadFixture::waitForStep("sendSalary", 2));
    // Lets a hand-on behind the second run show up in the spy before its steps are read.
    flushHandOns();

    QCOMPARE(m_fx.service.requests("/v1/auth/refreshToken").size(), 1);
    QVERIFY(Session::loginToken != refused);
    const QJsonArray posts = m_fx.service.requests(kSalaryPath);
    QCOMPARE(posts.size(), 2);
    // The repeated request must carry the renewed token; resending the old header would only be
    // refused again.
    QCOMPARE(posts.at(1).toObject().value("headers").toObject().value("authorization").toString(),
             "Bearer " + Session::loginToken);
    QCOMPARE(m_fx.service.uploadedRows("salary").value("1700000000311").value("writes").toInt(), 1);
    QCOMPARE(UploadFixture::row("Salary", payment).value("isSynced").toInt(), 1);
    QStringList steps;
    for (const QList<QVariant> &event : started)
        steps.append(event.value(0).toString());
    // The re-run keeps the chain flag: only the chained one goes on to the bill photos.
    QCOMPARE(steps.mid(0, 2), (QStringList{"sendSalary", "sendSalary"}));
    QCOMPARE(steps.contains("invoiceImagesAPI"), chain);
}

void tst_UploadStaff::letterOfflineIdIsReplacedBeforeItIsSent_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("staff") << "Staff";
    QTest::newRow("attendance") << "Attendance";
    QTest::newRow("salary") << "Salary";
}

void tst_UploadStaff::letterOfflineIdIsReplacedBeforeItIsSent()
{
    QFETCH(QString, table);
    const qint64 shop = addBusiness(900, "1700000000001");
    const bool ofStaff = table == "Staff";
    // For the staff case the member itself carries the letter id and is pending. For the other two
    // it is already known under 42, so the child with the letter id can be sent.
    const qint64 member = addStaff(shop, ofStaff ? "legacyK3y" : "1700000000111", ofStaff ? QVariant() : QVariant(42),
                                   ofStaff ? 0 : 1);
    const qint64 id = ofStaff ? member
                      : table == "Attendance" ? addMark(shop, member, "legacyK3y")
                                              : addPayment(shop, member, "legacyK3y");

    // One call serves all three cases, as the staff step hands on to attendance and that to
    // salary.
    FirebaseData::sendStaff(true);
    QVERIFY(UploadFixture::waitForStep("invoiceImagesAPI"));

    const QVariantMap row = UploadFixture::row(table, id);
    const QString fresh = row.value("offlineId").toString();
    // An empty text has no letters either, so it has to be ruled out separately.
    QVERIFY2(!fresh.contains(QRegularExpression("[a-zA-Z]")) && !fresh.isEmpty(), qPrintable(fresh));
    const auto stored = m_fx.service.uploadedRows(ofStaff ? "staff" : table.toLower());
    // Only the fresh id may be known to the service; had the letter id been sent first, a second
    // key would be here.
    QCOMPARE(QStringList(stored.keys()), QStringList{fresh});
    QCOMPARE(row.value("isSynced").toInt(), 1);
    QCOMPARE(row.value("serverId").toLongLong(), qint64(stored.value(fresh).value("serverId").toDouble()));
}

void tst_UploadStaff::failedBatchStopsTheChain_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QJsonObject>("behaviour");
    QTest::addColumn<bool>("logged");
    // Failures answered by the service are expected in its log; a dropped connection and a timeout
    // are not.
    QTest::newRow("staff answered 500") << "staff" << QJsonObject{{"code", 500}} << true;
    // Only the business and cash steps read a code sent as text.
    QTest::newRow("attendance code as text")
        << "attendance" << QJsonObject{{"code", 200}, {"codeAsText", true}} << true;
    // Twice: Qt sends a request once more when a kept-alive connection drops.
    QTest::newRow("salary connection dropped") << "salary" << QJsonObject{{"drop", true}, {"times", 2}} << false;
    // The answer takes 2000 ms, well beyond the 400 ms limit set in the test.
    QTest::newRow("salary timed out") << "salary" << QJsonObject{{"delayMs", 2000}} << false;
}

void tst_UploadStaff::failedBatchStopsTheChain()
{
    QFETCH(QString, table);
    QFETCH(QJsonObject, behaviour);
    QFETCH(bool, logged);
    UploadFrame::autoTimeoutMs = 400;
    const qint64 shop = addBusiness(900, "1700000000001");
    const qint64 member = addStaff(shop, "1700000000111");
    // The mark and the payment belong to this synced member, so they can be sent whatever becomes
    // of the pending one. The chain thus reaches the step that is to fail with a row to send.
    const qint64 known = addStaff(shop, "1700000000112", 42, 1);
    addMark(shop, known, "1700000000211");
    addPayment(shop, known, "1700000000311");
    // The path is added here, so the data rows only describe how the request fails.
    behaviour.insert("path", table);
    QVERIFY(m_fx.service.behaveUpload(behaviour));
    QSignalSpy started(&UploadEvents::instance(), &UploadEvents::stepStarted);
    const QString step = table == "staff" ? "sendStaff" : table == "attendance" ? "attendanceAPI" : "sendSalary";

    FirebaseData::sendStaff(true);
    QVERIFY(UploadFixture::waitForStep(step));
    // First the network has to be quiet, then the queued hand-ons run. Only then does the last
    // recorded start show that the chain stopped.
    QVERIFY(Settle::networkIdle());
    flushHandOns();

    QCOMPARE(started.last().value(0).toString(), step); // nothing handed on
    QVERIFY(!Session::uploadRunning);
    // Attendance and Salary hold one row each, so the first result is the row in question. For
    // staff it is the pending member, not the synced one.
    const QHash<QString, qint64> rows{{"staff", member},
                                      {"attendance", SqlExec::maps("SELECT id FROM Attendance").value(0).value("id").toLongLong()},
                                      {"salary", SqlExec::maps("SELECT id FROM Salary").value(0).value("id").toLongLong()}};
    const QString localTable = table == "staff" ? "Staff" : table == "attendance" ? "Attendance" : "Salary";
    // A failed upload leaves its row pending.
    QCOMPARE(UploadFixture::row(localTable, rows.value(table)).value("isSynced").toInt(), 0);
    const QJsonArray logs = m_fx.service.logRecords();
    // Checked in both directions: a missing log record fails the test, and so does one for a
    // dropped or timed-out request.
    QCOMPARE(!logs.isEmpty(), logged);
    if (logged)
        QVERIFY(logs.first().toObject().value("api_endpoint").toString().contains("/" + table + "/bulkCreateUpdate"));
}

void tst_UploadStaff::manualStepsRefreshAndHandOnInOrder_data()
{
    // What the tables hold (s: a staff member to send, S: one already synced,
    // m: a mark of S, p: two payments of S, q: a payment of a staff member
    // without server id), which upload is answered how, and the manual steps
    // that follow one another ("status" is the pane's status refresh).
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("answered");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("batching");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("logged");
    const QStringList rest{"attendanceAPI", "sendSalary", "sendImagesToStorage"};
    // The steps still follow one another with nothing to send, but no status refresh takes place.
    QTest::newRow("nothing pending") << "" << "" << 200 << false << QStringList{"sendStaff"} + rest << false;
    QTest::newRow("staff acknowledged")
        << "s" << "" << 200 << false << QStringList{"sendStaff", "status"} + rest << false;
    // The status is refreshed after the refused run and again after the repeated one.
    QTest::newRow("staff refused token")
        << "s" << "staff" << 401 << false
        << QStringList{"sendStaff", "status", "sendStaff", "status"} + rest << false;
    // After the refresh the chain ends: no attendance step follows a failed staff upload.
    QTest::newRow("staff failed") << "s" << "staff" << 500 << false << QStringList{"sendStaff", "status"} << true;
    QTest::newRow("attendance acknowledged")
        << "Sm" << "" << 200 << false
        << QStringList{"sendStaff", "attendanceAPI", "status", "sendSalary", "sendImagesToStorage"} << false;
    // Unlike staff, attendance does not refresh the status between the refused run and the
    // repeated one.
    QTest::newRow("attendance refused token")
        << "Sm" << "attendance" << 401 << false
        << QStringList{"sendStaff", "attendanceAPI", "attendanceAPI", "status", "sendSalary", "sendImagesToStorage"}
        << false;
    QTest::newRow("attendance failed")
        << "Sm" << "attendance" << 500 << false << QStringList{"sendStaff", "attendanceAPI", "status"} << true;
    // Two payments with a page size of 1 make two runs of the salary step, each followed by a
    // refresh.
    QTest::newRow("salary in two batches")
        << "Sp" << "" << 200 << true
        << QStringList{"sendStaff", "attendanceAPI", "sendSalary", "status", "sendSalary", "status",
                       "sendImagesToStorage"}
        << false;
    // The same sequence as with two batches, but here the second run comes from the renewed token:
    // both payments fit into one request.
    QTest::newRow("salary refused token")
        << "Sp" << "salary" << 401 << false
        << QStringList{"sendStaff", "attendanceAPI", "sendSalary", "status", "sendSalary", "status",
                       "sendImagesToStorage"}
        << false;
    // A salary failure is logged but does not end the chain, unlike one in staff or attendance.
    QTest::newRow("salary failed goes on to the photos")
        << "Sp" << "salary" << 500 << false
        << QStringList{"sendStaff", "attendanceAPI", "sendSalary", "status", "sendImagesToStorage"} << true;
    // The payment is pending, yet its staff member has no server id. No request is built, so there
    // is no refresh, and the chain goes on.
    QTest::newRow("salary with nothing to build")
        << "q" << "" << 200 << false
        << QStringList{"sendStaff", "attendanceAPI", "sendSalary", "sendImagesToStorage"} << false;
}

void tst_UploadStaff::manualStepsRefreshAndHandOnInOrder()
{
    QFETCH(QString, rows);
    QFETCH(QString, answered);
    QFETCH(int, code);
    QFETCH(bool, batching);
    QFETCH(QStringList, steps);
    QFETCH(bool, logged);
    AppSharedPref::savebollInfo("stopAutoBackup", batching);
    // Matters only for the row with batching on, where the two payments are split into two
    // requests.
    Session::pageCount = 1;
    const qint64 shop = addBusiness(900, "1700000000001");
    if (rows.contains('s'))
        addStaff(shop, "1700000000111");
    if (rows.contains('S')) {
        const qint64 member = addStaff(shop, "1700000000112", 42, 1);
        if (rows.contains('m'))
            addMark(shop, member, "1700000000212");
        if (rows.contains('p')) {
            addPayment(shop, member, "1700000000312");
            addPayment(shop, member, "1700000000313");
        }
    }
    if (rows.contains('q')) // synced, yet without a server id: never pending itself
        addPayment(shop, addStaff(shop, "1700000000114", QVariant(), 1), "1700000000314");
    if (!answered.isEmpty())
        QVERIFY(m_fx.service.behaveUpload({{"path", answered}, {"code", code}}));
    QSignalSpy started(&UploadEvents::instance(), &UploadEvents::stepStarted);

    const std::shared_ptr<BackupService> backup = BackupService::make();
    backup->sendStaff(true);
    // Translates the table's short names into event names: manual steps carry the "backup "
    // prefix, and "status" stands for backupStatus.
    const QString last = "backup " + steps.last();
    // Waits for as many occurrences as the row lists, so that an earlier run of the same step does
    // not end the wait too soon.
    QVERIFY(UploadFixture::waitForStep(last == "backup status" ? "backup backupStatus" : last,
                                       int(steps.count(steps.last()))));
    // If the chain went on where it should have stopped, the extra step gets into the spy here and
    // makes the comparison fail.
    flushHandOns();

    QStringList seen;
    for (const QList<QVariant> &event : started) {
        QString name = event.value(0).toString().remove("backup ");
        if (name == "backupStatus")
            name = "status";
        seen.append(name);
        // The photo step is the last one the table describes; whatever starts after it is not
        // compared.
        if (name == "sendImagesToStorage")
            break;
    }
    // Comparing the whole list catches a missing, an additional or a swapped step alike.
    QCOMPARE(seen, steps);
    if (logged) {
        // The log record may reach the service later than the last step is seen, so this check is
        // repeated for a while instead of being made once.
        QTRY_VERIFY(!m_fx.service.logRecords().isEmpty());
        QVERIFY(m_fx.service.logRecords().first().toObject().value("api_endpoint").toString().contains(
            "/" + answered + "/bulkCreateUpdate"));
    }
    // A refused token must lead to exactly one renewal, whichever step met the refusal.
    if (code == 401)
        QCOMPARE(m_fx.service.requests("/v1/auth/refreshToken").size(), 1);
}

QTEST_GUILESS_MAIN(tst_UploadStaff)
#include "tst_uploadstaff.moc"
