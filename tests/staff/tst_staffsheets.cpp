// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <bottomsheets.h>
#include <staffhomeservice.h>
#include <staffledgerservice.h>
#include <staffmarking.h>
#include <staffsheetinput.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <overlaydialog.h>
#include <recordingpresenter.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

namespace {

// Tells the two toast places apart: the loading overlay's own toast stands
// in the middle of the window, the application toast at its foot.
struct PlacedToasts : RecordingPresenter
{
    // Place and text are joined into one string, so a single comparison checks both. A message
    // shown in the wrong place fails even when its words are right.
    void showToast(const QString &text) override { messages.append(QStringLiteral("bottom: ") + text); }
    void showError(const QString &text) override { messages.append(QStringLiteral("middle: ") + text); }
};

// Set once in initTestCase and not again in init(), so a test that moves it has to put it back for
// the tests after it.
QDateTime s_now;

} // namespace

class tst_StaffSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { AppClock::fixed = nullptr; SQLHelper::closeForTesting(); }

    void worksAsTyped();
    void bounds_data();
    void bounds();
    void emptyWageUsesTheRate();
    void noAmountYetShowsTheLiteral();
    void buttonTakesTheFieldsShown_data();
    void buttonTakesTheFieldsShown();
    void prefillsFromTheStoredEntry();
    void daySheetOfALedgerDay();
    void tilesCloseTheDaySheet();
    void cardsInsideTheWindow();
    void boardFamily();

private:
    // The defaults give round figures in April 2024: 3000 over 30 days is 100 a day, and over 8
    // hours 12.5 an hour.
    qint64 addMember(const QString &type = QStringLiteral("Monthly"),
                     const QString &salary = QStringLiteral("3000"));
    StaffModel ledgerDay(qint64 staff, const QString &day);
    OverlayDialog *openLate(const StaffModel &row);
    OverlayDialog *openOver(const StaffModel &row);
    QLineEdit *field(OverlayDialog *sheet, const char *name);
    QString line(OverlayDialog *sheet, const char *name);
    // Replaces the field's text by typing, as the user would.
    void type(OverlayDialog *sheet, const char *name, const QString &text);
    QList<QVariantMap> marks();

    TestEnv m_env;
    PlacedToasts m_toasts;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<StaffLedgerService> m_ledger;
    // Runs on through all tests, so no offline id comes up twice in one run.
    int m_ids = 0;
};

void tst_StaffSheets::initTestCase()
{
    S::load(QStringLiteral("en"));
    AppClock::fixed = [] { return s_now; };
    s_now = QDateTime::fromString(QStringLiteral("2024-04-20 10:00:00"), TextForm::kStorage);
    // Replaces the source of offline ids with a countable one: off1, off2 and so on.
    StaffMarking::offlineIds = [this] { return QStringLiteral("off%1").arg(++m_ids); };
}

void tst_StaffSheets::init()
{
    // The database is closed before the environment is renewed, and the business row is inserted
    // after that, so it lands in the new one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    Session::phone = QStringLiteral("923001234567");
    // The blank at the end is part of the prefix: the amount is put right after it, as in "Rs
    // 250".
    Session::currencyPrefix = QStringLiteral("Rs ");
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', 'biz1')"), {});
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    m_window = std::make_unique<QMainWindow>();
    m_window->resize(1200, 800);
    m_window->setCentralWidget(new QWidget);
    // The window has to be shown, since isVisible() on a sheet inside a hidden window would be
    // false and the visibility checks would mean nothing.
    m_window->show();
    KitPresenter::install(m_window.get());
    // Set after the kit's presenter so that the messages land in m_toasts, where the tests read
    // them.
    UiBridge::setPresenter(&m_toasts);
    m_toasts.messages.clear();
    m_ledger = std::make_unique<StaffLedgerService>();
}

void tst_StaffSheets::cleanup()
{
    // Open sheets belong to the window and were given this service, so both are dropped after each
    // test and made anew by init().
    m_ledger.reset();
    m_window.reset();
    EventBus::removeAll(QStringLiteral("cancelView"));
}

