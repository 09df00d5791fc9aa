// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <cashreportservice.h>
#include <businessreportservice.h>
#include <homeclassservice.h>
#include <partyreportservice.h>
#include <itemreportledgerservice.h>
#include <itemreportservice.h>

#include <appclock.h>
#include <choicerow.h>
#include <overlaydialog.h>
#include <recordingpresenter.h>
#include <reportfilters.h>
#include <reportperiodservice.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <s.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Drives the report period dialog through real widgets and checks what each choice writes into a
// report's period. Five report kinds run against the same expectations: makeReport() builds the
// service with its opener, openDialog() shows the dialog, a click on a row picks a period, and
// answerPicker() settles a date picker when the row needs one. The results are then read back
// through the pointers in periodFields(). Today comes from a fixed clock, which has to be set
// before a service is built because its anchors start from it. Window, environment, session and
// clock are renewed around each run.
enum class Kind { Cash, Business, Party, Items, Ledger };

const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

// The three services this library's own members drive, each with its opener.
struct Report
{
    // Owns the service when makeReport() built it. It stays null when a test keeps the service on
    // its own stack, as dateRangeFromTheWholeReport() does, so nothing is deleted twice.
    std::unique_ptr<QObject> owner;
    // Not owned. For the business and party kinds it is reached through the home service in owner,
    // so it must not be used once owner is gone.
    ReportPeriodService *period = nullptr;
    // The member that opens the dialog for this kind. The kinds share one signature, which lets a
    // single test body run all of them.
    void (*open)(QWidget *, ReportPeriodService *) = nullptr;
    // What tells the report's screens of a change: the owner, or its report.
    QObject *notifier = nullptr;
};

// Builds a fresh service and pairs it with the opener that belongs to it. The service lives on the
// heap, so the raw pointers stay valid when the Report is returned. Set the clock first, since the
// new service takes its starting anchors from it.
Report makeReport(Kind kind)
{
    Report report;
    switch (kind) {
    case Kind::Cash: {
        auto *cash = new CashReportService;
        report.owner.reset(cash);
        report.period = cash;
        report.open = &ReportFilters::cashRegisterReportFilter;
        break;
    }
    case Kind::Business:
    case Kind::Party: {
        // Business and party are both parts of one home service, so that service is the owner and
        // only the period and the opener differ.
        auto *home = new HomeClassService;
        report.owner.reset(home);
        const bool business = kind == Kind::Business;
        report.period = business ? &home->businessReport().period() : &home->partyReport().period();
        // Here the owner is the whole home service, which is not the object that reports a period
        // change, so the spy needs the period's own object. The other kinds leave notifier null
        // and the owner is watched instead.
        report.notifier = report.period->periodOwner();
        report.open = business ? &ReportFilters::ReportFiltersClass
                               : &ReportFilters::CustomerReportFiltersClass;
        break;
    }
    case Kind::Items: {
        auto *items = new ItemReportService;
        report.owner.reset(items);
        report.period = items;
        report.open = &ReportFilters::ItemReportFilter;
        break;
    }
    case Kind::Ledger: {
        auto *ledger = new ItemReportledgerService;
        report.owner.reset(ledger);
        report.period = ledger;
        report.open = &ReportFilters::ItemledgerReportFilter;
        break;
    }
    }
    return report;
}

// Makes the clock return one fixed moment until the next call or until cleanup() removes it. The
// moment is copied into the function, so the caller's variable may go away.
void fixClock(QDateTime now)
{
    AppClock::fixed = [now] { return now; };
}

// Not every report keeps a period label: the pointer is null for business, party and items. The
// dash keeps "no label" apart from a label that is empty.
QString labelOf(const ReportPeriodService::Fields &f)
{
    return f.periodLabel ? *f.periodLabel : QStringLiteral("-");
}

} // namespace

// Lets a Kind travel through the test tables, which store their cells as QVariant. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class tst_ReportFilters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name. The first and last of these four run once for the whole
    // class, while init() and cleanup() run around each test and, for a table, around each of its
    // rows.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // for each row. Renaming one without the other breaks the pair.
    void rows_data();
    void rows();
    void lastWeek_data();
    void lastWeek();
    void cashAllEndsOnTheLastEntry();
    void cashAllWithoutEntries();
    void thisMonthFromTheRadio_data();
    void thisMonthFromTheRadio();
    void cardLook_data();
    void cardLook();
    void singleDay_data();
    void singleDay();
    void dateRangeFromTheWholeReport();
    void dateRangeWhileAPeriodIsSet();
    void pickerClampsItsInitialDate_data();
    void pickerClampsItsInitialDate();
    void radioMarksAndDismiss();
    void reportGoneWhilePicking();

