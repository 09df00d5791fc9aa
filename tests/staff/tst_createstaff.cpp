// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <createstaff.h>
#include <createstaffservice.h>
#include <staffsheetstate.h>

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

#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Checks adding a staff member, first by setting the fields of a CreateStaffService and awaiting
// saveClicked, then by typing and clicking in a CreateStaff pane. Each save is judged by what it
// leaves behind: the toasts the presenter kept, the Staff rows, the upload steps started and the
// cancelView messages on the bus. These live in the database and in globals, so init rebuilds them
// before a test and cleanup takes them down. A save that should succeed needs the fields filled
// and a joining date picked first. The clock stands still at the moment below, so "today" is 7
// March 2024.
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");
// Goes into the business row in init. storedRow expects a member's record path to be this, then
// "/StaffBook/", then the member's offline id.
const QString kBizPath = QStringLiteral("users/9/Business/b1");

// Reads the whole table without leaving out deleted or unsynced rows, so its size tells whether a
// save stored anything at all.
QList<QVariantMap> staffRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Staff ORDER BY id"), {});
}

using TestRows::col;

// These values pass every field test together. A test changes one of them, so that a refusal can
// only come from that field.
struct Typed
{
    QString name = QStringLiteral("Usman Ali");
    QString number = QStringLiteral("03001234567");
    QString cnic = QStringLiteral("35202-1234567-1");
    QString salary = QStringLiteral("30000");
    QString hours = QStringLiteral("8");
};

// Sets the service's texts directly, past the length limits of the pane's inputs. It picks no
// joining date: a save straight after it ends at "Select Joining Date".
void fill(CreateStaffService &s, const Typed &t)
{
    s.nameController = t.name;
    s.numberController = t.number;
    s.cnicController = t.cnic;
    s.salaryController = t.salary;
    s.workingHoursController = t.hours;
}

} // namespace

// Qt Test runs init and cleanup around each data row as well as each plain test, so no row sees
// members stored by another. One object serves the whole run, and its fields outlive a single
// test.
class tst_CreateStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void fieldTests_data();
    void fieldTests();
    void accessIsAskedAfterTheFieldTests();
    void storedRow();
    void zeroHoursLeaveTheWageToType();
    void storedPhone_data();
    void storedPhone();
    void salaryTypes_data();
    void salaryTypes();
    void successScreenThenClose();
    void nothingStoredWithoutBusinessPath();
    void failedInsertKeepsTheForm();

    void paneFieldsAndTypeChoice();
    void datePickerBoundsAndPick();
    void closeControlPublishes();
    void backNeedsASecondPress();

private:
    std::unique_ptr<CreateStaff> openPane();
    QStringList messagesOn(const QString &topic);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    std::unique_ptr<QWidget> m_window;
    // Receiver of the bus subscriptions. It lives as long as the test object, so the end of a test
    // doesn't end a subscription; init and cleanup remove the topic themselves.
    QObject m_listener;
    // Messages by topic, in the order they arrived.
    QHash<QString, QStringList> m_bus;
};

void tst_CreateStaff::initTestCase()
{
    // The expected toasts are written out in English, so the texts must be loaded in that language
    // before the first test.
    S::load(QStringLiteral("en"));
}

void tst_CreateStaff::init()
{
    // A saved form's close runs on the clock; a manual one keeps an earlier
    // test's close from landing in this one.
    AppTimer::setManual(true);
    StaffFormFixture::open(m_env, m_window, m_presenter, kBizPath, kMoment);
    // A failed check inside open returns from open only, not from here. Without this test, init
    // would go on with a half-built window or database.
    if (QTest::currentTestFailed())
        return;
    m_bus.clear();
    for (const QString &topic : {QStringLiteral("cancelView")}) {
        // The topic is emptied before subscribing, so the recorder starts as its one listener and
        // a single publish is counted once.
        EventBus::removeAll(topic);
        EventBus::subscribe(topic, &m_listener, [this, topic](const QString &m) { m_bus[topic] << m; });
    }
}

void tst_CreateStaff::cleanup()
{
    AppTimer::setManual(false);
    StaffFormFixture::close(m_window);
    EventBus::removeAll(QStringLiteral("cancelView"));
}

// Lets pending events run before it reads, because a published message may still be waiting for
// the event loop. A topic without messages gives an empty list.
QStringList tst_CreateStaff::messagesOn(const QString &topic)
{
    QCoreApplication::processEvents();
    return m_bus.value(topic);
}

