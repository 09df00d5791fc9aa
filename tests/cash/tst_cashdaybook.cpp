// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tst_cashdayfixture.h"

#include <cashdayentrymodel.h>
#include <cashdayrowmodel.h>
#include <cashreport.h>
#include <cashreportservice.h>
#include <previousdate.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <bookread.h>
#include <colorclass.h>
#include <databaselock.h>
#include <helperfunctions.h>
#include <layoutdirections.h>
#include <networkbottomsheet.h>
#include <owntexts.h>
#include <paintrecorder.h>
#include <recordingpresenter.h>
#include <sqlexec.h>
#include <testenv.h>
#include <threedotspinner.h>
#include <uibridge.h>

#include <s.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include <QCoro/QCoroTask>

using namespace CashDayFixture;

namespace {

// Checks a cash day book from its arithmetic up to its screen. Entries are written to a test
// database, a report service turns a period into one row per day, and the tests read the results
// from the service's fields, its two list models, the widgets of the screen or a recorded painting
// of a row. The clock is fixed, and connectivity and messages go through test doubles, so results
// do not depend on the day or the machine. The database is renewed before each run, and the tests
// add their entries before they build or open the book, since a period's rows are read when it is
// loaded.
const QColor kGrey = QColor::fromRgba(0xFF9494B8);
// Balances count money out minus money in. A positive balance therefore means more has gone out
// and is expected in red, and a negative one is expected in green.
const QColor kRed = QColor::fromRgba(0xFFF00000);
const QColor kGreen = QColor::fromRgba(0xFF44AB54);

// Row 0 of `list` as its delegate paints it, the row's left edge at x 0.
void paintFirstRow(QListView *list, PaintRecorder *recorder)
{
    // Row 0 must exist, so callers check the row count first. The delegate is called directly,
    // without the view, and what it draws lands in the recorder instead of on the screen.
    const QModelIndex index = list->model()->index(0, 0);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), recorder->size());
    // The direction is taken from the list, so a right-to-left list is recorded as it would be
    // shown. The state says enabled and nothing more, which keeps selection and hover out of the
    // recording.
    option.direction = list->layoutDirection();
    option.state = QStyle::State_Enabled;
    QPainter painter(recorder);
    list->itemDelegateForIndex(index)->paint(&painter, option, index);
}

// The size comes from the view's own layout, so the list must be laid out and hold a row before
// this is called. A recorder of this size gives the delegate the same room as on screen.
QSize rowSize(QListView *list)
{
    return list->visualRect(list->model()->index(0, 0)).size();
}

// Loads a period the way the tests need it: the business and both dates go in first, because the
// load reads them from the service. The rows are there when this returns, so callers compare them
// at once.
void build(CashReportService &service, const QString &start, const QString &end)
{
    service.businessId = Session::businessId;
    service.startDate = start;
    service.endDate = end;
    service.loadDateWiseData(nullptr);
}

// Reads the colour from the label's dynamic property cashTint. If the property is missing, the
// result is an invalid QColor, which equals none of the expected colours, so the comparison fails.
QColor labelColour(QLabel *label)
{
    return label->property("cashTint").value<QColor>();
}

} // namespace

// Qt Test runs the private slots: initTestCase and cleanupTestCase once around the whole, init and
// cleanup around each test function and each of its data rows. A slot ending in _data fills the
// table for the test of the same name.
class tst_CashDayBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void balanceRule_data();
    void balanceRule();
    void entriesBeforeThePeriod();
    void periodShapes_data();
    void periodShapes();
    void newestDayOpensOnlyAtTheFirstBuild();
    void overlappingBuilds();
    void openingStep_data();
    void openingStep();

    void openingWithTheFileLocked();
    void screenShowsTheDays_data();
    void screenShowsTheDays();
    void screenWithoutDays();
    void listsResetOncePerLoad();
    void localChangesMoveTheirRows();
    void urduRowsReadByTheirOwnDirection();
    void shots_data();
    void shots();

private:
    TestEnv m_env;
    // Keeps the messages the book would have shown to the user. UiBridge is given its address, so
    // it has to be taken back before this object goes.
    RecordingPresenter m_presenter;
};

void tst_CashDayBook::initTestCase()
{
    S::load(QStringLiteral("en"));
    // With the clock standing at kNow, the opening period is known in advance: the tests expect 1
    // to 20 March 2024, which makes 20 day rows.
    AppClock::fixed = [] { return kNow; };
    UiBridge::setPresenter(&m_presenter);
}

// Gives each run its own start: a closed connection, a renewed environment, a fresh business and
// an empty message list. Tests compare the complete message list, so a message left from the run
// before would fail them.
void tst_CashDayBook::init()
{
    // The connection is closed before the environment is renewed, so the business added next is
    // not written through a connection from the previous run.
    SQLHelper::closeForTesting();
    m_env.renew();
    addBusiness();
    m_presenter.messages.clear();
    HelperFunctions::setConnectivityOverride(true);
}

// Runs after a failed test as well, which is why direction, connectivity and language are put back
// here and not at the end of the tests that change them.
void tst_CashDayBook::cleanup()
{
    QApplication::setLayoutDirection(Qt::LeftToRight);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    S::load(QStringLiteral("en"));
}