private:
    // These helpers look only at what is visible in m_window. They return null when the dialog, or
    // the widget inside it, is not there.
    OverlayDialog *shown(const QString &name) const;
    OverlayDialog *openDialog(const Report &report);
    ChoiceRow *row(const QString &name) const;
    QCalendarWidget *calendar() const;
    void answerPicker(std::optional<QDate> day);

    TestEnv m_env;
    // Lives as long as the test object and collects the messages shown to the user; init() empties
    // it so that one test's message can't count in the next.
    RecordingPresenter m_presenter;
    std::unique_ptr<QWidget> m_window;
    // Not owned here: it is a child of m_window, dies with it in cleanup() and is created again by
    // init().
    QWidget *m_opener = nullptr;
};

void tst_ReportFilters::initTestCase()
{
    // The tests compare period names, labels and messages with English text, so the English
    // strings must be loaded before the first of them runs.
    S::load(QStringLiteral("en"));
    UiBridge::setPresenter(&m_presenter);
}

void tst_ReportFilters::init()
{
    // The database is closed before the environment is renewed, so that each run starts on its own
    // data. cashAllWithoutEntries() relies on finding no entries left by an earlier test.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The cash entries inserted by cashAllEndsOnTheLastEntry() carry this same business id.
    Session::businessId = QStringLiteral("1");
    m_presenter.messages.clear();
    // Today is Thursday 10 February 2028 unless a test sets another day. February has 29 days that
    // year, so a month's end can't be mistaken for the 28th.
    fixClock(QDateTime(QDate(2028, 2, 10), QTime(15, 30)));
    m_window = std::make_unique<QWidget>();
    // The width matters: cardLook() expects the business card at 30 % of the window, which is 300
    // of these 1000 pixels.
    m_window->resize(1000, 700);
    m_opener = new QWidget(m_window.get());
    // A child widget counts as visible only when its window is shown, and shown() finds dialogs by
    // their visibility.
    m_window->show();
}

void tst_ReportFilters::cleanup()
{
    // The dialogs are found among the window's children, so one left open by a test goes away
    // here, after the test's own local services have ended.
    m_window.reset();
    AppClock::fixed = nullptr;
}

void tst_ReportFilters::cleanupTestCase()
{
    // The presenter is a member of this object, so the bridge must let go of its address before
    // the object is destroyed.
    UiBridge::setPresenter(nullptr);
    SQLHelper::closeForTesting();
}