// Each row replaces one field of a valid form and names the toast it should bring, so the rows
// together mark the limits of each field.
void tst_CreateStaff::fieldTests_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toast"); // empty: stored

    QTest::newRow("no name") << "name" << "" << "Name Required";
    QTest::newRow("no number") << "number" << "" << "Number Required";
    QTest::newRow("no CNIC") << "cnic" << "" << "CNIC Required";
    QTest::newRow("CNIC of 10") << "cnic" << "1234567890" << "Enter valid CNIC";
    // The length is that of the text, hyphens included: "12345-67890" has ten figures and one
    // hyphen, makes 11 and passes, while ten figures alone are refused above.
    QTest::newRow("CNIC of 11 with hyphens") << "cnic" << "12345-67890" << "";
    QTest::newRow("no salary") << "salary" << "" << "Staff Salary Required";
    QTest::newRow("salary of letters") << "salary" << "thirty" << "Enter Valid Salary";
    QTest::newRow("salary with a comma") << "salary" << "30,000" << "Enter Valid Salary";
    QTest::newRow("salary with blanks") << "salary" << " 30000 " << "";
    QTest::newRow("no hours") << "hours" << "" << "Working Hour Required";
    // 24 is the highest value accepted here; 24.5 in the next row is already over the limit.
    QTest::newRow("24 hours") << "hours" << "24" << "";
    QTest::newRow("24.5 hours") << "hours" << "24.5" << "Invalid Hours";
    // Words after the number don't spoil it, and storedRow shows that they are dropped: " 8.5 hrs
    // " is stored as 8.5. Text without a number, or with two points, is refused.
    QTest::newRow("8 hrs") << "hours" << "8 hrs" << "";
    QTest::newRow("0 hours") << "hours" << "0" << "";
    QTest::newRow("hours of letters") << "hours" << "eight" << "Invalid Hours";
    QTest::newRow("hours with two points") << "hours" << "8.5.1" << "Invalid Hours";
    // The emptiness tests look at the text as typed.
    QTest::newRow("a blank name passes the test") << "name" << " " << "";
}

void tst_CreateStaff::fieldTests()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, toast);
    CreateStaffService s;
    Typed typed;
    if (field == u"name")
        typed.name = text;
    else if (field == u"number")
        typed.number = text;
    else if (field == u"cnic")
        typed.cnic = text;
    else if (field == u"salary")
        typed.salary = text;
    else
        typed.hours = text;
    fill(s, typed);
    // The date is picked for each row, since a form that passes the field tests would otherwise
    // stop at the missing date and store nothing.
    s.chooseDateStart(QDate(2024, 3, 5));
    // saveClicked is a coroutine. waitFor keeps the event loop running until it has finished, so
    // the checks below see the final state.
    QCoro::waitFor(s.saveClicked());
    // The whole list is compared, so a refused form must show exactly one toast and not go on to
    // test further fields.
    QCOMPARE(m_presenter.messages, toast.isEmpty() ? QStringList{} : QStringList{toast});
    QCOMPARE(staffRows().size(), toast.isEmpty() ? 1 : 0);
    QCOMPARE(s.success, toast.isEmpty());
}

