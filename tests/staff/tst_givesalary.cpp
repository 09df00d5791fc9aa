// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <createstaffservice.h>
#include <createstaff.h>
#include <givesalary.h>
#include <staffbookhome.h>
#include <staffhomeservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <recordingpresenter.h>
#include <s.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include "staffformfixture.h"
#include <testrows.h>
#include <textform.h>
#include <uibridge.h>

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <databaselock.h>

#include <QtTest>

namespace {

// Checks paying a member: preparing a payment with createPayment, saving it with
// saveSalaryClicked, and the GiveSalary pane on top of both. createPayment comes first, because it
// ties the service to a member and fills the form; the save then uses the same mode and payment.
// Results are read from the Salary table, the kept toasts, the started upload steps and the bus,
// where showStaffReport announces a new payment and cancelView asks for the form to be closed. The
// close waits on a manual timer, so a test decides when it comes. init puts one member, Usman,
// into a fresh database.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");
const QString kBizPath = QStringLiteral("users/9/Business/b1");
// Record path of the member made in init. A payment's own path is expected to be this, then
// "/Salary/", then the payment's offline id.
const QString kUsmanPath = kBizPath + QStringLiteral("/StaffBook/u1");

// Returns whole rows, deleted ones included. lockedDatabaseKeepsTheForm compares two such lists to
// show that no column changed.
QList<QVariantMap> salaryRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Salary ORDER BY id"), {});
}

using TestRows::col;

// The save writes this date once the right has been granted and before it looks at the amount, so
// it shows how far a refused save got.
QString activity()
{
    return AppSharedPref::getInfo(QStringLiteral("device_activity_date"));
}

} // namespace

class tst_GiveSalary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void amountTests_data();
    void amountTests();
    void refusedRightKeepsTheActivityDate();
    void storedRowAndMessages();
    void memberWithoutRowIsRefused();
    void lockedDatabaseKeepsTheForm_data();
    void lockedDatabaseKeepsTheForm();
    void noBusinessOrLoginStoresNothing();
    void editModePrefillAndSave_data();
    void editModePrefillAndSave();
    void showSalaryMovesThePayment();

    void homeOpensThePanesInTheirSlots();
    void paneOpensOnToday();
    void paneCloseAndSave();

private:
    QString addMember(const QString &name, const QString &path);
    QStringList messagesOn(const QString &topic);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    std::unique_ptr<QWidget> m_window;
    QObject m_listener;
    QHash<QString, QStringList> m_bus;
    // Row id of Usman as text, the form in which the services and the bus pass member ids.
    QString m_usman;
};

void tst_GiveSalary::initTestCase()
{
    S::load(QStringLiteral("en"));
}

// The path is left to the caller because payments build theirs on it; the text "null" makes a
// member without a usable one. Members made here share one offline id, so tests tell them apart by
// row id and path.
QString tst_GiveSalary::addMember(const QString &name, const QString &path)
{
    return QString::number(SQLHelper::insertStaff(
        QStringLiteral("1"), name, QStringLiteral("923001234567"), QStringLiteral("30000"),
        QStringLiteral("8"), QStringLiteral("2024-01-01"), kStamp, QStringLiteral("Monthly"), path,
        QStringLiteral("2024-01-01"), QStringLiteral("170000000000000001"), QStringLiteral("1234567890123")));
}

void tst_GiveSalary::init()
{
    // A saved form's close runs on the clock; a manual one keeps an earlier
    // test's close from landing in this one.
    AppTimer::setManual(true);
    StaffFormFixture::open(m_env, m_window, m_presenter, kBizPath, kMoment);
    // open's checks return from open alone. Stopping here keeps a failed start from being followed
    // by errors from a missing business or window.
    if (QTest::currentTestFailed())
        return;
    m_usman = addMember(QStringLiteral("Usman"), kUsmanPath);
    // The database is fresh, so the first member gets id 1. That also keeps 42, used further down
    // for an unknown member, free.
    QCOMPARE(m_usman, QStringLiteral("1"));
    m_bus.clear();
    for (const QString &topic : {QStringLiteral("cancelView"), QStringLiteral("showStaffReport")}) {
        EventBus::removeAll(topic);
        EventBus::subscribe(topic, &m_listener, [this, topic](const QString &m) { m_bus[topic] << m; });
    }
    // This topic isn't recorded, as the service listens to it itself. Emptying it lets
    // showSalaryMovesThePayment count that service's listener alone.
    EventBus::removeAll(QStringLiteral("showSalary"));
}