void tst_CashDayBook::cleanupTestCase()
{
    // The fixed clock and the presenter are global settings. The presenter is a member of this
    // object, so its pointer is withdrawn while the object still exists.
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
    SQLHelper::closeForTesting();
}

// One row for each sign of the balance. The text carries no minus sign: -1500.5 reads "Rs
// 1,500.5", and the colour alone tells the direction.
void tst_CashDayBook::balanceRule_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("exactly 0 is grey") << 0.0 << "Rs 0" << kGrey;
    QTest::newRow("more out than in is red") << 250.0 << "Rs 250" << kRed;
    QTest::newRow("more in than out is green, without sign") << -1500.5 << "Rs 1,500.5" << kGreen;
}

void tst_CashDayBook::balanceRule()
{
    QFETCH(double, balance);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(CashReportService::balanceText(balance), text);
    QCOMPARE(CashReportService::balanceColour(balance), colour);
}

// 500 out and 200 in before the period, 100 in on its first day: the first
// row shows 200 in red; days without entries carry the balance on.
void tst_CashDayBook::entriesBeforeThePeriod()
{
    addCash(QStringLiteral("2024-02-10 10:00:00"), 0, 500);
    // The last second of February and the first of March sit on either side of the period's start.
    // The 200 must count towards the opening balance of 500 - 200 = 300, and the 100 towards the
    // first day.
    addCash(QStringLiteral("2024-02-29 23:59:59"), 200, 0);
    addCash(QStringLiteral("2024-03-01 00:00:00"), 100, 0);
    addCash(QStringLiteral("2024-03-03 12:00:00"), 40, 0, QStringLiteral("tea"));
    addCash(QStringLiteral("2024-03-03 18:00:00"), 0, 15);
    // Had this entry not been deleted, 2 March would show 200 + 999 = 1199 instead of 200.
    const Cash gone = addCash(QStringLiteral("2024-03-02 09:00:00"), 0, 999);
    SQLHelper::deleteCashEntry(gone.id, kCreated);
    addCash(QStringLiteral("2024-03-04 09:00:00"), 0, 777); // after the period

    CashReportService service;
    build(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-03"));

    QCOMPARE(service.startLabel, QStringLiteral("01 Mar 24"));
    QCOMPARE(service.endLabel, QStringLiteral("03 Mar 24"));
    QCOMPARE(service.dayRowsAscending.size(), 3);
    QCOMPARE(service.dayRows.size(), 3);
    const CashModel &first = service.dayRowsAscending.at(0);
    QCOMPARE(first.entryDate.toString(), QStringLiteral("2024-03-01"));
    QCOMPARE(first.dateText, QStringLiteral("01 Mar 24"));
    // The balance is the one at the end of the day: 300 brought forward less the 100 taken in
    // gives 200. The day's own difference is 0 - 100 = -100, so the same row shows a red balance
    // and a green net figure.
    QCOMPARE(first.balance, 200.0);
    // The figure is optional. The fallback of -1 differs from the values expected in this test, so
    // a missing figure cannot pass as a right one.
    QCOMPARE(first.runningDifference.value_or(-1), -100.0);
    // Here value holds the number of entries of the day: 1, 0 and 2 for the three days.
    QCOMPARE(first.value.toInt(), 1);
    const CashDayRow firstRow = CashDayRow::of(first);
    QCOMPARE(firstRow.balance, QStringLiteral("Rs 200"));
    QCOMPARE(QColor::fromRgba(firstRow.balanceColour), kRed);
    QCOMPARE(firstRow.net, QStringLiteral("Rs 100"));
    QCOMPARE(QColor::fromRgba(firstRow.netColour), kGreen);

    // The deleted entry leaves an empty day that carries the balance on.
    const CashModel &second = service.dayRowsAscending.at(1);
    QCOMPARE(second.value.toInt(), 0);
    QCOMPARE(second.runningDifference.value_or(-1), 0.0);
    QCOMPARE(second.balance, 200.0);
    QCOMPARE(CashDayRow::of(second).net, QStringLiteral("Rs 0"));
    QCOMPARE(QColor::fromRgba(CashDayRow::of(second).netColour), kGrey);

    const CashModel &third = service.dayRowsAscending.at(2);
    QCOMPARE(third.value.toInt(), 2);
    // 200 carried on, less 40 in, plus 15 out, gives 175.
    QCOMPARE(third.balance, 175.0);
    // The running totals start with the period and leave out what came before: 100 + 40 = 140 in
    // and 15 out. Together with the 300 brought forward they lead to the same balance, 300 + 15 -
    // 140 = 175.
    QCOMPARE(third.runningIn.value_or(-1), 140.0);
    QCOMPARE(third.runningOut.value_or(-1), 15.0);

    // Newest first in the list; the running figures are the last day's.
    QCOMPARE(service.dayRows.first().entryDate.toString(), QStringLiteral("2024-03-03"));
    QCOMPARE(service.dayRows.last().entryDate.toString(), QStringLiteral("2024-03-01"));
    QCOMPARE(service.runningBalance, 175.0);
    QCOMPARE(service.runningIn, 140.0);
    QCOMPARE(service.runningOut, 15.0);
    QVERIFY(!service.loading);
}

// Both ends belong to the period, so equal dates make one row and 1 to 29 February makes 29. A
// reversed period or an unreadable date makes none, and then no day is opened.
void tst_CashDayBook::periodShapes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("dayOpened");
    QTest::newRow("one day") << "2024-03-05" << "2024-03-05" << 1 << true;
    QTest::newRow("start after end") << "2024-03-06" << "2024-03-05" << 0 << false;
    QTest::newRow("a leap February") << "2024-02-01" << "2024-02-29" << 29 << true;
    QTest::newRow("an end that does not read") << "2024-03-01" << "soon" << 0 << false;
}