// A closed dialog can still exist among the window's children, so a match by name is not enough
// and only a visible one is returned.
OverlayDialog *tst_ReportFilters::shown(const QString &name) const
{
    for (OverlayDialog *dialog : m_window->findChildren<OverlayDialog *>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Opening does not wait for an answer: the dialog is already up when the opener returns, and the
// test then clicks in it. Null means that it did not appear.
OverlayDialog *tst_ReportFilters::openDialog(const Report &report)
{
    report.open(m_opener, report.period);
    return shown(QStringLiteral("reportDurationDialog"));
}

ChoiceRow *tst_ReportFilters::row(const QString &name) const
{
    OverlayDialog *dialog = shown(QStringLiteral("reportDurationDialog"));
    return dialog ? dialog->findChild<ChoiceRow *>(name) : nullptr;
}

QCalendarWidget *tst_ReportFilters::calendar() const
{
    OverlayDialog *picker = shown(QStringLiteral("reportDatePicker"));
    return picker ? picker->findChild<QCalendarWidget *>(QStringLiteral("pickerCalendar")) : nullptr;
}

// Gives a day and presses OK, or cancels when there is no day. A failed QVERIFY in here leaves
// only this helper; the failure is recorded but the calling test goes on to its next line.
void tst_ReportFilters::answerPicker(std::optional<QDate> day)
{
    OverlayDialog *picker = shown(QStringLiteral("reportDatePicker"));
    QVERIFY(picker);
    if (day)
        calendar()->setSelectedDate(*day);
    auto *button = picker->findChild<QPushButton *>(day ? QStringLiteral("pickerOk")
                                                        : QStringLiteral("pickerCancel"));
    QTest::mouseClick(button, Qt::LeftButton);
    // This asks the picker that was answered and does not search by name again: after a start date
    // is accepted, the end picker may already be visible under the same name.
    QVERIFY(!picker->isVisible());
}

// Each row on a fixed day: the period's ends, name, label and anchors.
void tst_ReportFilters::rows_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("period"); // start, end, name, label ("-": none kept)
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");

    // The time of day is deliberate in effect: an anchor set from a calendar day is at midnight,
    // so an expected anchor at 15:30 shows that it holds the current moment.
    const QDateTime leap(QDate(2028, 2, 10), QTime(15, 30));
    // Last Month from January has to step back a year as well: 15 January 2028 gives 1 to 31
    // December 2027.
    const QDateTime january(QDate(2028, 1, 15), QTime(8, 0));
    const QDateTime lastDec(QDate(2027, 12, 1), QTime(0, 0));
    const QDateTime endDec(QDate(2027, 12, 31), QTime(0, 0));
    const QDateTime febFirst(QDate(2028, 2, 1), QTime(0, 0));

    // This Month ends today in these three members (the business report's
    // month end is the business report's own test).
    QTest::newRow("cash: leap February's This Month")
        << Kind::Cash << leap << "periodRow_thisMonth"
        << QStringList{"2028-02-01", "2028-02-10", "This Month", "This Month"}
        << QStringList{"01 Feb 28", "10 Feb 28"} << febFirst << leap;
    QTest::newRow("items: leap February's This Month")
        << Kind::Items << leap << "periodRow_thisMonth"
        << QStringList{"2028-02-01", "2028-02-10", "This Month", "-"}
        << QStringList{"01 Feb 28", "10 Feb 28"} << febFirst << leap;
    QTest::newRow("ledger: leap February's This Month")
        << Kind::Ledger << leap << "periodRow_thisMonth"
        << QStringList{"2028-02-01", "2028-02-10", "This Month", "This Month"}
        << QStringList{"01 Feb 28", "10 Feb 28"} << febFirst << leap;
    QTest::newRow("business: This Month ends on the month's last day")
        << Kind::Business << leap << "periodRow_thisMonth"
        << QStringList{"2028-02-01", "2028-02-29", "This Month", "-"}
        << QStringList{"01 Feb 28", "29 Feb 28"} << febFirst
        << QDateTime(QDate(2028, 2, 29), QTime(0, 0));
    // Only a click on the row itself gives the 10th. The same period chosen from the radio mark
    // ends on the 29th, as thisMonthFromTheRadio() checks, so the two paths must stay apart.
    QTest::newRow("party: This Month's row ends today")
        << Kind::Party << leap << "periodRow_thisMonth"
        << QStringList{"2028-02-01", "2028-02-10", "This Month", "-"}
        << QStringList{"01 Feb 28", "10 Feb 28"} << febFirst << leap;
    QTest::newRow("business: January's Last Month")
        << Kind::Business << january << "periodRow_lastMonth"
        << QStringList{"2027-12-01", "2027-12-31", "Last Month", "-"}
        << QStringList{"01 Dec 27", "31 Dec 27"} << lastDec << endDec;
    QTest::newRow("party: January's Last Month")
        << Kind::Party << january << "periodRow_lastMonth"
        << QStringList{"2027-12-01", "2027-12-31", "Last Month", "-"}
        << QStringList{"01 Dec 27", "31 Dec 27"} << lastDec << endDec;
    QTest::newRow("business: All") << Kind::Business << leap << "periodRow_all"
                                   << QStringList{"", "", "all", "-"}
                                   << QStringList{"Start Date", "End Date"} << leap << leap;
    QTest::newRow("party: All") << Kind::Party << leap << "periodRow_all"
                                << QStringList{"", "", "all", "-"}
                                << QStringList{"Start Date", "End Date"} << leap << leap;
    QTest::newRow("cash: January's Last Month is December")
        << Kind::Cash << january << "periodRow_lastMonth"
        << QStringList{"2027-12-01", "2027-12-31", "Last Month", "Last Month"}
        << QStringList{"01 Dec 27", "31 Dec 27"} << lastDec << endDec;
    QTest::newRow("items: January's Last Month")
        << Kind::Items << january << "periodRow_lastMonth"
        << QStringList{"2027-12-01", "2027-12-31", "Last Month", "-"}
        << QStringList{"01 Dec 27", "31 Dec 27"} << lastDec << endDec;
    // 31 March has no counterpart in February. The period must still be the whole month before,
    // from the 1st to the 29th in a leap year.
    QTest::newRow("ledger: Last Month of a leap March")
        << Kind::Ledger << QDateTime(QDate(2028, 3, 31), QTime(23, 0)) << "periodRow_lastMonth"
        << QStringList{"2028-02-01", "2028-02-29", "Last Month", "Last Month"}
        << QStringList{"01 Feb 28", "29 Feb 28"} << febFirst
        << QDateTime(QDate(2028, 2, 29), QTime(0, 0));
    // All: the whole report, the open labels, the anchors untouched.
    QTest::newRow("items: All") << Kind::Items << leap << "periodRow_all"
                                << QStringList{"", "", "all", "-"}
                                << QStringList{"Start Date", "End Date"} << leap << leap;
    // The stored name is "all" in small letters while the label is "All". Cash has no All row in
    // this table because its result depends on the stored entries; two tests of its own cover it.
    QTest::newRow("ledger: All keeps its label") << Kind::Ledger << leap << "periodRow_all"
                                                 << QStringList{"", "", "all", "All"}
                                                 << QStringList{"Start Date", "End Date"} << leap
                                                 << leap;
}

void tst_ReportFilters::rows()
{
    QFETCH(Kind, kind);
    QFETCH(QDateTime, now);
    QFETCH(QString, row);
    QFETCH(QStringList, period);
    // Comes before makeReport(), as the All rows expect both anchors to hold exactly this moment.
    fixClock(now);
    Report report = makeReport(kind);
    // The fields are pointers into the service, so this one copy keeps showing the current values
    // after each later click.
    const ReportPeriodService::Fields f = report.period->periodFields();
    // A period set before, so All has something to clear.
    *f.startDate = QStringLiteral("2020-01-01");
    *f.endDate = QStringLiteral("2020-01-02");
    // The notifier is known only as a QObject, so the signal is named by text and not by a member
    // pointer. The spy starts after the service is built and counts only what the choice causes.
    QSignalSpy notified(report.notifier ? report.notifier : report.owner.get(), SIGNAL(changed()));

    QVERIFY(openDialog(report));
    // The fetched column is also called row and hides the method, hence the explicit this.
    QVERIFY(this->row(row));
    this->row(row)->click();

    QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
    QCOMPARE((QStringList{*f.startDate, *f.endDate, *f.periodName, labelOf(f)}), period);
    QTEST((QStringList{*f.startLabel, *f.endLabel}), "labels");
    QTEST(*f.periodFrom, "from");
    QTEST(*f.periodTo, "to");
    // The number of notices differs between the kinds, so one is enough here; only the ledger's
    // All has its exact count checked.
    QVERIFY(notified.count() >= 1);
    // The ledger's All tells its listeners before and after the reload.
    if (kind == Kind::Ledger && row == QLatin1String("periodRow_all"))
        QCOMPARE(notified.count(), 3);

    // The next opening marks the choice.
    QVERIFY(openDialog(report));
    QVERIFY(this->row(row)->marked());
    QCOMPARE(this->row(row)->labelColour(), QColor(0xFFE74425));
    QVERIFY(!this->row(QStringLiteral("periodRow_dateRange"))->marked());
}

// Last Week from today − 8 by the week rule, for each weekday, a 3rd of a
// month and across a year end.
void tst_ReportFilters::lastWeek_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // 7 to 13 February 2028 run Monday to Sunday.
    QTest::newRow("Monday: 15 to 9 days ago") << QDate(2028, 2, 7) << "2028-01-23" << "2028-01-29";
    QTest::newRow("Tuesday: 8 to 2 days ago") << QDate(2028, 2, 8) << "2028-01-31" << "2028-02-06";
    QTest::newRow("Wednesday") << QDate(2028, 2, 9) << "2028-01-30" << "2028-02-05";
    QTest::newRow("Thursday") << QDate(2028, 2, 10) << "2028-01-30" << "2028-02-05";
    QTest::newRow("Friday") << QDate(2028, 2, 11) << "2028-01-30" << "2028-02-05";
    QTest::newRow("Saturday") << QDate(2028, 2, 12) << "2028-01-30" << "2028-02-05";
    QTest::newRow("Sunday: 14 to 8 days ago") << QDate(2028, 2, 13) << "2028-01-30" << "2028-02-05";
    QTest::newRow("the 3rd: base in the month before") << QDate(2028, 3, 3) << "2028-02-20"
                                                       << "2028-02-26";
    QTest::newRow("across the year end") << QDate(2028, 1, 3) << "2027-12-19" << "2027-12-25";
}