// Fixes the order of the tests in a save: fields first, then the right to write, then the date. No
// date is picked at any point, and each step mends just the fault reported before it.
void tst_CreateStaff::accessIsAskedAfterTheFieldTests()
{
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    CreateStaffService s;
    Typed typed;
    typed.salary.clear();
    fill(s, typed);
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(m_presenter.messages, QStringList{"Staff Salary Required"});

    s.salaryController = QStringLiteral("100");
    m_presenter.messages.clear();
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(m_presenter.messages, QStringList{"Access Denied"});

    // With the right, the missing date comes next.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    m_presenter.messages.clear();
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(m_presenter.messages, QStringList{"Select Joining Date"});
    QVERIFY(staffRows().isEmpty());
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

// Follows one member from text with stray blanks to the stored row, and shows which fields are
// trimmed, converted or kept.
void tst_CreateStaff::storedRow()
{
    CreateStaffService s;
    Typed typed;
    typed.name = QStringLiteral("  Usman Ali ");
    typed.cnic = QStringLiteral(" 35202-1234567-1 ");
    typed.salary = QStringLiteral(" 32000 ");
    typed.hours = QStringLiteral(" 8.5 hrs ");
    fill(s, typed);
    s.setTime(QStringLiteral("week"));
    s.chooseDateStart(QDate(2024, 2, 9));
    s.chooseDateStart(QDate(2024, 3, 5)); // the last pick counts
    // The form shows the date in words, while the row further down holds the same day as
    // 2024-03-05.
    QCOMPARE(s.dateController, QStringLiteral("05 Mar, 2024"));
    QCoro::waitFor(s.saveClicked());

    const QList<QVariantMap> rows = staffRows();
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    QCOMPARE(col(row, "bId"), QStringLiteral("1"));
    QCOMPARE(col(row, "name"), QStringLiteral("Usman Ali"));
    QCOMPARE(col(row, "number"), QStringLiteral("923001234567"));
    QCOMPARE(col(row, "accId"), typed.cnic); // as typed
    QCOMPARE(row.value(QStringLiteral("salary")).toDouble(), 32000.0);
    QCOMPARE(col(row, "working_hour"), QStringLiteral("8.5"));
    QCOMPARE(col(row, "time_period"), QStringLiteral("Weekly"));
    QCOMPARE(col(row, "joiningDate"), QStringLiteral("2024-03-05"));
    // The offline id is made during the save and can't be foretold, so its length is checked and
    // the record path is then compared using the value found.
    const QString offlineId = col(row, "offlineId");
    QCOMPARE(offlineId.size(), 18);
    QCOMPARE(col(row, "fbId"), kBizPath + QStringLiteral("/StaffBook/") + offlineId);
    // entryDate keeps just the day of the fixed clock; created_at and updated_at keep the full
    // time.
    QCOMPARE(col(row, "entryDate"), QStringLiteral("2024-03-07"));
    QCOMPARE(col(row, "created_at"), kMoment);
    QCOMPARE(col(row, "updated_at"), kMoment);
    QCOMPARE(col(row, "serverTime"), QString());
    // A new row starts out unsynced, and the save starts one sendStaff step for it.
    QCOMPARE(row.value(QStringLiteral("isSynced")).toInt(), 0);
    QCOMPARE(row.value(QStringLiteral("isEdited")).toInt(), 0);
    QCOMPARE(row.value(QStringLiteral("isDeleted")).toInt(), 0);
    QCOMPARE(FirebaseData::startedSteps, QStringList{"sendStaff"});
    QVERIFY(m_presenter.messages.isEmpty());
}

// A member of 0 working hours has no per-hour rate: the sheets start with
// their wage fields empty, and a mark still prices the day.
void tst_CreateStaff::zeroHoursLeaveTheWageToType()
{
    CreateStaffService s;
    Typed typed;
    typed.hours = QStringLiteral("0");
    fill(s, typed);
    s.chooseDateStart(QDate(2024, 3, 1));
    QCoro::waitFor(s.saveClicked());
    const QList<StaffModel> board = SQLHelper::getStaff(QStringLiteral("1"), QStringLiteral("2024-03-07"));
    QCOMPARE(board.size(), 1);
    StaffSheetState sheet;
    // prepareRates reports success although just one of the two rates can be worked out: the
    // monthly wage still gives a rate per day, but 0 hours give nothing to divide the day by.
    QVERIFY(sheet.prepareRates(board.first(), QStringLiteral("2024-03-07")));
    QVERIFY(sheet.perDayRate);
    QVERIFY(!sheet.perHourRate);
    QCOMPARE(sheet.overtimeWageController, QString());
    QCOMPARE(sheet.lateWageController, QString());
}

// Numbers are brought to one form. A leading 0 before the 3 gives way to 92, so 03001234567
// becomes 923001234567; other numbers lose their signs and blanks but keep their figures.
void tst_CreateStaff::storedPhone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("3 gets 92") << "3001234567" << "923001234567";
    QTest::newRow("03 becomes 92") << "03001234567" << "923001234567";
    QTest::newRow("00 goes") << "00923001234567" << "923001234567";
    QTest::newRow("other kept as figures") << "+44 20 7946 0000" << "442079460000";
    QTest::newRow("four figures are none") << "1234" << "";
}

void tst_CreateStaff::storedPhone()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    CreateStaffService s;
    Typed t;
    t.number = typed;
    fill(s, t);
    s.chooseDateStart(QDate(2024, 3, 5));
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(col(staffRows().value(0), "number"), stored);
}