void tst_CashDayBook::periodShapes()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, rows);
    QFETCH(bool, dayOpened);
    addCash(QStringLiteral("2024-03-05 08:00:00"), 0, 60);
    CashReportService service;
    build(service, start, end);
    QCOMPARE(service.dayRows.size(), rows);
    QCOMPARE(service.showDayPane, dayOpened);
    QCOMPARE(service.value, dayOpened);
    QVERIFY(!service.loading);
    if (rows == 1)
        QCOMPARE(service.dayRows.first().balance, 60.0);
    // In the reversed period the entry of 5 March lies before the start of 6 March, yet its 60 is
    // not shown as a balance: without day rows the running balance stays 0.
    if (rows == 0) {
        QCOMPARE(service.runningBalance, 0.0);
        QVERIFY(service.dayPaneMark.isEmpty());
    }
}

// The first build opens the newest day; a later period keeps the open day
// and leaves the list on screen (no spinner).
void tst_CashDayBook::newestDayOpensOnlyAtTheFirstBuild()
{
    addCash(QStringLiteral("2024-02-14 08:00:00"), 0, 60);
    addCash(QStringLiteral("2024-03-20 08:00:00"), 30, 0, QStringLiteral("today"));
    CashReportService service;
    // Notes the loading flag at each change notice, because the flag is down again by the time the
    // build returns and could not be seen afterwards.
    QList<bool> spinner;
    connect(&service, &CashReportService::changed, this,
            [&] { spinner.append(service.loading); });
    // No dates are set here, so the service picks its own period: from the first of the current
    // month to the fixed today.
    service.get(nullptr);
    QCOMPARE(service.startDate, QStringLiteral("2024-03-01"));
    QCOMPARE(service.endDate, QStringLiteral("2024-03-20"));
    QCOMPARE(service.dayRows.size(), 20);
    QVERIFY(spinner.contains(true));
    QVERIFY(service.showDayPane);
    QCOMPARE(service.day, QStringLiteral("2024-03-20"));
    QCOMPARE(service.dayPaneMark, QStringLiteral("2024-03-20"));
    QCOMPARE(service.dayEntriesAll.size(), 1);

    // Cleared so that the checks below concern the second build alone. The list must be non-empty
    // as well, otherwise the absence of a true value would prove nothing.
    spinner.clear();
    build(service, QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29"));
    QCOMPARE(service.dayRows.size(), 29);
    QCOMPARE(service.day, QStringLiteral("2024-03-20"));
    QCOMPARE(service.dayEntriesAll.size(), 1);
    QVERIFY(!spinner.isEmpty());
    QVERIFY(!spinner.contains(true));

    // A tapped day replaces the open one.
    service.showPreDate(QStringLiteral("2024-02-14"), nullptr);
    QCOMPARE(service.day, QStringLiteral("2024-02-14"));
    // Going back to March does not bring 20 March back. The day the user chose stays open, even
    // though it lies outside the new period.
    build(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"));
    QCOMPARE(service.day, QStringLiteral("2024-02-14"));
}

// A period chosen while a build notifies starts a second build; the older one
// must not publish its rows over the newer ones.
void tst_CashDayBook::overlappingBuilds()
{
    addCash(QStringLiteral("2024-02-14 08:00:00"), 0, 60);
    addCash(QStringLiteral("2024-03-20 08:00:00"), 30, 0);
    CashReportService service;
    bool switched = false;
    connect(&service, &CashReportService::changed, this, [&] {
        // Reacts to the first notice sent while loading, which comes from inside the outer build.
        // The flag is set before the inner build starts, since that build notifies too and would
        // otherwise start another one without end.
        if (switched || !service.loading)
            return;
        switched = true;
        build(service, QStringLiteral("2024-02-10"), QStringLiteral("2024-02-15"));
    });
    // When this call returns, the inner build has finished first and the outer one has run on to
    // its end after it. What is left must be the inner period: 10 to 15 February, six rows, with
    // the 60 paid out on the 14th as balance.
    build(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"));
    QVERIFY(switched);
    QCOMPARE(service.startDate, QStringLiteral("2024-02-10"));
    QCOMPARE(service.dayRows.size(), 6);
    QCOMPARE(service.dayRows.first().entryDate.toString(), QStringLiteral("2024-02-15"));
    QCOMPARE(service.dayRowsAscending.first().entryDate.toString(), QStringLiteral("2024-02-10"));
    QCOMPARE(service.runningBalance, 60.0);
    // The newest build opened its own newest day, once.
    QCOMPARE(service.day, QStringLiteral("2024-02-15"));
    QVERIFY(!service.loading);
}

// The first row is offline on purpose: days that were downloaded before must open without a
// connection.
void tst_CashDayBook::openingStep_data()
{
    QTest::addColumn<bool>("downloaded");
    QTest::addColumn<bool>("online");
    QTest::newRow("downloaded before: the days") << true << false;
    QTest::newRow("first use online: the download") << false << true;
    QTest::newRow("first use offline: the no-connection sheet") << false << false;
}

void tst_CashDayBook::openingStep()
{
    QFETCH(bool, downloaded);
    QFETCH(bool, online);
    addCash(QStringLiteral("2024-03-19 08:00:00"), 0, 60);
    // The fixture's business counts as downloaded, so only the other cases change the row. It has
    // to happen before the screen is made, which decides on its first step from this value.
    if (!downloaded)
        SqlExec::run(QStringLiteral("UPDATE Business SET cashDone = 0 WHERE id = ?"), {Session::businessId});
    HelperFunctions::setConnectivityOverride(online);
    CashReport screen;
    screen.resize(1200, 700);
    screen.show();
    CashReportService &service = *screen.service();
    auto *downloadSpinner = screen.findChild<ThreeDotSpinner *>(QStringLiteral("cashDownloading"));
    QVERIFY(downloadSpinner);
    if (downloaded) {
        QCOMPARE(service.dayRows.size(), 20);
        QVERIFY(!service.downloading);
        QVERIFY(!downloadSpinner->isVisible());
        QVERIFY(screen.findChildren<NetworkBottomSheet *>().isEmpty());
    } else if (online) {
        // The two first-use cases wait with QTRY, which keeps the event loop running until the
        // step has been taken. The stored days above are compared directly, as they are there once
        // the screen is shown.
        QTRY_VERIFY(service.downloading);
        QVERIFY(downloadSpinner->isVisible());
        QVERIFY(!screen.dayListView()->isVisible());
        QVERIFY(service.dayRows.isEmpty());
    } else {
        QTRY_COMPARE(screen.findChildren<NetworkBottomSheet *>().size(), 1);
        NetworkBottomSheet *sheet = screen.findChildren<NetworkBottomSheet *>().first();
        QVERIFY(sheet->reportsMissingConnection());
        // The sheet works with the screen's own service and not with a second one, so whatever it
        // starts reaches this book.
        QCOMPARE(sheet->service(), &service);
        QVERIFY(!service.downloading);
        QVERIFY(service.dayRows.isEmpty());
    }
}

// Another program holding the file as the book opens: the business row does
// not read. The book neither downloads nor shows itself empty as complete:
// it says it could not read its data, and shows its days once the lock goes.
void tst_CashDayBook::openingWithTheFileLocked()
{
    addCash(QStringLiteral("2024-03-19 08:00:00"), 0, 60);
    // This comes before the lock is taken. With a write-ahead log SQLite lets readers go on beside
    // a writer, and the lock might then not keep the book from reading.
    QVERIFY(DatabaseLock::dropWriteAheadLog());
    AppTimer::setManual(true);
    // Declared before the lock and the screen, so it runs after both are gone, also when a check
    // fails and returns early. Timers still waiting run out first, and only then does the clock go
    // back to normal.
    const auto restoreClock = qScopeGuard([] {
        AppTimer::advance(10000);
        AppTimer::setManual(false);
    });
    // Held in an optional so that the lock can be released in the middle of the test while the
    // screen stays open.
    std::optional<DatabaseLock> lock(std::in_place);
    QVERIFY(lock->isHeld());
    CashReport screen;
    screen.resize(1200, 700);
    screen.show();
    CashReportService &service = *screen.service();
    QCOMPARE(m_presenter.messages, QStringList{OwnTexts::text(QStringLiteral("db_book_not_read"))});
    QVERIFY(!service.downloading);
    QVERIFY(service.dayRows.isEmpty());
    QVERIFY(BookRead::isUnread(&service));

    // Still locked at the next reading: no second notice, still no download.
    AppTimer::advance(BookRead::kRetryMs);
    QCOMPARE(m_presenter.messages.size(), 1);
    QVERIFY(!service.downloading);

    lock.reset();
    // One retry interval after the release the book reads again by itself. The 20 rows appear
    // without any action on the screen, the unread mark goes, and the message count stays at one.
    AppTimer::advance(BookRead::kRetryMs);
    QCOMPARE(service.dayRows.size(), 20);
    QVERIFY(!BookRead::isUnread(&service));
    QCOMPARE(m_presenter.messages.size(), 1);
    QVERIFY(!service.downloading);
}

void tst_CashDayBook::screenShowsTheDays_data()
{
    addLayoutDirections();
}

void tst_CashDayBook::screenShowsTheDays()
{
    QFETCH(Qt::LayoutDirection, direction);
    QApplication::setLayoutDirection(direction);
    addCash(QStringLiteral("2024-02-10 10:00:00"), 900, 0);
    addCash(QStringLiteral("2024-03-05 10:00:00"), 0, 100);
    addCash(QStringLiteral("2024-03-20 09:00:00"), 0, 50);
    // With cashDone set the screen goes straight to its days. At 0 it would start a download or
    // show the no-connection sheet, as openingStep checks.
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("cashDone"),
                                        Session::businessId);
    CashReport screen;
    screen.resize(1200, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    CashReportService &service = *screen.service();

    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("cashReportTitle"))->text(), QStringLiteral("Cash Report"));
    auto *inHand = screen.findChild<QLabel *>(QStringLiteral("cashInHand"));
    // The heading covers the time before the period too: 100 + 50 out less the 900 taken in during
    // February gives -750, shown as "Rs 750" in green.
    QCOMPARE(inHand->text(), QStringLiteral("Rs 750"));
    QCOMPARE(labelColour(inHand), kGreen);
    auto *period = screen.findChild<QLineEdit *>(QStringLiteral("cashPeriodField"));
    QCOMPARE(period->placeholderText(), QStringLiteral("01 Mar 24 - 20 Mar 24"));
    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("cashCaptionDaily"))->text(),
             QStringLiteral("Daily Balance"));

    // Typing in the period field changes nothing.
    QTest::keyClicks(period, QStringLiteral("zz"));
    QCOMPARE(service.dayRows.size(), 20);

    // The newest day is open beside the list, at twice its width.
    QListView *list = screen.dayListView();
    QCOMPARE(list->model()->rowCount(), 20);
    QCOMPARE(list->model()->index(0, 0).data(CashDayRowModel::DayRole).toString(), QStringLiteral("2024-03-20"));
    QWidget *dayList = screen.findChild<QWidget *>(QStringLiteral("cashDayList"));
    QWidget *room = screen.findChild<QWidget *>(QStringLiteral("cashDayPaneRoom"));
    QVERIFY(screen.dayPane()->isVisible());
    // Two pixels of tolerance, because the width is divided in whole pixels and the divider takes
    // one of them.
    QVERIFY(qAbs(room->width() - 2 * dayList->width()) <= 2);
    QCOMPARE(screen.findChild<QFrame *>(QStringLiteral("cashDivider"))->width(), 1);
    if (direction == Qt::RightToLeft)
        QVERIFY(dayList->x() > room->x());
    else
        QVERIFY(dayList->x() < room->x());

    // A tap on a row opens its day.
    const QModelIndex fifth = list->model()->index(15, 0);
    QCOMPARE(fifth.data(CashDayRowModel::DayRole).toString(), QStringLiteral("2024-03-05"));
    // The row may lie below the visible part of the list, and a click outside the viewport would
    // not hit it. Its rectangle is therefore read after scrolling.
    list->scrollTo(fifth);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(fifth).center());
    QCOMPARE(service.day, QStringLiteral("2024-03-05"));
    QCOMPARE(service.dayEntriesAll.size(), 1);

    // The clear button follows the editor's party search.
    auto *clear = screen.findChild<QToolButton *>(QStringLiteral("cashPeriodClear"));
    QVERIFY(!clear->isVisible());
    // The fields are set directly and the screen learns of it from notifyListeners. Without that
    // call the widgets would keep their earlier state.
    service.partySearchActive = true;
    service.notifyListeners();
    QVERIFY(clear->isVisible());

    // The period statement takes the one-day pane's place.
    service.showReportPdf = true;
    service.notifyListeners();
    QVERIFY(!room->isVisible());
    service.showReportPdf = false;
    service.notifyListeners();
    QVERIFY(room->isVisible());
}