void tst_ReportFilters::lastWeek()
{
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, end);
    fixClock(QDateTime(today, QTime(12, 0)));
    // The week is taken around the day eight days back. On Thursday 10 February that is Wednesday
    // the 2nd, giving 30 January to 5 February. A base on Sunday gives the seven days before it,
    // and a base on Monday starts the week on that Monday.
    const QDate base = today.addDays(-8);
    for (Kind kind : {Kind::Cash, Kind::Business, Kind::Party, Kind::Items, Kind::Ledger}) {
        Report report = makeReport(kind);
        const ReportPeriodService::Fields f = report.period->periodFields();
        // One value serves for both ends because a new service starts with equal anchors. Last
        // Week must leave both alone, unlike Last Month, which moves them.
        const QDateTime anchor = *f.periodFrom;
        QVERIFY(openDialog(report));
        row(QStringLiteral("periodRow_lastWeek"))->click();
        QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
        QCOMPARE(*f.startDate, start);
        QCOMPARE(*f.endDate, end);
        QCOMPARE(*f.periodName, QStringLiteral("Last Week"));
        // Only the cash and ledger reports keep a label; for the others the pointer is null and
        // must not be followed.
        if (f.periodLabel)
            QCOMPARE(*f.periodLabel, QStringLiteral("Last Week"));
        QCOMPARE(*f.periodFrom, anchor);
        QCOMPARE(*f.periodTo, anchor);
    }
    // Every service's week operations are the one rule.
    CashReportService cash;
    ItemReportService items;
    QCOMPARE(ReportFilters::firstDayOfWeek(base).toString(Qt::ISODate), start);
    QCOMPARE(ReportFilters::lastDayOfWeek(base).toString(Qt::ISODate), end);
    QCOMPARE(cash.getFirstDayOfWeek(base), ReportFilters::firstDayOfWeek(base));
    QCOMPARE(cash.getLastDayOfWeek(base), ReportFilters::lastDayOfWeek(base));
    QCOMPARE(items.getFirstDayOfWeek(base), ReportFilters::firstDayOfWeek(base));
    QCOMPARE(items.getLastDayOfWeek(base), ReportFilters::lastDayOfWeek(base));
}