void tst_GiveSalary::cleanup()
{
    AppTimer::setManual(false);
    StaffFormFixture::close(m_window);
    for (const char *topic : {"cancelView", "showStaffReport", "showSalary"})
        EventBus::removeAll(QString::fromLatin1(topic));
}

// Runs pending events first, so that a message still waiting in the loop is counted, also when a
// test expects none.
QStringList tst_GiveSalary::messagesOn(const QString &topic)
{
    QCoreApplication::processEvents();
    return m_bus.value(topic);
}

// Blanks count as no amount and get their own toast. A number must be at least 1: 0.5 is refused
// and 1 is stored.
void tst_GiveSalary::amountTests_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("toast"); // empty: stored
    QTest::newRow("empty") << "" << "Enter Amount";
    QTest::newRow("blanks only") << "   " << "Enter Amount";
    QTest::newRow("half") << "0.5" << "Enter Valid Amount";
    QTest::newRow("zero") << "0" << "Enter Valid Amount";
    QTest::newRow("letters") << "five hundred" << "Enter Valid Amount";
    // The whole text must be a number; a leading 500 isn't taken out of it.
    QTest::newRow("figures and letters") << "500abc" << "Enter Valid Amount";
    QTest::newRow("one") << "1" << "";
    QTest::newRow("with blanks") << " 1500 " << "";
}

void tst_GiveSalary::amountTests()
{
    QFETCH(QString, amount);
    QFETCH(QString, toast);
    CreateStaffService s;
    // Ties the service to the member before the amount is set. The date is today's from then on,
    // so no row needs to pick one.
    QCoro::waitFor(s.createPayment(QStringLiteral("new"), m_usman, StaffModel{}));
    s.amountController = amount;
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));
    QCOMPARE(m_presenter.messages, toast.isEmpty() ? QStringList{} : QStringList{toast});
    QCOMPARE(salaryRows().size(), toast.isEmpty() ? 1 : 0);
    // Set before the amount tests.
    QCOMPARE(activity(), kMoment);
}

// The right is asked first here, before the activity date is written and before the amount is
// tested. The amount is valid, so nothing but the right can stop this save.
void tst_GiveSalary::refusedRightKeepsTheActivityDate()
{
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    CreateStaffService s;
    QCoro::waitFor(s.createPayment(QStringLiteral("new"), m_usman, StaffModel{}));
    s.amountController = QStringLiteral("500");
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));
    QCOMPARE(m_presenter.messages, QStringList{"Access Denied"});
    QCOMPARE(activity(), QString());
    QVERIFY(salaryRows().isEmpty());
}