qint64 tst_StaffSheets::addMember(const QString &type, const QString &salary)
{
    // Joined on 2024-01-01, so the February and April days used in these tests lie after the
    // joining date.
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Staff (bId, name, number, salary, working_hour, time_period, "
                       "joiningDate, fbId, entryDate, created_at, updated_at) "
                       "VALUES ('1', 'Asad Ali', '03001234567', ?, '8', ?, '2024-01-01', "
                       "'biz1/Staff/s1', '2024-01-01', '2024-01-01', '2024-01-01')"),
        {salary, type});
}

// A day row as the ledger builds it, from the member's month.
StaffModel tst_StaffSheets::ledgerDay(qint64 staff, const QString &day)
{
    StaffModel member;
    member.id = QString::number(staff);
    // Lists the month of s_now up to today, so the wanted day has to lie in it. For any other day,
    // or a build that doesn't finish, the caller gets a blank row. The ledger stays on this member
    // afterwards.
    m_ledger->onCreate(member);
    if (!Settle::on(m_ledger.get(), &StaffLedgerService::changed, [&] { return !m_ledger->busy; }))
        return {};
    for (const StaffModel &row : std::as_const(m_ledger->dayList)) {
        if (row.entryDate == day)
            return row;
    }
    return {};
}

OverlayDialog *tst_StaffSheets::openLate(const StaffModel &row)
{
    return BottomSheets::StaffLedgerAddLate(m_window->centralWidget(), m_ledger.get(), row);
}

OverlayDialog *tst_StaffSheets::openOver(const StaffModel &row)
{
    return BottomSheets::StaffLedgerAddOver(m_window->centralWidget(), m_ledger.get(), row);
}

QLineEdit *tst_StaffSheets::field(OverlayDialog *sheet, const char *name)
{
    // Gives null when the sheet has no such field. type() checks for that, but a test that uses
    // the result directly has to know that the name exists.
    return sheet->findChild<QLineEdit *>(QLatin1String(name));
}