// The choice, the stored type and the word shown after the salary are three separate texts: "week"
// is stored as Weekly and shown as Week, while Daily is the same in both.
void tst_CreateStaff::salaryTypes_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("word");
    QTest::newRow("month") << "month" << "Monthly" << "Month";
    QTest::newRow("week") << "week" << "Weekly" << "Week";
    QTest::newRow("daily") << "daily" << "Daily" << "Daily";
    QTest::newRow("hour") << "hour" << "Hourly" << "Hour";
    // A new service already stands at Monthly, and an unknown choice leaves it there.
    QTest::newRow("another choice changes nothing") << "year" << "Monthly" << "Month";
}

void tst_CreateStaff::salaryTypes()
{
    QFETCH(QString, choice);
    QFETCH(QString, type);
    QFETCH(QString, word);
    CreateStaffService s;
    QSignalSpy notified(&s, &CreateStaffService::changed);
    s.setTime(choice);
    // One signal is expected for each call, also for the unknown choice that changes nothing.
    QCOMPARE(notified.size(), 1);
    QCOMPARE(s.salaryType, type);
    QCOMPARE(s.periodWord, word);
    fill(s, Typed{});
    s.chooseDateStart(QDate(2024, 3, 5));
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(col(staffRows().value(0), "time_period"), type);
}

void tst_CreateStaff::successScreenThenClose()
{
    CreateStaffService s;
    fill(s, Typed{});
    s.chooseDateStart(QDate(2024, 3, 5));
    QCoro::waitFor(s.saveClicked());
    QVERIFY(s.success);
    // The close is due at 1000. At 999 the success screen must still stand with nothing published;
    // one more step brings the close.
    AppTimer::advance(999);
    QVERIFY(s.success);
    QVERIFY(messagesOn(QStringLiteral("cancelView")).isEmpty());
    // The spy is attached after the save, so it counts the signal of the close alone.
    QSignalSpy notified(&s, &CreateStaffService::changed);
    AppTimer::advance(1);
    QVERIFY(!s.success);
    QCOMPARE(notified.size(), 1);
    QCOMPARE(messagesOn(QStringLiteral("cancelView")), QStringList{"hideContact"});
}