// Follows one new payment from the typed text to its row, then through its messages up to the
// close.
void tst_GiveSalary::storedRowAndMessages()
{
    CreateStaffService s;
    QCoro::waitFor(s.createPayment(QStringLiteral("new"), m_usman, StaffModel{}));
    // A new payment opens on the clock's today; the pick below replaces it.
    QCOMPARE(s.dateController, QStringLiteral("07 Mar, 2024"));
    s.amountController = QStringLiteral(" 2500 ");
    s.detailsController = QStringLiteral(" March advance ");
    s.chooseDateStart(QDate(2024, 3, 5));
    QCOMPARE(s.dateController, QStringLiteral("05 Mar, 2024"));
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));

    const QList<QVariantMap> rows = salaryRows();
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    QCOMPARE(col(row, "bId"), QStringLiteral("1"));
    QCOMPARE(col(row, "staffId"), m_usman);
    QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 2500.0);
    QCOMPARE(col(row, "details"), QStringLiteral("March advance"));
    QCOMPARE(col(row, "paymentDate"), QStringLiteral("2024-03-05"));
    QCOMPARE(col(row, "entryDate"), kMoment);
    // created_at and updated_at take the picked payment day, 5 March, while entryDate keeps the
    // real time of the save on 7 March.
    QCOMPARE(col(row, "created_at"), QStringLiteral("2024-03-05"));
    QCOMPARE(col(row, "updated_at"), QStringLiteral("2024-03-05"));
    const QString offlineId = col(row, "offlineId");
    // The offline id is made by the save, so the path is compared using the id found in the row.
    QCOMPARE(col(row, "fbId"), kUsmanPath + QStringLiteral("/Salary/") + offlineId);
    QCOMPARE(col(row, "serverTime"), QString());
    for (const char *flag : {"isAdvance", "isSynced", "isEdited", "isDeleted"})
        QCOMPARE(row.value(QString::fromLatin1(flag)).toInt(), 0);

    QVERIFY(s.success);
    // The announcement carries the member's id and goes out with the save. The close message
    // follows only when the timer reaches 1000, as the steps of 999 and 1 show.
    QCOMPARE(messagesOn(QStringLiteral("showStaffReport")), QStringList{m_usman});
    QCOMPARE(FirebaseData::startedSteps, QStringList{"sendSalary"});
    AppTimer::advance(999);
    QVERIFY(messagesOn(QStringLiteral("cancelView")).isEmpty());
    AppTimer::advance(1);
    QCOMPARE(messagesOn(QStringLiteral("cancelView")), QStringList{"cancelSalary"});
    QVERIFY(!s.success);
}

// Both modes must behave alike, although one inserts a row and the other updates one.
void tst_GiveSalary::lockedDatabaseKeepsTheForm_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("new payment") << "new";
    QTest::newRow("edited payment") << "edit";
}

// A payment the database does not take says so and leaves the form as typed;
// the same form saves once the database is free.
void tst_GiveSalary::lockedDatabaseKeepsTheForm()
{
    QFETCH(QString, mode);
    CreateStaffService s;
    StaffModel payment;
    // An edit needs a stored payment, so one is made first through the same service. The model
    // then takes its id and date from the row.
    if (mode == u"edit") {
        QCoro::waitFor(s.createPayment(QStringLiteral("new"), m_usman, StaffModel{}));
        s.amountController = QStringLiteral("700");
        QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));
        QCOMPARE(salaryRows().size(), 1);
        payment.id = col(salaryRows().first(), "id");
        payment.amount = QStringLiteral("700");
        payment.paymentDate = col(salaryRows().first(), "paymentDate");
        // Runs the close of the first save now. Left waiting, it would fire during the later
        // advance and look like a close of the refused save.
        AppTimer::advance(1000);
        FirebaseData::startedSteps.clear();
        m_presenter.messages.clear();
        QCOMPARE(messagesOn(QStringLiteral("cancelView")), QStringList{"cancelSalary"}); // the first save's close
        m_bus.clear();
    }
    QCoro::waitFor(s.createPayment(mode, m_usman, payment));
    s.amountController = QStringLiteral("2500");
    s.detailsController = QStringLiteral("March");
    // Taken after the form is filled and before the save, so an edited payment must still hold 700
    // after the refusal.
    const QList<QVariantMap> before = salaryRows();
    {
        // The lock lasts only to the end of this block. It covers the refused save and is gone
        // before the second one.
        const DatabaseLock lock;
        QVERIFY(lock.isHeld());
        QCoro::waitFor(s.saveSalaryClicked(mode, payment));
    }
    QCOMPARE(m_presenter.messages, QStringList{"Staff not saved!"});
    QCOMPARE(salaryRows(), before);
    QVERIFY(!s.success);
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    QCOMPARE(s.amountController, QStringLiteral("2500"));
    QCOMPARE(s.detailsController, QStringLiteral("March"));
    // Far beyond the 1000 at which a close would come, so a refused save must not have set one
    // going.
    AppTimer::advance(5000);
    QVERIFY(messagesOn(QStringLiteral("cancelView")).isEmpty());

    m_presenter.messages.clear();
    // createPayment isn't called again: the same form, still filled, has to be enough for the
    // second save.
    QCoro::waitFor(s.saveSalaryClicked(mode, payment));
    QCOMPARE(m_presenter.messages, QStringList());
    // One row in both modes: the new payment went in once, and the edited one changed from 700 to
    // 2500 in place.
    QCOMPARE(salaryRows().size(), 1);
    QCOMPARE(salaryRows().first().value(QStringLiteral("amount")).toDouble(), 2500.0);
    QCOMPARE(FirebaseData::startedSteps, QStringList{"sendSalary"});
}