QString tst_StaffSheets::line(OverlayDialog *sheet, const char *name)
{
    const auto *label = sheet->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

void tst_StaffSheets::type(OverlayDialog *sheet, const char *name, const QString &text)
{
    QLineEdit *edit = field(sheet, name);
    // QVERIFY leaves just this helper on failure, not the calling test, which goes on to its next
    // line.
    QVERIFY(edit);
    // All but the last key without an edit: the computation sees the whole text once.
    edit->setFocus();
    {
        // A text set whole is the user's too (as the accessibility interface
        // sets it): kept from the sheet until the last key.
        const QSignalBlocker quiet(edit);
        // For "30" the field is set to "3" and the 0 is typed. For an empty text it is set to "0",
        // which Backspace then removes. In both cases one real edit reaches the sheet.
        edit->setText(text.isEmpty() ? QStringLiteral("0") : text.chopped(1));
    }
    // Puts the cursor behind the text without selecting it. Otherwise the last key could land in
    // the wrong place or replace what was set.
    edit->end(false);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClick(edit, text.back().toLatin1());
}

QList<QVariantMap> tst_StaffSheets::marks()
{
    // Has no filter for deleted rows, so a count also covers entries merely flagged as deleted.
    // Ordered by id, first() is the oldest entry.
    return SqlExec::maps(QStringLiteral("SELECT * FROM Attendance ORDER BY id"));
}

void tst_StaffSheets::worksAsTyped()
{
    const StaffModel row = ledgerDay(addMember(), QStringLiteral("2024-04-15"));
    OverlayDialog *sheet = openOver(row);
    type(sheet, "sheetWageField", QStringLiteral("100"));
    // After a wage edit the separator loses its blanks.
    QCOMPARE(line(sheet, "sheetFormulaLine"), QStringLiteral("(Rs 100x00:00 Hrs)"));
    type(sheet, "sheetHoursField", QStringLiteral("2"));
    type(sheet, "sheetMinutesField", QStringLiteral("30"));
    // 2 hours and 30 minutes are 2.5 hours, at 100 an hour 250.
    QCOMPARE(m_ledger->sheetAmount, 250.0);
    QCOMPARE(line(sheet, "sheetAmountLine"), QStringLiteral("Rs 250"));
    // The last edit was to the minutes, so the blanks around the x are back. The hours appear as
    // typed, 2 and not 02.
    QCOMPARE(line(sheet, "sheetFormulaLine"), QStringLiteral("(Rs 100 x 2:30 Hrs)"));
    QCOMPARE(m_ledger->sheetHoursText, QStringLiteral("2"));
    QCOMPARE(m_ledger->sheetMinutesText, QStringLiteral("30"));
    // The fields write through to the service and outlive the sheet.
    QCOMPARE(m_ledger->overtimeWageController, QStringLiteral("100"));
    type(sheet, "sheetWageField", QStringLiteral("120"));
    QCOMPARE(line(sheet, "sheetFormulaLine"), QStringLiteral("(Rs 120x2:30 Hrs)"));
    QVERIFY(m_toasts.messages.isEmpty());

    // The late fine's line carries no sign after a computation in the sheet.
    sheet->reject();
    // The late sheet has its own wage, hours and minutes in the service, so the overtime values
    // typed above don't turn up here.
    OverlayDialog *late = openLate(row);
    type(late, "sheetWageField", QStringLiteral("60"));
    type(late, "sheetMinutesField", QStringLiteral("30"));
    // Half an hour at 60 is 30. A fine read from a stored entry is shown with a minus instead, see
    // prefillsFromTheStoredEntry.
    QCOMPARE(line(late, "sheetAmountLine"), QStringLiteral("Rs 30"));
    QCOMPARE(m_ledger->lateAmountText, QStringLiteral("Rs 30"));
    // Empty hours count 0 and show as 00.
    type(late, "sheetHoursField", QString());
    QCOMPARE(line(late, "sheetFormulaLine"), QStringLiteral("(Rs 60 x 00:30 Hrs)"));
}

void tst_StaffSheets::bounds_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("last");      // the field typed into last: hours, minutes, wage
    QTest::addColumn<QString>("message");   // "" for none
    // Worked out as wage times hours plus minutes over 60: 24 hours and 60 minutes are 25 hours,
    // at 60 an hour 1500.
    QTest::addColumn<QString>("amount");    // the amount line after it

    // Each row starts from wage 60, 1 hour, 0 minutes: "Rs 60".
    QTest::newRow("24 hours and 60 minutes pass") << "24" << "60" << "minutes" << "" << "Rs 1500";
    // The limit for hours lies above 24. The refused value changes no amount, and its message
    // stands in the middle, while that for the minutes stands at the foot.
    QTest::newRow("25 hours in hours") << "25" << "0" << "hours"
                                       << "middle: Please Enter valid hours & minutes" << "Rs 60";
    QTest::newRow("61 minutes in minutes") << "1" << "61" << "minutes"
                                           << "bottom: Please Enter valid hours & minutes" << "Rs 60";
    // The same 25 hours bring another message when the wage is the field being edited.
    QTest::newRow("25 hours, then the wage") << "25" << "0" << "wage"
                                             << "middle: The day only has 24:00 hours" << "Rs 60";
    // An edit of the wage lets the 61 minutes through: 60 for the hour and 61 for the minutes make
    // 121.
    QTest::newRow("61 minutes, then the wage") << "1" << "61" << "wage" << "" << "Rs 121";
    // Text that isn't a whole number is passed over silently while typing: no message, and the old
    // amount stays. The button does refuse it, see buttonTakesTheFieldsShown.
    QTest::newRow("hours 1.5") << "1.5" << "0" << "hours" << "" << "Rs 60";
    QTest::newRow("letters in the minutes") << "1" << "ab" << "minutes" << "" << "Rs 60";
    // Minus one hour at 60 gives -60, without a message.
    QTest::newRow("no lower bound") << "-1" << "0" << "hours" << "" << "Rs -60";
}