void tst_ReportFilters::cashAllEndsOnTheLastEntry()
{
    // The latest entry is three days old; a deleted later one does not count.
    SQLHelper::insertCashEntry(QStringLiteral("1"), QStringLiteral("2028-01-05 09:00:00"), 100, 0,
                               QString(), QStringLiteral("biz/CashRegister/c1"), kCreated,
                               QString(), QStringLiteral("c1"));
    // This entry sets the expected end. Its time of 18:00 is dropped and the period ends on
    // "2028-02-07".
    SQLHelper::insertCashEntry(QStringLiteral("1"), QStringLiteral("2028-02-07 18:00:00"), 0, 40,
                               QString(), QStringLiteral("biz/CashRegister/c2"), kCreated,
                               QString(), QStringLiteral("c2"));
    // The returned id is needed to delete the entry again. If deleted entries counted, the period
    // would end on the 9th; if All ended today, on the 10th.
    const qint64 later = SQLHelper::insertCashEntry(
        QStringLiteral("1"), QStringLiteral("2028-02-09 10:00:00"), 0, 5, QString(),
        QStringLiteral("biz/CashRegister/c3"), kCreated, QString(), QStringLiteral("c3"));
    SQLHelper::deleteCashEntry(QString::number(later), kCreated);
    CashReportService cash;
    // Makes sure the report does not start on All, so the "all" checked below comes from the
    // click.
    QCOMPARE(cash.periodName, QStringLiteral("This Month"));

    ReportFilters::cashRegisterReportFilter(m_opener, &cash);
    row(QStringLiteral("periodRow_all"))->click();

    QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
    QCOMPARE(cash.startDate, QStringLiteral("2028-01-05"));
    QCOMPARE(cash.endDate, QStringLiteral("2028-02-07"));
    QCOMPARE(cash.startLabel, QStringLiteral("05 Jan 28"));
    QCOMPARE(cash.endLabel, QStringLiteral("07 Feb 28"));
    QCOMPARE(cash.periodName, QStringLiteral("all"));
    QCOMPARE(cash.periodLabel, QStringLiteral("All"));
    // The notice about missing entries belongs only to the empty case, which the next test covers.
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_ReportFilters::cashAllWithoutEntries()
{
    CashReportService cash;
    // The day book's own start: this month.
    cash.startDate = QStringLiteral("2028-02-01");
    // A new cash report has empty dates. Setting them to a real period makes it visible if All
    // cleared or replaced them when there is nothing to show.
    cash.endDate = QStringLiteral("2028-02-10");
    QSignalSpy notified(&cash, &CashReportService::changed);

    ReportFilters::cashRegisterReportFilter(m_opener, &cash);
    row(QStringLiteral("periodRow_all"))->click();

    QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("No entry exist!")});
    QCOMPARE(cash.startDate, QStringLiteral("2028-02-01"));
    QCOMPARE(cash.endDate, QStringLiteral("2028-02-10"));
    QCOMPARE(cash.periodName, QStringLiteral("This Month"));
    QCOMPARE(cash.periodLabel, QStringLiteral("This Month"));
    // The dialog closes and listeners are told once, even though the period, its name and its
    // label all stay as they were.
    QCOMPARE(notified.count(), 1);
}

// The party report's This Month ends on the month's last day from its radio
// mark, as the business report's does from both.
void tst_ReportFilters::thisMonthFromTheRadio_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("business") << Kind::Business;
    QTest::newRow("party") << Kind::Party;
}

void tst_ReportFilters::thisMonthFromTheRadio()
{
    QFETCH(Kind, kind);
    Report report = makeReport(kind);
    const ReportPeriodService::Fields f = report.period->periodFields();
    QVERIFY(openDialog(report));
    // The click goes to the mark inside the row and not to the row, because the two take different
    // paths in the party report. Today is the 10th, so an end on the 29th can only come from the
    // month's end.
    QTest::mouseClick(row(QStringLiteral("periodRow_thisMonth"))->radio(), Qt::LeftButton);
    QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
    QCOMPARE((QStringList{*f.startDate, *f.endDate, *f.periodName}),
             (QStringList{"2028-02-01", "2028-02-29", "This Month"}));
    QCOMPARE(*f.periodTo, QDateTime(QDate(2028, 2, 29), QTime(0, 0)));
}