void tst_GiveSalary::memberWithoutRowIsRefused()
{
    CreateStaffService s;
    // No member has this id. The save must refuse it rather than store a payment that belongs to
    // nobody.
    QCoro::waitFor(s.createPayment(QStringLiteral("new"), QStringLiteral("42"), StaffModel{}));
    s.amountController = QStringLiteral("500");
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));
    QVERIFY(salaryRows().isEmpty());
    QCOMPARE(m_presenter.messages, QStringList{"Staff not found!"});
    QVERIFY(!s.success);
    QVERIFY(FirebaseData::startedSteps.isEmpty());

    // A row without a record path is refused the same way.
    const QString pathless = addMember(QStringLiteral("Ali"), QStringLiteral("null"));
    m_presenter.messages.clear();
    QCoro::waitFor(s.createPayment(QStringLiteral("new"), pathless, StaffModel{}));
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));
    QVERIFY(salaryRows().isEmpty());
    QCOMPARE(m_presenter.messages, QStringList{"Staff not found!"});
    QVERIFY(messagesOn(QStringLiteral("showStaffReport")).isEmpty());
}

// Two saves on one form, each lacking one thing. Both end without a toast, unlike the refusals for
// the amount or the right.
void tst_GiveSalary::noBusinessOrLoginStoresNothing()
{
    CreateStaffService s;
    QCoro::waitFor(s.createPayment(QStringLiteral("new"), m_usman, StaffModel{}));
    s.amountController = QStringLiteral("500");
    // "0" stands for no open business. The id is put back before the phone is cleared, so that
    // each save has a single reason to stop.
    Session::businessId = QStringLiteral("0");
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));
    Session::businessId = QStringLiteral("1");
    Session::phone.clear();
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("new"), StaffModel{}));
    QVERIFY(salaryRows().isEmpty());
    QVERIFY(m_presenter.messages.isEmpty());
    QVERIFY(!s.success);
}

// The amount is tidied for the form: 1500.0 loses its empty decimal, 12.5 stays, and a third
// decimal is rounded, so 10.125 shows as 10.13.
void tst_GiveSalary::editModePrefillAndSave_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12.5") << "12.5" << "12.5";
    QTest::newRow("1500.0") << "1500.0" << "1500";
    QTest::newRow("three decimals") << "10.125" << "10.13";
}