void tst_StaffSheets::bounds()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, last);
    QFETCH(QString, message);
    QFETCH(QString, amount);
    const StaffModel row = ledgerDay(addMember(), QStringLiteral("2024-04-15"));
    OverlayDialog *sheet = openLate(row);
    // These three edits make the common start of 1:00 at 60. Its amount and formula are what a
    // refused edit must leave standing.
    type(sheet, "sheetWageField", QStringLiteral("60"));
    type(sheet, "sheetHoursField", QStringLiteral("1"));
    type(sheet, "sheetMinutesField", QStringLiteral("0"));
    QCOMPARE(line(sheet, "sheetAmountLine"), QStringLiteral("Rs 60"));
    const QString formula = line(sheet, "sheetFormulaLine");
    // Drops what the preparation may have shown, so the comparison below sees the messages of the
    // last edit alone.
    m_toasts.messages.clear();

    // The other fields are set first without computing, then `last` typed.
    if (last != u"hours")
        m_ledger->lateHoursController = hours;
    // Writing to the service's value bypasses the field's edit, so nothing is computed until the
    // typing below.
    if (last != u"minutes")
        m_ledger->lateMinutesController = minutes;
    // For "wage" the same 60 is typed again, so a change in the amount can come only from the
    // hours or minutes set above.
    if (last == u"hours")
        type(sheet, "sheetHoursField", hours);
    else if (last == u"minutes")
        type(sheet, "sheetMinutesField", minutes);
    else
        type(sheet, "sheetWageField", QStringLiteral("60"));

    QCOMPARE(m_toasts.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(line(sheet, "sheetAmountLine"), amount);
    // An unchanged amount stands for a refused or unread value, and then the formula line must not
    // have moved either.
    if (amount == u"Rs 60")
        QCOMPARE(line(sheet, "sheetFormulaLine"), formula); // nothing moved
    if (last == u"hours")
        QCOMPARE(field(sheet, "sheetHoursField")->text(), hours); // the field keeps what was typed
}

void tst_StaffSheets::emptyWageUsesTheRate()
{
    // 3000 a month in April, 8 hours a day: 100 a day, 12.5 an hour.
    const StaffModel row = ledgerDay(addMember(), QStringLiteral("2024-04-15"));
    // Prepares the hourly rate that stands in for an empty wage. Without it the case at the end of
    // this test applies: nothing is worked out.
    QVERIFY(QCoro::waitFor(m_ledger->getSalary(row)));
    QCOMPARE(m_ledger->lateWageController, QStringLiteral("12.5"));
    OverlayDialog *sheet = openLate(row);
    type(sheet, "sheetWageField", QString());
    type(sheet, "sheetHoursField", QStringLiteral("2"));
    // The wage field is empty, so the prepared rate counts: 2 hours at 12.5 are 25.
    QCOMPARE(m_ledger->sheetAmount, 25.0);
    QCOMPARE(line(sheet, "sheetFormulaLine"), QStringLiteral("(Rs 12.5 x 2:00 Hrs)"));

    // Empty hours and minutes: nothing to pay, 00:00.
    type(sheet, "sheetHoursField", QString());
    // Emptied directly in the service, so the value is gone before the next edit triggers the
    // computation.
    m_ledger->lateMinutesController.clear();
    type(sheet, "sheetMinutesField", QString());
    QCOMPARE(m_ledger->sheetAmount, 0.0);
    QVERIFY(line(sheet, "sheetFormulaLine").endsWith(QLatin1String("00:00 Hrs)")));

    // No rate prepared and no wage: nothing is worked out, nothing said.
    auto other = std::make_unique<StaffLedgerService>();
    other->lateHoursController = QStringLiteral("3");
    // getSalary was not called on this service, so there is no rate to fall back on. edited() then
    // returns false and leaves the amount at 0.
    QVERIFY(!StaffSheetInput::edited(*other, StaffSheetInput::Sheet::LateFine,
                                     StaffSheetInput::Field::Hours));
    QCOMPARE(other->sheetAmount, 0.0);
    QVERIFY(m_toasts.messages.isEmpty());
}

void tst_StaffSheets::noAmountYetShowsTheLiteral()
{
    Session::currencyPrefix = QStringLiteral("$ ");
    const StaffModel row = ledgerDay(addMember(), QStringLiteral("2024-04-15"));
    OverlayDialog *sheet = openOver(row);
    // The line reads "Rs 0" until something has been computed, whatever prefix the session has.
    // The first computed amount below uses "$ ".
    QCOMPARE(line(sheet, "sheetAmountLine"), QStringLiteral("Rs 0"));
    type(sheet, "sheetWageField", QStringLiteral("10"));
    type(sheet, "sheetHoursField", QStringLiteral("1"));
    QCOMPARE(line(sheet, "sheetAmountLine"), QStringLiteral("$ 10"));
}