void tst_ReportFilters::cardLook_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("markFirst");
    QTest::newRow("cash") << Kind::Cash << 400 << true;
    QTest::newRow("business: 30 % of the window") << Kind::Business << 300 << true;
    QTest::newRow("party") << Kind::Party << 500 << true;
    QTest::newRow("items: mark at the end") << Kind::Items << 500 << false;
    QTest::newRow("ledger: mark at the end") << Kind::Ledger << 500 << false;
}

void tst_ReportFilters::cardLook()
{
    QFETCH(Kind, kind);
    Report report = makeReport(kind);
    OverlayDialog *dialog = openDialog(report);
    QVERIFY(dialog);
    QTEST(dialog->card()->width(), "width");
    ChoiceRow *all = row(QStringLiteral("periodRow_all"));
    // Compares the left edges of mark and label, which tells their order in the left-to-right
    // layout used here.
    QTEST(all->radio()->x() < all->label()->x(), "markFirst");
    // The period last chosen ("all" at first, "This Month" in the cash register).
    QCOMPARE(all->marked(), kind != Kind::Cash);
    // Together with the line above this pins the starting choice: This Month for cash, All for the
    // other four.
    QCOMPARE(row(QStringLiteral("periodRow_thisMonth"))->marked(), kind == Kind::Cash);
}

void tst_ReportFilters::singleDay_data()
{
    QTest::addColumn<Kind>("kind");
    // True when the report takes the name "Single Day" as soon as the row is clicked, before a day
    // is picked. The party report takes it only with the picked day.
    QTest::addColumn<bool>("marksFirst");
    QTest::newRow("cash") << Kind::Cash << true;
    QTest::newRow("business") << Kind::Business << true;
    QTest::newRow("party: keeps the earlier choice") << Kind::Party << false;
    QTest::newRow("items") << Kind::Items << true;
    QTest::newRow("ledger") << Kind::Ledger << true;
}

// Cancelled: the marks stay on an unchanged period; picked: one day.
void tst_ReportFilters::singleDay()
{
    QFETCH(Kind, kind);
    Report report = makeReport(kind);
    const ReportPeriodService::Fields f = report.period->periodFields();
    QVERIFY(openDialog(report));
    row(QStringLiteral("periodRow_lastMonth"))->click();
    // Holds 1 to 31 January, from Last Month. A cancelled picker has to leave exactly these two
    // dates.
    const QStringList before{*f.startDate, *f.endDate};

    QVERIFY(openDialog(report));
    row(QStringLiteral("periodRow_singleDay"))->click();
    QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
    QCalendarWidget *days = calendar();
    QVERIFY(days);
    QCOMPARE(days->minimumDate(), QDate(2015, 8, 1));
    QCOMPARE(days->maximumDate(), QDate(2100, 1, 1));
    // The picker opens on today. Last Month has just moved the anchors to 1 and 31 January, so
    // this also shows that it does not start from them.
    QCOMPARE(days->selectedDate(), QDate(2028, 2, 10));
    QCOMPARE(days->locale().language(), QLocale::English);
    answerPicker(std::nullopt);
    QFETCH(bool, marksFirst);
    QCOMPARE((QStringList{*f.startDate, *f.endDate}), before);
    QCOMPARE(*f.periodName, marksFirst ? QStringLiteral("Single Day") : QStringLiteral("Last Month"));
    // The reports that keep a label are among those that change their name at the click, so the
    // label needs no case for the party report.
    if (f.periodLabel)
        QCOMPARE(*f.periodLabel, QStringLiteral("Single Day"));
    QVERIFY(openDialog(report));
    QCOMPARE(row(QStringLiteral("periodRow_singleDay"))->marked(), marksFirst);
    QCOMPARE(row(QStringLiteral("periodRow_lastMonth"))->marked(), !marksFirst);

    // The dialog opened for the check of the marks is still up, so its row can be clicked without
    // opening it again.
    row(QStringLiteral("periodRow_singleDay"))->click();
    answerPicker(QDate(2028, 2, 3));
    QCOMPARE((QStringList{*f.startDate, *f.endDate, *f.startLabel, *f.endLabel}),
             (QStringList{"2028-02-03", "2028-02-03", "03 Feb 28", "03 Feb 28"}));
    QCOMPARE(*f.periodName, QStringLiteral("Single Day"));
}