void tst_GiveSalary::editModePrefillAndSave()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const qint64 id = SQLHelper::insertSalary(QStringLiteral("1"), stored, QStringLiteral("Eid"),
                                              QStringLiteral("2024-02-10"), kStamp, m_usman,
                                              kUsmanPath + QStringLiteral("/Salary/p1"),
                                              QStringLiteral("p1"));
    // Makes the payment look already sent, so the test can see the edit turn isSynced back to 0.
    SqlExec::change(QStringLiteral("UPDATE Salary SET isSynced = 1, serverId = '77'"), {});
    // The model carries the same values as the row. The form is prefilled from it, and its id
    // tells the save which row to change.
    StaffModel payment;
    payment.id = QString::number(id);
    payment.amount = stored;
    payment.details = QStringLiteral("Eid");
    payment.paymentDate = QStringLiteral("2024-02-10");

    CreateStaffService s;
    QCoro::waitFor(s.createPayment(QStringLiteral("edit"), m_usman, payment));
    QCOMPARE(s.amountController, shown);
    QCOMPARE(s.detailsController, QStringLiteral("Eid"));
    QCOMPARE(s.dateController, QStringLiteral("10 Feb, 2024"));

    s.amountController = QStringLiteral("900");
    QCoro::waitFor(s.saveSalaryClicked(QStringLiteral("edit"), payment));
    const QList<QVariantMap> rows = salaryRows();
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    QCOMPARE(row.value(QStringLiteral("amount")).toDouble(), 900.0);
    // No date was picked, so the payment keeps its day from the prefill.
    QCOMPARE(col(row, "paymentDate"), QStringLiteral("2024-02-10"));
    QCOMPARE(col(row, "updated_at"), kMoment);
    // An edit sets created_at as well as updated_at to the current time, whereas a new payment
    // puts the picked day in both.
    QCOMPARE(col(row, "created_at"), kMoment);
    // The offline id and the record path stay as they were, so the edit remains the same payment.
    QCOMPARE(col(row, "offlineId"), QStringLiteral("p1"));
    QCOMPARE(col(row, "fbId"), kUsmanPath + QStringLiteral("/Salary/p1"));
    // Marks the row as changed and not yet sent; the sendSalary step checked below is started for
    // it.
    QCOMPARE(row.value(QStringLiteral("isEdited")).toInt(), 1);
    QCOMPARE(row.value(QStringLiteral("isSynced")).toInt(), 0);
    QVERIFY(s.success);
    QCOMPARE(FirebaseData::startedSteps, QStringList{"sendSalary"});
    AppTimer::advance(1000);
    QCOMPARE(messagesOn(QStringLiteral("cancelView")), QStringList{"cancelSalary"});
    // Only a new payment announces itself.
    QVERIFY(messagesOn(QStringLiteral("showStaffReport")).isEmpty());

    // A payment that is gone changes nothing and says nothing.
    StaffModel gone = payment;
    gone.id = QStringLiteral("999");
    CreateStaffService again;
    QCoro::waitFor(again.createPayment(QStringLiteral("edit"), m_usman, gone));
    QCoro::waitFor(again.saveSalaryClicked(QStringLiteral("edit"), gone));
    QVERIFY(!again.success);
    QVERIFY(m_presenter.messages.isEmpty());
}

// A form that is already open can be handed to another member by a showSalary message carrying
// that member's id.
void tst_GiveSalary::showSalaryMovesThePayment()
{
    const QString ali = addMember(QStringLiteral("Ali"), kBizPath + QStringLiteral("/StaffBook/a1"));
    CreateStaffService s;
    // Subscribes the service to showSalary; without it the message below would reach nobody.
    s.startListen();
    QCoro::waitFor(s.createPayment(QStringLiteral("new"), m_usman, StaffModel{}));
    s.amountController = QStringLiteral("700");
    s.detailsController = QStringLiteral("bonus");
    s.chooseDateStart(QDate(2024, 3, 1));
    EventBus::publish(QStringLiteral("showSalary"), ali);
    // The member is changed from within the event loop, so the new id is waited for before the
    // other fields are read.
    QTRY_COMPARE(s.staffId, ali);
    QCOMPARE(s.staffFbId, kBizPath + QStringLiteral("/StaffBook/a1"));
    QCOMPARE(s.amountController, QStringLiteral("700"));
    QCOMPARE(s.detailsController, QStringLiteral("bonus"));
    // The amount and details stay, but the date returns to today: the 1 March picked above is
    // lost.
    QCOMPARE(s.dateController, QStringLiteral("07 Mar, 2024"));
    // The listener renewed itself: it is the topic's only one.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("showSalary")), 1);
    // A member of no live row leaves the payment where it is.
    SqlExec::change(QStringLiteral("UPDATE Staff SET isDeleted = 1 WHERE id = ?"), {m_usman});
    EventBus::publish(QStringLiteral("showSalary"), m_usman);
    QTRY_COMPARE(EventBus::listenerCount(QStringLiteral("showSalary")), 1);
    QCoreApplication::processEvents();
    QCOMPARE(s.staffId, ali);
}