void tst_StaffSheets::buttonTakesTheFieldsShown_data()
{
    // Holds the field and the text, parted by a colon: "minutes:61" types 61 into the minutes.
    QTest::addColumn<QString>("refused");   // what the user typed after the accepted 2 hours
    QTest::addColumn<QString>("message");

    QTest::newRow("61 minutes refused") << "minutes:61" << "bottom: Please Enter valid hours & minutes";
    // Typing 1.5 shows no message by itself, as bounds() checks, so the press of the button is
    // where it gets refused.
    QTest::newRow("hours 1.5 unread") << "hours:1.5" << "bottom: Please Enter valid hours & minutes";
    // Typing the wage again accepts the 61 minutes for the amount, but the button checks the
    // fields once more and refuses.
    QTest::newRow("61 minutes through the wage") << "wage-after-minutes:61"
                                                 << "bottom: Please Enter valid hours & minutes";
    QTest::newRow("letters in the wage") << "wage:ab" << "bottom: Please Enter Valid Wage";
    // The one row that is stored. It shows that the press takes the 3 hours in the field and not
    // the 2 of the start.
    QTest::newRow("hours 3 typed, stored as shown") << "hours:3" << "";
}

void tst_StaffSheets::buttonTakesTheFieldsShown()
{
    QFETCH(QString, refused);
    QFETCH(QString, message);
    const StaffModel row = ledgerDay(addMember(), QStringLiteral("2024-04-15"));
    OverlayDialog *sheet = openLate(row);
    type(sheet, "sheetWageField", QStringLiteral("60"));
    type(sheet, "sheetHoursField", QStringLiteral("2"));
    type(sheet, "sheetMinutesField", QStringLiteral("0"));
    QCOMPARE(m_ledger->sheetAmount, 120.0);

    const QString where = refused.section(u':', 0, 0);
    const QString text = refused.section(u':', 1);
    // The minutes go in first and the wage after them, so the last computation before the press is
    // the one that lets 61 minutes pass.
    if (where == u"wage-after-minutes") {
        type(sheet, "sheetMinutesField", text);
        type(sheet, "sheetWageField", QStringLiteral("60"));
    } else {
        type(sheet, where == u"wage" ? "sheetWageField"
                    : where == u"hours" ? "sheetHoursField"
                                        : "sheetMinutesField",
             text);
    }
    // Typing may already have shown a message. Cleared here, the list holds just what the button
    // says.
    m_toasts.messages.clear();
    QTest::mouseClick(sheet->findChild<KitButton *>(QStringLiteral("sheetButton")), Qt::LeftButton);

    if (!message.isEmpty()) {
        QCOMPARE(m_toasts.messages, QStringList{message});
        QVERIFY(sheet->isVisible());
        // A write that was started in spite of the message gets time to arrive before the table is
        // checked.
        QCoreApplication::processEvents();
        QVERIFY(marks().isEmpty());
        return;
    }
    // Stored as the fields read at the press: 3 hours at 60, not 2.
    QVERIFY(Settle::on(m_ledger.get(), &StaffLedgerService::changed, [&] { return !marks().isEmpty(); }));
    QVERIFY(!sheet->isVisible());
    const QVariantMap stored = marks().first();
    QCOMPARE(stored.value("late_fine").toDouble(), 180.0);
    // Stored without leading zeros: 3 hours and 0 minutes become "3:0", not "3:00".
    QCOMPARE(stored.value("late_time").toString(), QStringLiteral("3:0"));
    // The day isn't marked present, so no day's wage is added and the total is the fine taken off:
    // 0 - 180.
    QCOMPARE(stored.value("totalSalary").toDouble(), -180.0);
    QCOMPARE(stored.value("isPresent").toInt(), 0);
}