// After All (no end set): the start picker runs up to today from periodFrom;
// the end picker starts at 1 December 2018, so an end before the start can
// be picked. A cancelled end keeps the period but not the start anchor.
void tst_ReportFilters::dateRangeFromTheWholeReport()
{
    fixClock(QDateTime(QDate(2028, 1, 20), QTime(9, 0)));
    // Built while the clock stands at 20 January and used on 10 February, so the checks can tell a
    // picker that starts from an anchor from one that starts from today.
    ItemReportledgerService ledger; // anchors: 20 January
    fixClock(QDateTime(QDate(2028, 2, 10), QTime(15, 30)));
    // No owner is given, as the ledger lives on the stack and ends with the test.
    Report report{nullptr, &ledger, &ReportFilters::ItemledgerReportFilter};

    QVERIFY(openDialog(report));
    row(QStringLiteral("periodRow_dateRange"))->click();
    QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
    auto *title = shown(QStringLiteral("reportDatePicker"))->findChild<QLabel *>("pickerTitle");
    QCOMPARE(title->text(), QStringLiteral("Start Date"));
    QCOMPARE(calendar()->minimumDate(), QDate(2015, 8, 1));
    QCOMPARE(calendar()->selectedDate(), QDate(2028, 1, 20));
    QCOMPARE(calendar()->maximumDate(), QDate(2028, 2, 10));
    answerPicker(QDate(2028, 1, 25));
    // The start anchor is written as soon as the start is accepted, before the end is known. That
    // is why it survives when the end picker is cancelled.
    QCOMPARE(ledger.periodFrom, QDateTime(QDate(2028, 1, 25), QTime(0, 0)));
    title = shown(QStringLiteral("reportDatePicker"))->findChild<QLabel *>("pickerTitle");
    QCOMPARE(title->text(), QStringLiteral("End Date"));
    QCOMPARE(calendar()->minimumDate(), QDate(2018, 12, 1));
    // The end picker opens on periodTo, still 20 January, and not on the 25th that was just
    // picked.
    QCOMPARE(calendar()->selectedDate(), QDate(2028, 1, 20));
    QCOMPARE(calendar()->maximumDate(), QDate(2028, 2, 10));
    answerPicker(std::nullopt);
    QCOMPARE(ledger.startDate, QString());
    QCOMPARE(ledger.periodName, QStringLiteral("all"));
    QCOMPARE(ledger.periodLabel, QStringLiteral("All"));

    // The next start picker opens at the start picked before.
    QVERIFY(openDialog(report));
    row(QStringLiteral("periodRow_dateRange"))->click();
    QCOMPARE(calendar()->selectedDate(), QDate(2028, 1, 25));
    answerPicker(QDate(2028, 1, 25));
    // The end may lie before the start here because the end picker's first day is fixed at 1
    // December 2018. Both dates are stored as picked and are not swapped.
    answerPicker(QDate(2028, 1, 2)); // before the start: an empty period
    QCOMPARE((QStringList{ledger.startDate, ledger.endDate, ledger.startLabel, ledger.endLabel}),
             (QStringList{"2028-01-25", "2028-01-02", "25 Jan 28", "02 Jan 28"}));
    QCOMPARE(ledger.periodTo, QDateTime(QDate(2028, 1, 2), QTime(0, 0)));
    QCOMPARE(ledger.periodName, QStringLiteral("Date Range"));
    QCOMPARE(ledger.periodLabel, QStringLiteral("Date Range"));
}

// With a period set the start picker offers no day after periodTo, and the
// end picker begins at the picked start.
void tst_ReportFilters::dateRangeWhileAPeriodIsSet()
{
    CashReportService cash;
    ReportFilters::cashRegisterReportFilter(m_opener, &cash);
    row(QStringLiteral("periodRow_lastMonth"))->click(); // 1 to 31 January

    ReportFilters::cashRegisterReportFilter(m_opener, &cash);
    row(QStringLiteral("periodRow_dateRange"))->click();
    // With a period set the start picker opens on its end, 31 January, and not on periodFrom,
    // which is 1 January.
    QCOMPARE(calendar()->selectedDate(), QDate(2028, 1, 31));
    QCOMPARE(calendar()->maximumDate(), QDate(2028, 1, 31));
    answerPicker(QDate(2028, 1, 10));
    QCOMPARE(calendar()->minimumDate(), QDate(2028, 1, 10));
    QCOMPARE(calendar()->selectedDate(), QDate(2028, 1, 31));
    // The old end limits only the start. The new end may run up to today, so 4 February can be
    // picked although the period ended on 31 January.
    QCOMPARE(calendar()->maximumDate(), QDate(2028, 2, 10));
    answerPicker(QDate(2028, 2, 4));
    QCOMPARE((QStringList{cash.startDate, cash.endDate, cash.startLabel, cash.endLabel}),
             (QStringList{"2028-01-10", "2028-02-04", "10 Jan 28", "04 Feb 28"}));
    QCOMPARE(cash.periodName, QStringLiteral("Date Range"));
    QCOMPARE(cash.periodLabel, QStringLiteral("Date Range"));
}