// Goes through the whole path: a bus message or a service call puts a pane into its slot in the
// home, and the pane's close message empties the slot.
void tst_GiveSalary::homeOpensThePanesInTheirSlots()
{
    // The fixture sets the session's business id only; this preference has to be in place before
    // the home is built.
    AppSharedPref::saveInfo(QStringLiteral("business_id"), QStringLiteral("1"));
    StaffBookHome home(m_window.get());
    home.resize(1300, 700);
    home.show();
    StaffModel kept;
    kept.id = m_usman;
    kept.name = QStringLiteral("Usman");
    // The message below names no member. The payment pane takes the one selected here, which is
    // why its staffId must come out as Usman's.
    home.service()->selectStaff(kept);
    EventBus::publish(QStringLiteral("showAttan"), QStringLiteral("true 2"));
    QTRY_VERIFY(qobject_cast<GiveSalary *>(home.slotPane(StaffBookHome::Slot::GiveSalary)));
    auto *pane = qobject_cast<GiveSalary *>(home.slotPane(StaffBookHome::Slot::GiveSalary));
    QCOMPARE(pane->mode(), QStringLiteral("new"));
    // The pane exists before its member has been looked up, so the id is waited for. The path can
    // be compared directly after it.
    QTRY_COMPARE(pane->service()->staffId, m_usman);
    QCOMPARE(pane->service()->staffFbId, kUsmanPath);

    home.service()->showAddStaffPane();
    QVERIFY(qobject_cast<CreateStaff *>(home.slotPane(StaffBookHome::Slot::AddStaff)));
    // Its close message takes the pane away again.
    qobject_cast<CreateStaff *>(home.slotPane(StaffBookHome::Slot::AddStaff))->service()->closeAddStaff();
    // The close travels over the bus, so the slot is emptied some time after the call returns.
    QTRY_VERIFY(!home.slotPane(StaffBookHome::Slot::AddStaff));
    // showAttan is cleared by neither init nor cleanup, so a subscription left on it would reach
    // into the next test.
    for (const char *topic : {"showAttan", "cancelView", "showStaffReport"})
        EventBus::removeAll(QString::fromLatin1(topic));
}

void tst_GiveSalary::paneOpensOnToday()
{
    GiveSalary pane(QStringLiteral("new"), m_usman, StaffModel{}, m_window.get());
    pane.resize(460, 700);
    pane.show();
    // The pane prepares its payment by itself when it opens. Waiting for the date text makes sure
    // that this is done before the member is checked.
    QTRY_COMPARE(pane.findChild<QLabel *>(QStringLiteral("giveSalaryDateText"))->text(),
                 QStringLiteral("07 Mar, 2024"));
    QCOMPARE(pane.service()->staffId, m_usman);
    QCOMPARE(pane.findChild<QLineEdit *>(QStringLiteral("giveSalaryAmount"))->maxLength(), 20);
    QCOMPARE(pane.findChild<QLineEdit *>(QStringLiteral("giveSalaryDetails"))->maxLength(), 20);
}

void tst_GiveSalary::paneCloseAndSave()
{
    GiveSalary pane(QStringLiteral("new"), m_usman, StaffModel{}, m_window.get());
    pane.resize(460, 700);
    pane.show();
    QTest::mouseClick(pane.findChild<QToolButton *>(QStringLiteral("giveSalaryClose")), Qt::LeftButton);
    QCOMPARE(messagesOn(QStringLiteral("cancelView")), QStringList{"cancelSalary"});
    // The close button has already sent one cancelSalary. Clearing it lets the last check count
    // the message that follows the save. No home listens here, so the pane stays usable in
    // between.
    m_bus.clear();

    QTest::keyClicks(pane.findChild<QLineEdit *>(QStringLiteral("giveSalaryAmount")), QStringLiteral("1200"));
    QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("giveSalarySave")), Qt::LeftButton);
    QWidget *success = pane.findChild<QWidget *>(QStringLiteral("giveSalarySuccess"));
    // The click starts the save without waiting for it, unlike waitFor in the service tests, so
    // the success view is awaited before the row is counted.
    QTRY_VERIFY(success->isVisible());
    QCOMPARE(salaryRows().size(), 1);
    // Brings the timer to the close, which must both hide the success view and publish the
    // message.
    AppTimer::advance(1000);
    QVERIFY(!success->isVisible());
    QCOMPARE(messagesOn(QStringLiteral("cancelView")), QStringList{"cancelSalary"});
}

QTEST_MAIN(tst_GiveSalary)
#include "tst_givesalary.moc"