void tst_StaffSheets::prefillsFromTheStoredEntry()
{
    const qint64 staff = addMember();
    // The total follows from the parts: a day's wage of 100 less the fine of 90 leaves 10.
    SqlExec::insert(QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, working_hour, todaysalary, "
                                   "totalSalary, isPresent, late_fine, late_time, overtime_hour, "
                                   "overtime_salary, created_at, updated_at) VALUES ('1', ?, "
                                   "'2024-04-15', '8', 100.0, 10.0, 1, 90.0, '1:30', '0', 0.0, "
                                   "'2024-04-15', '2024-04-15')"),
                    {staff});
    // Here overtime is added: 100 and 50 make 150. There is no late fine, so the late values have
    // to come from elsewhere.
    SqlExec::insert(QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, working_hour, todaysalary, "
                                   "totalSalary, isPresent, overtime_hour, overtime_salary, "
                                   "created_at, updated_at) VALUES ('1', ?, '2024-04-16', '8', "
                                   "100.0, 150.0, 1, '2:0', 50.0, '2024-04-16', '2024-04-16')"),
                    {staff});
    // A paid holiday that still carries a fine of 90 for 1:30. The last part of the test expects
    // these two to be ignored.
    SqlExec::insert(QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, working_hour, todaysalary, "
                                   "totalSalary, isPaid, late_fine, late_time, created_at, updated_at) "
                                   "VALUES ('1', ?, '2024-04-17', '8', 0.0, 100.0, 1, 90.0, '1:30', "
                                   "'2024-04-17', '2024-04-17')"),
                    {staff});

    // A late fine of 90 for 1:30: 1 a minute, 60 an hour.
    StaffModel row = ledgerDay(staff, QStringLiteral("2024-04-15"));
    QSignalSpy requested(m_ledger.get(), &StaffLedgerService::daySheetRequested);
    m_ledger->dayMenu(row);
    // The request may come before dayMenu returns or later, so the count is looked at first and
    // wait() is used only if it is still missing. One spy serves all three days, hence 1, 2 and 3.
    QVERIFY(requested.count() == 1 || requested.wait());
    QCOMPARE(m_ledger->lateWageController, QStringLiteral("60"));
    QCOMPARE(m_ledger->lateHoursController, QStringLiteral("1"));
    QCOMPARE(m_ledger->lateMinutesController, QStringLiteral("30"));
    // A stored fine is shown with a minus, and the sheet opened below keeps that text until a
    // field is edited.
    QCOMPARE(m_ledger->lateAmountText, QStringLiteral("Rs -90"));
    QCOMPARE(m_ledger->overtimeHoursController, QStringLiteral("0"));
    OverlayDialog *late = openLate(row);
    QCOMPARE(field(late, "sheetWageField")->text(), QStringLiteral("60"));
    QCOMPARE(line(late, "sheetAmountLine"), QStringLiteral("Rs -90"));
    late->reject();

    // An overtime of 50 for 2:00: 25 an hour.
    row = ledgerDay(staff, QStringLiteral("2024-04-16"));
    m_ledger->dayMenu(row);
    QVERIFY(requested.count() == 2 || requested.wait());
    // 50 divided by 2 hours is 25 an hour.
    QCOMPARE(m_ledger->overtimeWageController, QStringLiteral("25"));
    QCOMPARE(m_ledger->overtimeHoursController, QStringLiteral("2"));
    QCOMPARE(m_ledger->overtimeAmountText, QStringLiteral("Rs 50"));
    // This day has no fine to work back from, so the rate comes from the salary: 3000 over 30 days
    // and 8 hours is 12.5.
    QCOMPARE(m_ledger->lateWageController, QStringLiteral("12.5")); // getSalary's

    // A paid holiday keeps the rates of getSalary.
    row = ledgerDay(staff, QStringLiteral("2024-04-17"));
    m_ledger->dayMenu(row);
    QVERIFY(requested.count() == 3 || requested.wait());
    QCOMPARE(m_ledger->lateWageController, QStringLiteral("12.5"));
    QCOMPARE(m_ledger->lateHoursController, QStringLiteral("0"));
}