void tst_CashDayBook::screenWithoutDays()
{
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("cashDone"),
                                        Session::businessId);
    CashReport screen;
    screen.resize(1000, 600);
    screen.show();
    CashReportService &service = *screen.service();
    // The screen opens on the current month, so a reversed period is loaded afterwards to empty
    // it.
    build(service, QStringLiteral("2024-03-06"), QStringLiteral("2024-03-05"));
    auto *inHand = screen.findChild<QLabel *>(QStringLiteral("cashInHand"));
    // Without day rows the label has a text and colour of its own: "Rs. 0" with a point, in green.
    // A balance of 0 on an existing day gives "Rs 0" in grey, as balanceRule checks.
    QCOMPARE(inHand->text(), QStringLiteral("Rs. 0"));
    QCOMPARE(labelColour(inHand), kGreen);
    auto *nothing = screen.findChild<QLabel *>(QStringLiteral("cashNoDays"));
    QVERIFY(nothing->isVisible());
    QCOMPARE(nothing->text(), QStringLiteral("No data found!"));
    QTest::mouseClick(screen.findChild<QToolButton *>(QStringLiteral("cashPdf")), Qt::LeftButton);
    // Compares the complete list, so the tap on the PDF button must produce exactly one message.
    // Its capitals differ from those of the label in the empty list.
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("No Data Found!")});
}