// A save that lacks the business path or the login phone ends silently: no row, no toast and no
// success screen.
void tst_CreateStaff::nothingStoredWithoutBusinessPath()
{
    SqlExec::change(QStringLiteral("UPDATE Business SET fb_id = ''"), {});
    CreateStaffService s;
    fill(s, Typed{});
    s.chooseDateStart(QDate(2024, 3, 5));
    QCoro::waitFor(s.saveClicked());
    QVERIFY(staffRows().isEmpty());
    QVERIFY(m_presenter.messages.isEmpty());
    QVERIFY(!s.success);

    // No logged-in phone: the same.
    SqlExec::change(QStringLiteral("UPDATE Business SET fb_id = ?"), {kBizPath});
    Session::phone.clear();
    QCoro::waitFor(s.saveClicked());
    QVERIFY(staffRows().isEmpty());
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

void tst_CreateStaff::failedInsertKeepsTheForm()
{
    // Makes the database itself refuse the insert, after the form has passed all its tests. The
    // trigger goes away with the database, which init renews.
    SqlExec::change(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Staff "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                    {});
    CreateStaffService s;
    fill(s, Typed{});
    s.chooseDateStart(QDate(2024, 3, 5));
    QCoro::waitFor(s.saveClicked());
    QCOMPARE(m_presenter.messages, QStringList{"Staff not saved!"});
    QVERIFY(!s.success);
    QCOMPARE(s.nameController, Typed{}.name);
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

// The pane is a child of m_window but owned by the caller's pointer. It must be destroyed before
// cleanup resets the window, or both would delete it; a local in the test does that.
std::unique_ptr<CreateStaff> tst_CreateStaff::openPane()
{
    auto pane = std::make_unique<CreateStaff>(QString(), QString(), m_window.get());
    pane->resize(460, 700);
    pane->show();
    return pane;
}

void tst_CreateStaff::paneFieldsAndTypeChoice()
{
    auto pane = openPane();
    auto *name = pane->findChild<QLineEdit *>(QStringLiteral("createStaffName"));
    QVERIFY(name);
    // Focus arrives through the event loop after show, so it is waited for.
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClicks(name, QStringLiteral("Muhammad Usman"));
    // "Muhammad " takes 9 characters, which leaves room for 2 more. The limit belongs to the
    // input, and the service gets the shortened text.
    QCOMPARE(pane->service()->nameController, QStringLiteral("Muhammad Us")); // 11 at most
    auto *salary = pane->findChild<QLineEdit *>(QStringLiteral("createStaffSalary"));
    QCOMPARE(salary->maxLength(), 20);
    auto *period = pane->findChild<QLabel *>(QStringLiteral("createStaffPeriod"));
    QCOMPARE(period->text(), QStringLiteral("/Month"));
    auto *monthly = pane->findChild<KitButton *>(QStringLiteral("createStaffMonthly"));
    auto *hourly = pane->findChild<KitButton *>(QStringLiteral("createStaffHourly"));
    QVERIFY(monthly->property("chosen").toBool());
    // One click must reach the label, both buttons' chosen marks and the service, or the form
    // would show a type other than the one it saves.
    QTest::mouseClick(hourly, Qt::LeftButton);
    QCOMPARE(period->text(), QStringLiteral("/Hour"));
    QVERIFY(hourly->property("chosen").toBool());
    QVERIFY(!monthly->property("chosen").toBool());
    QCOMPARE(pane->service()->salaryType, QStringLiteral("Hourly"));
}

void tst_CreateStaff::datePickerBoundsAndPick()
{
    auto pane = openPane();
    auto *date = pane->findChild<KitButton *>(QStringLiteral("createStaffDate"));
    QTest::mouseClick(date, Qt::LeftButton);
    // Searched for from the window rather than the pane. It must exist as soon as the click
    // returns, since the pointer is fetched once and only its visibility is waited for.
    QWidget *picker = m_window->findChild<QWidget *>(QStringLiteral("reportDatePicker"));
    QTRY_VERIFY(picker && picker->isVisible());
    auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("pickerCalendar"));
    QCOMPARE(calendar->minimumDate(), QDate(2015, 8, 1));
    // The latest day is the clock's today, so a joining date in the future can't be picked; the
    // calendar also opens on that day.
    QCOMPARE(calendar->maximumDate(), QDate(2024, 3, 7));
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 7));
    calendar->setSelectedDate(QDate(2024, 3, 5));
    QTest::mouseClick(picker->findChild<QAbstractButton *>(QStringLiteral("pickerOk")), Qt::LeftButton);
    // OK hands the day over in two forms: the service keeps 2024-03-05 for storing, and the label
    // shows it in words.
    QCOMPARE(pane->service()->pickedDate, QStringLiteral("2024-03-05"));
    QCOMPARE(pane->findChild<QLabel *>(QStringLiteral("createStaffDateText"))->text(),
             QStringLiteral("05 Mar, 2024"));
}

void tst_CreateStaff::closeControlPublishes()
{
    auto pane = openPane();
    QTest::mouseClick(pane->findChild<QToolButton *>(QStringLiteral("createStaffClose")), Qt::LeftButton);
    // The close button sends the same message as the close after a save, so a listener can't tell
    // the two apart.
    QCOMPARE(messagesOn(QStringLiteral("cancelView")), QStringList{"hideContact"});
    QVERIFY(staffRows().isEmpty());
}

void tst_CreateStaff::backNeedsASecondPress()
{
    auto pane = openPane();
    QDateTime now = QDateTime::fromString(kMoment, TextForm::kStorage);
    // The function reads the local by reference, so each later change of now moves the clock.
    AppClock::fixed = [&now] { return now; };
    QVERIFY(!pane->backRequested());
    QCOMPARE(m_presenter.messages, QStringList{"Press again to exit"});
    // A second press 1.5 seconds after the first is accepted and adds no message. Another 5
    // seconds on, a press counts as a first one again, which brings the second message.
    now = now.addMSecs(1500);
    QVERIFY(pane->backRequested());
    now = now.addSecs(5);
    QVERIFY(!pane->backRequested());
    QCOMPARE(m_presenter.messages.size(), 2);
    // The window's back key reaches the same rule.
    now = now.addSecs(5);
    // The wait has run out once more, so the key counts as a first press and adds the third
    // message.
    QTest::keyClick(pane.get(), Qt::Key_Escape);
    QCOMPARE(m_presenter.messages.size(), 3);
}

// Supplies a main with the application object that widgets need. The include below it is required
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_CreateStaff)
#include "tst_createstaff.moc"