void tst_StaffSheets::daySheetOfALedgerDay()
{
    // The ledger lists the month of today, so the clock moves to February to get a day of that
    // month. It is put back before the first check, so a failing comparison can't leave it moved.
    s_now = QDateTime::fromString(QStringLiteral("2024-02-20 10:00:00"), TextForm::kStorage);
    const StaffModel row = ledgerDay(addMember(), QStringLiteral("2024-02-05"));
    s_now = QDateTime::fromString(QStringLiteral("2024-04-20 10:00:00"), TextForm::kStorage);
    QCOMPARE(row.name, QStringLiteral("Monday"));
    OverlayDialog *day = BottomSheets::StaffLedgerHome(m_window->centralWidget(), m_ledger.get(), row);
    QCOMPARE(line(day, "sheetName"), QStringLiteral("Monday"));
    // The day sheet gives the exact day, while the late sheet of the same row, checked below,
    // gives just the month and year.
    QCOMPARE(line(day, "sheetDate"), QStringLiteral("05 February, 24 - Not Marked"));
    day->reject();
    OverlayDialog *late = openLate(row);
    QCOMPARE(line(late, "sheetName"), QStringLiteral("Monday"));
    QCOMPARE(line(late, "sheetDate"), QStringLiteral("February 2024 - Not Marked"));

    StaffModel odd = row;
    // A date that can't be read is shown as it stands instead of an empty text. The status after
    // it still follows isPaid.
    odd.entryDate = QStringLiteral("someday");
    odd.isPaid = 1;
    day = BottomSheets::StaffLedgerHome(m_window->centralWidget(), m_ledger.get(), odd);
    QCOMPARE(line(day, "sheetDate"), QStringLiteral("someday - Paid"));
}

void tst_StaffSheets::tilesCloseTheDaySheet()
{
    const qint64 staff = addMember();
    const StaffModel row = ledgerDay(staff, QStringLiteral("2024-04-15"));
    QStringList board;
    QObject listener;
    // Subscribed before any tile is pressed, so the message sent by the paid mark can't be missed.
    EventBus::subscribe(QStringLiteral("cancelView"), &listener, [&](const QString &m) { board << m; });

    OverlayDialog *day = BottomSheets::StaffLedgerHome(m_window->centralWidget(), m_ledger.get(), row);
    QPointer<OverlayDialog> watch(day);
    QTest::mouseClick(day->findChild<KitButton *>(QStringLiteral("sheetOvertimeTile")), Qt::LeftButton);
    // The pointer turns null when the dialog is deleted, so this asks for more than a hidden
    // sheet. day must not be used after it until it is assigned again.
    QTRY_VERIFY(!watch);
    auto *overtime = m_window->findChild<OverlayDialog *>(QStringLiteral("staffOvertimeSheet"));
    QVERIFY(overtime && overtime->isVisible());
    overtime->reject();

    day = BottomSheets::StaffLedgerHome(m_window->centralWidget(), m_ledger.get(), row);
    QTest::mouseClick(day->findChild<KitButton *>(QStringLiteral("sheetPaidTile")), Qt::LeftButton);
    // Waits for the stored row and for the end of the rebuild, because the ledger is asked for the
    // same month again further down.
    QVERIFY(Settle::on(m_ledger.get(), &StaffLedgerService::changed, [&] { return !marks().isEmpty() && !m_ledger->busy; }));
    const QVariantMap stored = marks().first();
    QCOMPARE(stored.value("isPaid").toInt(), 1);
    // One day of a 30-day month at 3000 is 100, paid in full without a present mark.
    QCOMPARE(stored.value("totalSalary").toDouble(), 100.0);
    QCOMPARE(stored.value("entryDate").toString(), QStringLiteral("2024-04-15"));
    // The mark reached the board.
    QTRY_VERIFY(board.contains(QStringLiteral("updateData")));

    // A day already paid: the tile is the yellow one and calls the service again.
    const StaffModel paid = ledgerDay(staff, QStringLiteral("2024-04-15"));
    // The row was read anew after the save. The older copy still says unmarked and would give the
    // tile its other look.
    QCOMPARE(paid.isPaid, 1);
    day = BottomSheets::StaffLedgerHome(m_window->centralWidget(), m_ledger.get(), paid);
    auto *tile = day->findChild<KitButton *>(QStringLiteral("sheetPaidTile"));
    QCOMPARE(tile->textColor(), QColor::fromRgba(0xFFFFC300));
    QTest::mouseClick(tile, Qt::LeftButton);
    QVERIFY(Settle::on(m_ledger.get(), &StaffLedgerService::changed, [&] { return !m_ledger->busy; }));
    // The second press must not add another entry for the day. marks() has no filter, so a row
    // flagged as deleted would be counted too.
    QCOMPARE(marks().size(), 1);
}