// Each load is one new list: the opening build and its newest day, another
// period, another day. The screens show the service's rows.
void tst_CashDayBook::listsResetOncePerLoad()
{
    addCash(QStringLiteral("2024-02-14 08:00:00"), 0, 60);
    addCash(QStringLiteral("2024-03-05 10:00:00"), 0, 100);
    addCash(QStringLiteral("2024-03-20 09:00:00"), 0, 50);
    addCash(QStringLiteral("2024-03-20 12:00:00"), 30, 0);
    CashReportService service;
    QAbstractItemModel *days = service.dayRowModel();
    QAbstractItemModel *entries = service.dayEntryModel();
    // The spies are attached before the first load, so that its reset is counted too.
    QSignalSpy dayResets(days, &QAbstractItemModel::modelReset);
    QSignalSpy entryResets(entries, &QAbstractItemModel::modelReset);
    QSignalSpy dayChanges(days, &QAbstractItemModel::dataChanged);
    QSignalSpy entryChanges(entries, &QAbstractItemModel::dataChanged);

    service.get(nullptr);
    QCOMPARE(dayResets.size(), 1);
    QCOMPARE(entryResets.size(), 1);
    QCOMPARE(days->rowCount(), 20);
    // 60 from February plus 100 and 50 out, less 30 in, makes 180 on the newest day.
    QCOMPARE(days->index(0, 0).data(CashDayRowModel::BalanceRole).toString(), QStringLiteral("Rs 180"));
    QCOMPARE(entries->rowCount(), 2);

    build(service, QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29"));
    QCOMPARE(dayResets.size(), 2);
    QCOMPARE(days->rowCount(), 29);
    service.showPreDate(QStringLiteral("2024-03-05"), nullptr);
    // A count of two after this call also shows that the February build before it left the open
    // day's entries alone.
    QCOMPARE(entryResets.size(), 2);
    QCOMPARE(entries->rowCount(), 1);
    // The same period read again without a change of ours is a load as well.
    build(service, QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29"));
    QCOMPARE(dayResets.size(), 3);
    QCOMPARE(dayChanges.size() + entryChanges.size(), 0);

    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("cashDone"),
                                        Session::businessId);
    CashReport screen;
    // The widgets hold the service's own models, not copies, so the counts taken above hold for
    // what the screen receives.
    QCOMPARE(screen.dayListView()->model(), screen.service()->dayRowModel());
    QCOMPARE(screen.dayPane()->entryList()->model(), screen.service()->dayEntryModel());
}

// A save, an edit and a delete move their own rows in, without a reset: the
// entry's row and the newer entries' running balances, the day's row and the
// cash in hand of every later day. The day list keeps its selection and place.
void tst_CashDayBook::localChangesMoveTheirRows()
{
    addCash(QStringLiteral("2024-03-02 10:00:00"), 0, 100);
    const Cash tea = addCash(QStringLiteral("2024-03-05 09:00:00"), 0, 40, QStringLiteral("tea"));
    const Cash milk = addCash(QStringLiteral("2024-03-05 11:00:00"), 10, 0, QStringLiteral("milk"));
    addCash(QStringLiteral("2024-03-19 10:00:00"), 0, 5);
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("cashDone"),
                                        Session::businessId);
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("923001234567"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    AppTimer::setManual(true);
    const auto timersRunOut = qScopeGuard([] {
        AppTimer::advance(5000);
        AppTimer::setManual(false);
    });
    CashReport screen;
    screen.resize(1000, 300);
    screen.show();
    CashReportService &service = *screen.service();
    QListView *list = screen.dayListView();
    QAbstractItemModel *days = list->model();
    QAbstractItemModel *entries = screen.dayPane()->entryList()->model();
    // The ids of the open day from top to bottom, which is newest first. Comparing them checks
    // content and order in one step.
    const auto dayIds = [entries] {
        QStringList ids;
        for (int row = 0; row < entries->rowCount(); ++row)
            ids.append(entries->index(row, 0).data(CashDayEntryModel::IdRole).toString());
        return ids;
    };
    const auto balanceOf = [days](int row) {
        return days->index(row, 0).data(CashDayRowModel::BalanceRole).toString();
    };
    // 5 March is row 15 of the month, newest first.
    service.showPreDate(QStringLiteral("2024-03-05"), &screen);
    QCOMPARE(dayIds(), (QStringList{milk.id, tea.id}));
    // The selection is set before the scrolling, because setting the current row may scroll the
    // list itself. The window is just 300 pixels high so that 20 rows do not fit and there is a
    // position to keep.
    list->setCurrentIndex(days->index(12, 0));
    list->scrollTo(days->index(19, 0));
    const int scrolled = list->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    QSignalSpy dayResets(days, &QAbstractItemModel::modelReset);
    QSignalSpy dayChanges(days, &QAbstractItemModel::dataChanged);
    QSignalSpy entryResets(entries, &QAbstractItemModel::modelReset);
    QSignalSpy entryChanges(entries, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(entries, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(entries, &QAbstractItemModel::rowsRemoved);
    // Takes the first row of each dataChanged signal and empties the spy for the next step. One
    // signal that spans several rows would count as a single row, so the lists expected below also
    // ask for one signal per row.
    const auto changedRows = [](QSignalSpy &spy) {
        QList<int> rows;
        for (const QList<QVariant> &signal : std::as_const(spy))
            rows.append(signal.at(0).toModelIndex().row());
        spy.clear();
        return rows;
    };
    // Rows 0 to 15 are 20 March back to 5 March. A change on the 5th moves the closing balance of
    // these days, while the older rows from 16 on must stay untouched.
    const QList<int> fromTheChangedDay = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

    // A new Cash In of 25 at 10:00 goes between the two entries of the day.
    service.showCashInoutGreen();
    service.setTime(QStringLiteral("10:00:00"));
    service.onChange(QStringLiteral("25"));
    // The save is a coroutine. waitFor keeps the event loop running until it is done, and the
    // manual clock then moves on a second so that timers due by then run as well.
    QCoro::waitFor(service.Cash_InOut_btnSaveClick(&screen));
    AppTimer::advance(1000);
    // The saved entry is found as the one with the greatest id in the table, which relies on new
    // entries getting higher ids than those added before.
    const QString added = SqlExec::maps(QStringLiteral("SELECT max(id) AS id FROM CashRegister"))
                              .value(0).value(QStringLiteral("id")).toString();
    QCOMPARE(dayIds(), (QStringList{milk.id, added, tea.id}));
    QCOMPARE(inserted.size(), 1);
    // The second argument of rowsInserted is the first new row. Row 1 lies between milk at 0 and
    // tea, which moves to 2.
    QCOMPARE(inserted.takeFirst().at(1).toInt(), 1);
    // Milk is newer than the new entry, so its running balance changes; tea is older and keeps its
    // own. The day now runs 100 + 40 = 140, then 115 after the 25, then 105 after milk's 10.
    QCOMPARE(changedRows(entryChanges), QList<int>{0});
    QCOMPARE(entries->index(0, 0).data(CashDayEntryModel::BalanceRole).toString(), QStringLiteral("105.0"));
    QCOMPARE(changedRows(dayChanges), fromTheChangedDay);
    QCOMPARE(balanceOf(15), QStringLiteral("Rs 105"));
    QCOMPARE(balanceOf(16), QStringLiteral("Rs 100"));
    // The 5 paid out on 19 March comes on top of the 105. Row 16, 4 March, still has the 100 from
    // before the change.
    QCOMPARE(balanceOf(0), QStringLiteral("Rs 110"));

    // An edit of the oldest entry, 40 out to 45, replaces it and the newer two.
    service.showCash_details(tea.id);
    QCOMPARE(service.detailRowId, tea.id);
    // The edit works on the entry whose details are open, hence showCash_details first. The form
    // then points at tea's record, so the save changes that entry and adds no new one.
    service.cashDetails_EditTran(&screen);
    QCOMPARE(service.editRecordPath, tea.path);
    service.onChange(QStringLiteral("45"));
    QCoro::waitFor(service.Cash_InOut_btnSaveClick(&screen));
    AppTimer::advance(1000);
    QCOMPARE(dayIds(), (QStringList{milk.id, added, tea.id}));
    // Tea is the oldest of the day, so its 5 more run through to the entries above it and on to
    // the newest day, from 110 to 115.
    QCOMPARE(changedRows(entryChanges), (QList<int>{0, 1, 2}));
    QCOMPARE(entries->index(2, 0).data(CashDayEntryModel::OutRole).toString(), QStringLiteral("45"));
    QCOMPARE(changedRows(dayChanges), fromTheChangedDay);
    QCOMPARE(balanceOf(0), QStringLiteral("Rs 115"));

    // A delete of the new entry removes its row; the newer one's balance follows.
    service.showCash_details(added);
    QCOMPARE(service.detailRowId, added);
    service.cashDetails_DeleteTran(&screen);
    // The delete asks first. The entry is removed by the click on the confirming button, not by
    // the call before it.
    auto *ok = screen.findChild<QAbstractButton *>(QStringLiteral("deleteEntryOk"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dayIds(), (QStringList{milk.id, tea.id}));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.takeFirst().at(1).toInt(), 1);
    QCOMPARE(changedRows(entryChanges), QList<int>{0});
    // Without the 25 taken in, the day runs 100 + 45 = 145 and then 135 after milk's 10. With the
    // 5 of 19 March the newest day ends at 140.
    QCOMPARE(entries->index(0, 0).data(CashDayEntryModel::BalanceRole).toString(), QStringLiteral("135.0"));
    QCOMPARE(changedRows(dayChanges), fromTheChangedDay);
    QCOMPARE(balanceOf(0), QStringLiteral("Rs 140"));

    // Counted over all three changes together. A reset would have dropped the selection and the
    // scroll position, which the next two checks compare with their values from the start.
    QCOMPARE(dayResets.size() + entryResets.size(), 0);
    QCOMPARE(list->currentIndex().row(), 12);
    QCOMPARE(list->verticalScrollBar()->value(), scrolled);
}

// In Urdu the rows read right to left: the day's chevron points to the left,
// the way the row reads on, and a Latin note keeps its own direction, cut at
// its right end rather than read backwards behind an ellipsis.
void tst_CashDayBook::urduRowsReadByTheirOwnDirection()
{
    S::load(QStringLiteral("ur"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The note is longer than its place in the row, so it has to be cut and shows at which end
    // that happens.
    addCash(QStringLiteral("2024-03-20 09:00:00"), 0, 250,
            QStringLiteral("Karachi Wholesale Traders, Saddar branch, second floor, shop 14, "
                           "paid in cash by Ahmed Raza"));
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("cashDone"),
                                        Session::businessId);
    CashReport screen;
    screen.resize(1024, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QListView *days = screen.dayListView();
    QTRY_VERIFY2(days->model()->rowCount() > 0, "the day list shows no day");
    QListView *entries = screen.dayPane()->entryList();
    QTRY_COMPARE(entries->model()->rowCount(), 1);
    QCOMPARE(days->layoutDirection(), Qt::RightToLeft);

    PaintRecorder day(rowSize(days));
    paintFirstRow(days, &day);
    // The chevron is the one picture in a day row, so it can be taken as the first without
    // searching for it.
    QCOMPARE(day.pictures.size(), 1);
    const PaintRecorder::Picture &chevron = day.pictures.first();
    QVERIFY2(chevron.target.center().x() < day.width() / 2,
             "day row: the chevron is not at the row's trailing (left) end");
    QVERIFY2(!pointsRight(chevron.image), "day row: the chevron points right in a right-to-left row");

    PaintRecorder entry(rowSize(entries));
    paintFirstRow(entries, &entry);
    const PaintRecorder::Line note = entry.lineWith(QStringLiteral("Karachi"));
    QVERIFY2(!note.runs.isEmpty(), "entry row: the note is not painted");
    // The recorded text is in visual order, from left to right. A note laid out by the row's
    // direction would have its ellipsis at the left and fail the first half of this check.
    QVERIFY2(note.visual.startsWith(QStringLiteral("Karachi Wholesale"))
                 && note.visual.endsWith(QStringLiteral("…")),
             qPrintable(QStringLiteral("entry row: the note reads \"%1\"").arg(note.visual)));
    QVERIFY2(!note.anyRightToLeft(), "entry row: part of the Latin note is laid out right to left");
    // It starts from the row's leading (right) edge, 12 px in.
    QVERIFY2(qAbs(note.box.right() - (entry.width() - 12)) <= 1,
             qPrintable(QStringLiteral("entry row: the note ends at x %1 of %2")
                            .arg(note.box.right()).arg(entry.width())));
}

void tst_CashDayBook::shots_data()
{
    addLayoutDirections();
}

// Pictures of the day book and the open day for a look by eye, when asked for.
void tst_CashDayBook::shots()
{
    QFETCH(Qt::LayoutDirection, direction);
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOTS");
    // Skipped in ordinary runs. The folder has to exist already, because saving a picture does not
    // create it and a failed save fails the test.
    if (folder.isEmpty())
        QSKIP("TOLVARANE_SHOTS not set");
    QApplication::setLayoutDirection(direction);
    addCash(QStringLiteral("2024-02-20 10:00:00"), 12000, 0, QStringLiteral("Opening cash"));
    const QString ali = addParty(QStringLiteral("Ali Traders"));
    const QString bank = addParty(QStringLiteral("Meezan Bank (MBL)"), 2, QStringLiteral("0345-000000"));
    // Entries fall on 1, 4, 7, 10, 13, 16 and 19 March, with amounts that grow with the day: 540
    // in and 925 out on the 1st, 1260 in and 1375 out on the 19th.
    for (int day = 1; day <= 20; day += 3) {
        const QString date = QStringLiteral("2024-03-%1").arg(day, 2, 10, QLatin1Char('0'));
        addCash(date + QStringLiteral(" 09:15:00"), 500 + day * 40, 0, QStringLiteral("Counter sales"));
        addCash(date + QStringLiteral(" 13:40:00"), 0, 900 + day * 25, QStringLiteral("Stock purchase"));
    }
    const QString aliEntry = linkTo(ali, QStringLiteral("t1"));
    addCash(QStringLiteral("2024-03-20 10:05:00"), 0, 2500, QStringLiteral("Rent_bill_7"), aliEntry);
    // One photo belongs to the party's linked entry and the other, further down, to a cash entry
    // itself, so the picture shows both kinds.
    addPhoto(aliEntry);
    addCash(QStringLiteral("2024-03-20 11:30:00"), 1800, 0, QStringLiteral("Transfer_bill_12"),
            linkTo(bank, QStringLiteral("t2")));
    const Cash photo = addCash(QStringLiteral("2024-03-20 16:45:00"), 320.5, 0, QStringLiteral("Tea and snacks"));
    addPhoto(photo.path);
    CashReport screen;
    screen.resize(1280, 760);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The tag goes into the file names, so the run for one direction does not overwrite the
    // pictures of the other.
    const QString tag = direction == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
    // Lets pending layout and paint events run before the window is grabbed, here and before the
    // two pictures below.
    QCoreApplication::processEvents();
    QVERIFY(screen.grab().save(folder + QStringLiteral("/16-daybook-") + tag + QStringLiteral(".png")));
    screen.service()->preDate_Search(QStringLiteral("ali"));
    QCoreApplication::processEvents();
    QVERIFY(screen.grab().save(folder + QStringLiteral("/16-day-search-") + tag + QStringLiteral(".png")));
    // 18 March lies between the filled days 16 and 19, so the pane opens on a day without entries.
    screen.service()->showPreDate(QStringLiteral("2024-03-18"), &screen);
    QCoreApplication::processEvents();
    QVERIFY(screen.grab().save(folder + QStringLiteral("/16-empty-day-") + tag + QStringLiteral(".png")));
}

QTEST_MAIN(tst_CashDayBook)
#include "tst_cashdaybook.moc"