void tst_ReportFilters::pickerClampsItsInitialDate_data()
{
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("inside") << QDate(2020, 5, 5) << QDate(2020, 5, 5);
    QTest::newRow("after the last date") << QDate(2028, 2, 29) << QDate(2028, 2, 10);
    QTest::newRow("before the first date") << QDate(2017, 3, 1) << QDate(2018, 12, 1);
    // An invalid date can't be shown, so the picker falls back to the first day allowed.
    QTest::newRow("no initial date") << QDate() << QDate(2018, 12, 1);
}

void tst_ReportFilters::pickerClampsItsInitialDate()
{
    QFETCH(QDate, initial);
    // The outer value tells whether the callback has run at all, the inner one whether it brought
    // a day or a cancel.
    std::optional<std::optional<QDate>> answered;
    ReportFilters::pickDate(m_opener, {QStringLiteral("End Date"), QDate(2018, 12, 1), initial,
                                       QDate(2028, 2, 10)},
                            [&answered](std::optional<QDate> day) { answered = day; });
    QVERIFY(!answered); // answered later, from the picker
    QTEST(calendar()->selectedDate(), "shown");
    // Accepts the date as it stands, so the answer has to be the clamped day: 29 February comes
    // back as 10 February.
    answerPicker(calendar()->selectedDate());
    QVERIFY(answered);
    QTEST(answered->value(), "shown");
}

// A tap on the chosen row's mark does nothing; on another row's it runs the
// row. A tap outside closes without a change.
void tst_ReportFilters::radioMarksAndDismiss()
{
    CashReportService cash;
    QSignalSpy notified(&cash, &CashReportService::changed);
    ReportFilters::cashRegisterReportFilter(m_opener, &cash);
    OverlayDialog *dialog = shown(QStringLiteral("reportDurationDialog"));
    QVERIFY(row(QStringLiteral("periodRow_thisMonth"))->marked());
    QCOMPARE(dialog->card()->width(), 400);
    // This Month is already the chosen row, so its mark must neither close the dialog nor notify
    // anyone.
    QTest::mouseClick(row(QStringLiteral("periodRow_thisMonth"))->radio(), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(notified.count(), 0);

    // The dialog itself takes the click near its top left corner, away from the card, and treats
    // it as a dismissal.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!dialog->isVisible());
    // Still empty as in a new report, so dismissing did not write out dates for the marked This
    // Month.
    QCOMPARE(cash.startDate, QString());
    QCOMPARE(notified.count(), 0);

    ReportFilters::cashRegisterReportFilter(m_opener, &cash);
    QTest::mouseClick(row(QStringLiteral("periodRow_lastMonth"))->radio(), Qt::LeftButton);
    QVERIFY(!shown(QStringLiteral("reportDurationDialog")));
    QCOMPARE(cash.periodName, QStringLiteral("Last Month"));
    QCOMPARE(cash.startDate, QStringLiteral("2028-01-01"));
    // The widget given at the last opening is still on record after the dialog has closed.
    QCOMPARE(ReportFilters::opener(), m_opener);

    // Runs only when the variable names a folder. It then saves pictures of the dialog and the
    // picker in both layout directions and adds no checks on how they look.
    if (const QByteArray shots = qgetenv("TOLVARANE_SHOTS"); !shots.isEmpty()) {
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QGuiApplication::setLayoutDirection(direction);
            const QString side = direction == Qt::LeftToRight ? "ltr" : "rtl";
            ReportFilters::cashRegisterReportFilter(m_opener, &cash);
            // Lets pending layout and paint events run first, so that the grabbed picture shows
            // the finished dialog.
            QCoreApplication::processEvents();
            m_window->grab().save(QString::fromLocal8Bit(shots) + "/period-dialog-" + side + ".png");
            row(QStringLiteral("periodRow_dateRange"))->click();
            QCoreApplication::processEvents();
            m_window->grab().save(QString::fromLocal8Bit(shots) + "/period-picker-" + side + ".png");
            answerPicker(std::nullopt);
        }
        // The direction belongs to the whole application, and tests such as cardLook() compare
        // positions from left to right, so it is put back.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
}

// A report that ends while its picker is open takes no answer.
void tst_ReportFilters::reportGoneWhilePicking()
{
    // Held by a pointer so that the report can be ended in the middle of the test while its picker
    // stays open.
    auto items = std::make_unique<ItemReportService>();
    ReportFilters::ItemReportFilter(m_opener, items.get());
    row(QStringLiteral("periodRow_singleDay"))->click();
    items.reset();
    // The picker must still accept the click and close; the answer has to notice that its report
    // has ended and write nothing.
    answerPicker(QDate(2028, 2, 3)); // nothing to write into
    QVERIFY(!shown(QStringLiteral("reportDatePicker")));
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the test class is declared in this source and not in a header.
QTEST_MAIN(tst_ReportFilters)
#include "tst_reportfilters.moc"