void tst_StaffSheets::cardsInsideTheWindow()
{
    const StaffModel row = ledgerDay(addMember(), QStringLiteral("2024-04-15"));
    QWidget *window = m_window.get();
    OverlayDialog *late = openLate(row);
    // openLate passes the central widget, yet the sheet attaches itself to the window around it
    // and lies over the whole of it.
    QCOMPARE(late->parentWidget(), window);
    QVERIFY(!late->isWindow());
    QCOMPARE(late->card()->width(), 500);
    // Whole pixels can't halve every width exactly, so a difference of one is allowed.
    QVERIFY(qAbs(late->card()->geometry().center().x() - late->width() / 2) <= 1);
    late->reject();

    // The ledger's overtime sheet rises from the foot, across the window.
    OverlayDialog *over = openOver(row);
    QVERIFY(!over->isWindow());
    QCOMPARE(over->card()->width(), over->width());
    // bottom() of a QRect is its last pixel row, which is height() - 1 for a card that touches the
    // foot.
    QVERIFY(over->card()->geometry().bottom() >= over->height() - 1);
    QVERIFY(over->card()->geometry().top() > over->height() / 4);
    // A drag downwards closes it, as a tap outside does.
    QWidget *card = over->card();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 20), card->mapToGlobal(QPointF(200, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &press);
    // Qt reports a move with no button of its own and the held one in the button state. Without
    // the left button there it would not be a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 120), card->mapToGlobal(QPointF(200, 120)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &move);
    // The 100 pixels from y 20 to 120 are enough, and the sheet closes during the move: no release
    // is sent.
    QVERIFY(!over->isVisible());

    // The board's overtime sheet stays a centred card.
    StaffHomeService home;
    // The board's sheets take their date from the service, as boardFamily checks, whereas the
    // ledger's take it from the row.
    home.shownDate = QStringLiteral("Sat, 20 Apr 24");
    OverlayDialog *board = BottomSheets::StaffHomeAddOver(window, &home, row);
    QCOMPARE(board->card()->width(), 500);
    board->reject();
}

void tst_StaffSheets::boardFamily()
{
    StaffHomeService home;
    home.shownDate = QStringLiteral("Sat, 20 Apr 24");
    // This member is filled in by hand and not stored, since the texts checked here come from the
    // model and the service.
    StaffModel member;
    member.id = QStringLiteral("7");
    member.name = QStringLiteral("Asad Ali");
    member.isPresent = 1;
    member.overtime_hour = QStringLiteral("1:30");
    OverlayDialog *day = BottomSheets::StaffHome(m_window.get(), &home, member);
    // The row is a person here, so the name is shown where the ledger's sheet has the weekday.
    QCOMPARE(line(day, "sheetName"), QStringLiteral("Asad Ali"));
    QCOMPARE(line(day, "sheetDate"), QStringLiteral("Sat, 20 Apr 24 - Present"));
    QCOMPARE(day->findChild<KitButton *>(QStringLiteral("sheetOvertimeTile"))->textColor(),
             QColor::fromRgba(0xFF44AB54));
    QTest::mouseClick(day->findChild<KitButton *>(QStringLiteral("sheetLateTile")), Qt::LeftButton);
    auto *late = m_window->findChild<OverlayDialog *>(QStringLiteral("staffLateSheet"));
    QVERIFY(late);
    QCOMPARE(line(late, "sheetDate"), QStringLiteral("Sat, 20 Apr 24 - Present"));

    // The service closes the sheet once a save passed its checks.
    home.lateWageController = QStringLiteral("60");
    // The wage is valid and the time is 0:00, so the refusal has to be about the time. Set in the
    // service without an edit, the values are first looked at when the button is pressed.
    home.lateHoursController = QStringLiteral("0");
    home.lateMinutesController = QStringLiteral("0");
    QTest::mouseClick(late->findChild<KitButton *>(QStringLiteral("sheetButton")), Qt::LeftButton);
    QCOMPARE(m_toasts.messages, QStringList{QStringLiteral("bottom: Please Enter Valid Time")});
    // The time check failed, so the service has not closed the sheet and the entry can be
    // corrected.
    QVERIFY(late->isVisible());
}

QTEST_MAIN(tst_StaffSheets)
#include "tst_staffsheets.moc"
