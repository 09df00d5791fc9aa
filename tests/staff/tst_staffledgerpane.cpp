// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <bottomsheets.h>
#include <staffboardmodel.h>
#include <staffledger.h>
#include <staffledgerservice.h>
#include <staffmarking.h>
#include <staffrowdelegate.h>
#include <staffsheetinput.h>

#include <accessdenieddialog.h>
#include <appclock.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <layoutdirections.h>
#include <overlaydialog.h>
#include <paintrecorder.h>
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
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QStackedWidget>
#include <QToolButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// The time the app's clock reports during these tests. The clock reads it anew on each call, so
// assigning to it is enough to move the day.
QDateTime s_now;

} // namespace

// Drives the ledger pane of one staff member in a real window, with the clock fixed and a fresh
// database for each test. open() puts the pane into the window and waits for the month to be
// built. Tests then click on the widgets or call the pane's service directly, and compare the
// Attendance rows with what the service and the widgets show. Writing a mark and rebuilding the
// month are separate steps, so most tests wait for both.
class tst_StaffLedgerPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { AppClock::fixed = nullptr; SQLHelper::closeForTesting(); }

    void marksFromTheRows_data();
    void marksFromTheRows();
    void markingSequence();
    void markAllPresentCoversTheMonth();
    void readOnlyBrowsesButDoesNotWrite();
    void navigatorAndSearch();
    void introAndClose();
    void blankRoomAfterTheLastDay_data();
    void blankRoomAfterTheLastDay();
    void everyHeightSettles();
    void screenshots_data();
    void screenshots();

private:
    qint64 addMember(const QString &joined = QStringLiteral("2024-01-01"));
    void open(qint64 staff, Qt::LayoutDirection direction = Qt::LeftToRight);
    // True once the service is no longer busy and dayList can be read.
    bool built() const;
    // Clicks a box of the row showing `day` ("yyyy-MM-dd").
    void clickBox(const QString &day, StaffRowDelegate::Hit hit);
    // The stored Attendance row of the opened member for one day.
    QVariantMap markOf(const QString &day) const;
    // Belongs to the pane, so it can be used only after open().
    StaffLedgerService *service() const { return m_pane->service(); }
    // Looks a widget up by its object name, which makes those names part of what the tests rely
    // on. The result is null if there is no such widget of type T.
    template <typename T> T *find(const char *name) const
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }

    TestEnv m_env;
    // Shared by the tests, so init() empties it.
    RecordingPresenter m_messages;
    std::unique_ptr<QMainWindow> m_window;
    // Owned by the window as its central widget, and cleared before the window is deleted.
    StaffLedger *m_pane = nullptr;
    // Set by open() and used by markOf() to pick the member's rows.
    qint64 m_staff = 0;
    // Number of offline ids handed out so far. It runs on from test to test, so a check has to use
    // its current value and not a fixed number.
    int m_ids = 0;
};

void tst_StaffLedgerPane::initTestCase()
{
    S::load(QStringLiteral("en"));
    // Reads s_now at the time of the call, so the clock follows whatever a test or init() puts
    // there.
    AppClock::fixed = [] { return s_now; };
    // Gives marks the predictable ids off1, off2 and so on, so that the key of a stored row can be
    // compared as text.
    StaffMarking::offlineIds = [this] { return QStringLiteral("off%1").arg(++m_ids); };
}

// Closes the old database before renewing the environment, so that nothing is carried over from
// the previous test, and then builds the session, the business and an empty window.
void tst_StaffLedgerPane::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    Session::phone = QStringLiteral("923001234567");
    // Makes April 2024 the current month. It has 30 days, which gives round daily wages.
    s_now = QDateTime::fromString(QStringLiteral("2024-04-20 10:00:00"), TextForm::kStorage);
    // The id has to match Session::businessId and the bId that addMember() writes.
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', 'biz1')"), {});
    // Full access is the default here; readOnlyBrowsesButDoesNotWrite() replaces it with "r".
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    m_window = std::make_unique<QMainWindow>();
    m_window->resize(520, 800);
    KitPresenter::install(m_window.get());
    // Set after KitPresenter::install(), so that the recording presenter is the one in force.
    UiBridge::setPresenter(&m_messages);
    m_messages.messages.clear();
}

// The pane goes with its window. The event bus lives on, so the three topics are emptied to keep
// this test's handlers from being called in the next one.
void tst_StaffLedgerPane::cleanup()
{
    m_pane = nullptr;
    m_window.reset();
    for (const char *topic : {"cancelView", "showAttandances", "updateView"})
        EventBus::removeAll(QLatin1String(topic));
}

// A salary of 3000 a month comes to 100 for a day in April, the figure the wage checks build on.
// The joining date decides which days the ledger lists, so tests choose it to get a short month, a
// full one or none.
qint64 tst_StaffLedgerPane::addMember(const QString &joined)
{
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Staff (bId, name, number, salary, working_hour, time_period, "
                       "joiningDate, fbId, entryDate, created_at, updated_at) "
                       "VALUES ('1', 'Asad Ali', '03001234567', 3000.0, '8', 'Monthly', ?, "
                       "'biz1/Staff/s1', ?, ?, ?)"),
        {joined, joined, joined, joined});
}

// The model carries nothing but the id, so the pane has to load the rest of the member from the
// database. The direction is set before the pane is created, so it is laid out mirrored from the
// start.
void tst_StaffLedgerPane::open(qint64 staff, Qt::LayoutDirection direction)
{
    m_staff = staff;
    StaffModel member;
    member.id = QString::number(staff);
    m_window->setLayoutDirection(direction);
    m_pane = new StaffLedger(member);
    m_window->setCentralWidget(m_pane);
    m_window->show();
    // Clicks and row positions depend on a window that has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(built());
}

bool tst_StaffLedgerPane::built() const
{
    // Listens to the changed signal and ends when busy is false. After a mark this has to follow a
    // wait for the mark itself, as the service may not be busy yet.
    return Settle::on(service(), &StaffLedgerService::changed, [this] { return !service()->busy; });
}

void tst_StaffLedgerPane::clickBox(const QString &day, StaffRowDelegate::Hit hit)
{
    auto *list = find<QListView>("staffMonthList");
    QVERIFY(list);
    int row = -1;
    // Uses the position in dayList as the row of the view, so this works while no search narrows
    // the list.
    for (int i = 0; i < service()->dayList.size(); ++i) {
        if (service()->dayList.at(i).entryDate == day)
            row = i;
    }
    QVERIFY2(row >= 0, qPrintable(day));
    const QModelIndex index = list->model()->index(row, 0);
    // A row outside the visible part has a rectangle outside the viewport, and a click there would
    // miss it.
    list->scrollTo(index);
    const QRect rect = list->visualRect(index);
    const int width = rect.width();
    // The delegate gives its boxes for a row that starts at 0 and reads left to right. The last
    // case is a spot on the row that belongs to none of the three boxes.
    QRect logical = hit == StaffRowDelegate::Hit::Present ? StaffRowDelegate::presentBox(width)
                    : hit == StaffRowDelegate::Hit::Absent ? StaffRowDelegate::absentBox(width)
                    : hit == StaffRowDelegate::Hit::Menu   ? StaffRowDelegate::menuBox(width)
                                                           : QRect(120, 10, 20, 20);
    // Moves the box to the row's place and mirrors it within the row for right to left. In a row
    // 500 wide, a box 20 wide at 10 from the left then starts at 470.
    const QRect onScreen = QStyle::visualRect(list->layoutDirection(), rect,
                                              logical.translated(rect.topLeft()));
    // The click goes to the viewport because visualRect() is given in its coordinates, not in
    // those of the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onScreen.center());
}

QVariantMap tst_StaffLedgerPane::markOf(const QString &day) const
{
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM Attendance WHERE entryDate = ? AND staffId = ?"),
                                    {day, m_staff});
    // With no row, or with several for one day, the result holds just their number. A wait for
    // isPresent to be 1 can then not be met by a day that was stored twice.
    return rows.size() == 1 ? rows.first() : QVariantMap{{QStringLiteral("rows"), rows.size()}};
}

void tst_StaffLedgerPane::marksFromTheRows_data()
{
    addLayoutDirections();
}

// Clicks the boxes of the rows in both layout directions and follows a mark from the click to the
// table, back into the pane and on to the board.
void tst_StaffLedgerPane::marksFromTheRows()
{
    QFETCH(Qt::LayoutDirection, direction);
    open(addMember(), direction);
    QStringList board;
    QObject listener;
    // The pane tells the board to reload through this topic, with the message naming what to do.
    EventBus::subscribe(QStringLiteral("cancelView"), &listener, [&](const QString &m) { board << m; });

    // The month navigator reads left to right in either direction; the rest mirrors.
    const auto xOf = [&](const char *name) {
        auto *w = find<QWidget>(name);
        return w->mapTo(m_window.get(), QPoint(w->width() / 2, 0)).x();
    };
    QVERIFY(xOf("staffMonthBack") < xOf("staffMonthNext"));
    const auto pointsRightOf = [&](const char *name) {
        auto *button = find<QToolButton>(name);
        // Looks at the drawn icon, so an arrow that was mirrored along with the layout would be
        // noticed.
        return pointsRight(button->icon().pixmap(button->iconSize()).toImage());
    };
    QVERIFY(!pointsRightOf("staffMonthBack"));
    QVERIFY(pointsRightOf("staffMonthNext"));
    // The totals swap sides with the direction, unlike the two arrows above.
    QCOMPARE(xOf("staffMonthPresent") < xOf("staffMonthPaid"), direction == Qt::LeftToRight);
    QCOMPARE(xOf("staffMarkAllPresent") > m_window->width() / 2, direction == Qt::LeftToRight);

    clickBox(QStringLiteral("2024-04-15"), StaffRowDelegate::Hit::Present);
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed, [&] {
        // Waits for the stored row and not for the widget, since the click returns before the mark
        // is written.
        return markOf(QStringLiteral("2024-04-15")).value("isPresent").toInt() == 1;
    }));
    QVariantMap stored = markOf(QStringLiteral("2024-04-15"));
    // The month's 3000 over the 30 days of April.
    QCOMPARE(stored.value("todaysalary").toDouble(), 100.0);
    // The key is the member's fbId, then Attendance, then the offline id handed out last.
    QCOMPARE(stored.value("fbId").toString(), QStringLiteral("biz1/Staff/s1/Attendance/off%1").arg(m_ids));
    // The pane shows the stored state once rebuilt, and the board reloads.
    QVERIFY(built());
    QTRY_VERIFY(!service()->dayList.isEmpty() && service()->presentTotal == 1);
    QTRY_VERIFY(board.contains(QStringLiteral("updateData")));

    clickBox(QStringLiteral("2024-04-16"), StaffRowDelegate::Hit::Absent);
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed, [&] {
        return markOf(QStringLiteral("2024-04-16")).value("isAbsent").toInt() == 1;
    }));

    // The day menu opens the day sheet for that day, as the rebuilt month shows it.
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed, [&] {
        // The sheet takes its text from the row in dayList, so the menu may be clicked only after
        // the rebuilt month contains the absence.
        return service()->absentTotal == 1;
    }));
    clickBox(QStringLiteral("2024-04-16"), StaffRowDelegate::Hit::Menu);
    QTRY_VERIFY(find<OverlayDialog>("staffDaySheet"));
    QCOMPARE(find<OverlayDialog>("staffDaySheet")->findChild<QLabel *>(QStringLiteral("sheetDate"))->text(),
             QStringLiteral("16 April, 24 - Absent"));
    find<OverlayDialog>("staffDaySheet")->reject();

    // A tap elsewhere on a day does nothing.
    const int before = int(SqlExec::maps(QStringLiteral("SELECT id FROM Attendance")).size());
    clickBox(QStringLiteral("2024-04-17"), StaffRowDelegate::Hit::Row);
    // Gives a mark that was started by mistake the chance to be carried out before the rows are
    // counted.
    QCoreApplication::processEvents();
    QCOMPARE(int(SqlExec::maps(QStringLiteral("SELECT id FROM Attendance")).size()), before);
}

// Takes one day through a series of changes and checks the day's total after each. Every step
// starts from the result of the one before, so their order cannot be changed without new figures.
void tst_StaffLedgerPane::markingSequence()
{
    open(addMember());
    const QString day = QStringLiteral("2024-04-10");
    // Looks the day up again on each call, because a rebuilt month brings new rows and a kept copy
    // would show the state before the last step. A day that is not listed gives an empty model.
    const auto rowOf = [&] {
        for (const StaffModel &row : std::as_const(service()->dayList)) {
            if (row.entryDate == day)
                return row;
        }
        return StaffModel();
    };
    // Waits for the wanted state and for the service to be idle, so the next step does not start
    // from a month that is still being rebuilt.
    const auto settle = [&](const std::function<bool()> &done) {
        return Settle::on(service(), &StaffLedgerService::changed, [&] { return done() && !service()->busy; });
    };

    // P on an unmarked day, then overtime, a late fine, P, P, A, a paid holiday.
    service()->markPresnt(rowOf());
    QVERIFY(settle([&] { return rowOf().isPresent == 1; }));
    QCOMPARE(markOf(day).value("totalSalary").toDouble(), 100.0);

    service()->overtimeWageController = QStringLiteral("50");
    service()->overtimeHoursController = QStringLiteral("2");
    service()->overtimeMinutesController = QStringLiteral("0");
    // Confirming checks the typed values and has to succeed before they are applied to the day.
    QVERIFY(StaffSheetInput::confirm(*service(), StaffSheetInput::Sheet::Overtime));
    service()->addOver(rowOf());
    // The minutes are not padded, so two hours read "2:0".
    QVERIFY(settle([&] { return rowOf().overtime_hour == u"2:0"; }));
    // 100 for the day plus 2 hours at 50 gives 200.
    QCOMPARE(markOf(day).value("totalSalary").toDouble(), 200.0);

    service()->lateWageController = QStringLiteral("60");
    service()->lateHoursController = QStringLiteral("0");
    service()->lateMinutesController = QStringLiteral("30");
    QVERIFY(StaffSheetInput::confirm(*service(), StaffSheetInput::Sheet::LateFine));
    service()->addLate(rowOf());
    QVERIFY(settle([&] { return rowOf().late_time == u"0:30"; }));
    // Half an hour at 60 is a fine of 30, which leaves 200 - 30 = 170.
    QCOMPARE(markOf(day).value("totalSalary").toDouble(), 170.0);
    QCOMPARE(rowOf().hoursText, QStringLiteral("8 [-0:30]  Hrs"));

    service()->markPresnt(rowOf()); // clears the mark, keeps the extras
    QVERIFY(settle([&] { return rowOf().isPresent == 0; }));
    QCOMPARE(markOf(day).value("totalSalary").toDouble(), 0.0);
    // The fine is still stored while the total is 0, and that is what lets the next P bring back
    // 170.
    QCOMPARE(markOf(day).value("late_fine").toDouble(), 30.0);

    service()->markPresnt(rowOf()); // wage plus overtime minus fine again
    QVERIFY(settle([&] { return rowOf().isPresent == 1; }));
    QCOMPARE(markOf(day).value("totalSalary").toDouble(), 170.0);

    service()->markAbsent(rowOf());
    QVERIFY(settle([&] { return rowOf().isAbsent == 1; }));
    QCOMPARE(markOf(day).value("totalSalary").toDouble(), 0.0);
    // Unlike clearing the mark, marking the day absent drops the late time.
    QCOMPARE(markOf(day).value("late_time").toString(), QString());

    service()->addPaid(rowOf());
    QVERIFY(settle([&] { return rowOf().isPaid == 1; }));
    // A paid holiday pays the plain wage of 100. The overtime and the fine from before no longer
    // count, and the wage is held in the total while todaysalary is 0.
    QCOMPARE(markOf(day).value("totalSalary").toDouble(), 100.0);
    QCOMPARE(markOf(day).value("todaysalary").toDouble(), 0.0);
    QCOMPARE(rowOf().hoursText, QStringLiteral("Paid Holiday"));
    // The whole series worked on one row; no step added a second one for the day.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM Attendance")).size(), 1);
}

// Prepares a month with one absent day, one present day and five without a mark, and then marks
// the whole month with the button.
void tst_StaffLedgerPane::markAllPresentCoversTheMonth()
{
    open(addMember(QStringLiteral("2024-03-25")));
    service()->dateBack(); // March, from the 25th
    QVERIFY(built());
    // The 25th to the 31st, listed with the latest day first. Index 0 is therefore the 31st and
    // index 2 the 29th.
    QCOMPARE(service()->dayList.size(), 7);
    service()->markAbsent(service()->dayList.at(2)); // the 29th
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed,
                       [&] { return markOf(QStringLiteral("2024-03-29")).value("isAbsent").toInt() == 1; }));
    // The next line takes its day from dayList by index, so the rebuild must be over.
    QVERIFY(built());
    service()->markPresnt(service()->dayList.at(0)); // the 31st
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed,
                       [&] { return markOf(QStringLiteral("2024-03-31")).value("isPresent").toInt() == 1; }));
    QVERIFY(built());
    const QString kept = markOf(QStringLiteral("2024-03-31")).value("updated_at").toString();

    auto *button = find<KitButton>("staffMarkAllPresent");
    QTest::mouseClick(button, Qt::LeftButton);
    // Seven includes the 29th, so the button overrides an absence and does not just fill the gaps.
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed,
                       [&] { return service()->presentTotal == 7 && !service()->busy; }));
    // The rebuilt month is the one shown, and every listed day is present.
    QCOMPARE(service()->shownMonthText, QStringLiteral("Mar 24"));
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM Attendance WHERE isPresent = 1")).size(), 7);
    // Two rows from before and five new ones make seven, so the 29th was changed in place and no
    // day has two rows.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM Attendance")).size(), 7);
    // A present day is left as it was.
    QCOMPARE(markOf(QStringLiteral("2024-03-31")).value("updated_at").toString(), kept);
}

// With read access the three boxes and the button are refused with a dialog and nothing is
// written, while moving between months still works.
void tst_StaffLedgerPane::readOnlyBrowsesButDoesNotWrite()
{
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    open(addMember());
    // Refused clicks leave their dialogs in the window, so the number grows by one with each
    // click.
    const auto denied = [&] { return int(m_window->findChildren<AccessDeniedDialog *>().size()); };
    clickBox(QStringLiteral("2024-04-15"), StaffRowDelegate::Hit::Present);
    QTRY_COMPARE(denied(), 1);
    clickBox(QStringLiteral("2024-04-15"), StaffRowDelegate::Hit::Absent);
    QTRY_COMPARE(denied(), 2);
    clickBox(QStringLiteral("2024-04-15"), StaffRowDelegate::Hit::Menu);
    QTRY_COMPARE(denied(), 3);
    QTest::mouseClick(find<KitButton>("staffMarkAllPresent"), Qt::LeftButton);
    QTRY_COMPARE(denied(), 4);
    // The day sheet leads to changes, so even opening it is refused.
    QVERIFY(!find<OverlayDialog>("staffDaySheet"));
    QVERIFY(SqlExec::maps(QStringLiteral("SELECT id FROM Attendance")).isEmpty());

    // Moving and searching still work.
    qDeleteAll(m_window->findChildren<AccessDeniedDialog *>());
    // Comes after the dialogs are removed, so what is tested is the pane itself and not a window
    // covered by refusals.
    QTest::mouseClick(find<QToolButton>("staffMonthBack"), Qt::LeftButton);
    QVERIFY(built());
    QCOMPARE(find<QLabel>("staffMonthTitle")->text(), QStringLiteral("Mar 24"));
}

void tst_StaffLedgerPane::navigatorAndSearch()
{
    open(addMember());
    // The month shown on opening has its full name and year. After moving away and back the same
    // month reads "Apr 24".
    QCOMPARE(find<QLabel>("staffMonthTitle")->text(), QStringLiteral("April 2024"));
    QCOMPARE(find<QLabel>("staffMonthPresent")->text(), QStringLiteral("0"));
    // In the current month the forward arrow does nothing.
    QTest::mouseClick(find<QToolButton>("staffMonthNext"), Qt::LeftButton);
    // Lets a wrongly started move happen before the month is compared.
    QCoreApplication::processEvents();
    QCOMPARE(service()->shownMonthText, QStringLiteral("April 2024"));
    QTest::mouseClick(find<QToolButton>("staffMonthBack"), Qt::LeftButton);
    QVERIFY(built());
    QCOMPARE(find<QLabel>("staffMonthTitle")->text(), QStringLiteral("Mar 24"));
    QCOMPARE(find<QListView>("staffMonthList")->model()->rowCount(), 31);
    QTest::mouseClick(find<QToolButton>("staffMonthNext"), Qt::LeftButton);
    QVERIFY(built());
    QCOMPARE(find<QLabel>("staffMonthTitle")->text(), QStringLiteral("Apr 24"));
    // The full month is listed, including the days after the 20th, on which the clock stands.
    QCOMPARE(find<QListView>("staffMonthList")->model()->rowCount(), 30);

    auto *search = find<QLineEdit>("staffMonthSearch");
    QTest::keyClicks(search, QStringLiteral("MON"));
    // The search ignores case and finds the Mondays, which in April 2024 are the 1st, 8th, 15th,
    // 22nd and 29th.
    QCOMPARE(find<QListView>("staffMonthList")->model()->rowCount(), 5);
    QVERIFY(find<QToolButton>("staffMonthSearchClear")->isVisible());
    // Added to the text already there, so the search is now "MONx", which fits no day.
    QTest::keyClicks(search, QStringLiteral("x"));
    QVERIFY(find<QLabel>("staffMonthEmpty")->isVisible());
    QCOMPARE(find<QLabel>("staffMonthEmpty")->text(), QStringLiteral("No data found!"));
    QCOMPARE(find<QLabel>("staffMonthPresent")->text(), QStringLiteral("0"));
    QTest::mouseClick(find<QToolButton>("staffMonthSearchClear"), Qt::LeftButton);
    QCOMPARE(search->text(), QString());
    QCOMPARE(find<QListView>("staffMonthList")->model()->rowCount(), 30);
    QVERIFY(!find<QToolButton>("staffMonthSearchClear")->isVisible());
}

void tst_StaffLedgerPane::introAndClose()
{
    // With no day to list for this member, the pane stays on its first page and shows no month.
    open(addMember(QStringLiteral("2024-05-02"))); // joins after the shown month
    QCOMPARE(find<QStackedWidget>("staffLedgerPages")->currentIndex(), 0);
    QStringList board;
    QObject listener;
    EventBus::subscribe(QStringLiteral("cancelView"), &listener, [&](const QString &m) { board << m; });
    QTest::mouseClick(find<QToolButton>("staffLedgerClose"), Qt::LeftButton);
    // Closing is announced once, with a message that has the same name as its topic.
    QTRY_COMPARE(board, QStringList{QStringLiteral("cancelView")});
}

// One case where the list scrolls and one where it does not, because the room after the last day
// is measured differently in the two.
void tst_StaffLedgerPane::blankRoomAfterTheLastDay_data()
{
    QTest::addColumn<QString>("search");
    QTest::newRow("a whole month, taller than the pane") << QString();
    QTest::newRow("the Mondays, shorter than the pane") << QStringLiteral("mon");
}

void tst_StaffLedgerPane::blankRoomAfterTheLastDay()
{
    QFETCH(QString, search);
    open(addMember(QStringLiteral("2024-03-01")));
    QTest::mouseClick(find<QToolButton>("staffMonthBack"), Qt::LeftButton);
    QVERIFY(built());
    if (!search.isEmpty())
        QTest::keyClicks(find<QLineEdit>("staffMonthSearch"), search);
    auto *list = find<QListView>("staffMonthList");
    QVERIFY(list->model()->rowCount() > 0);
    // Lets the list lay itself out for the new number of rows, as the range of the scroll bar
    // depends on it.
    QCoreApplication::processEvents();
    QScrollBar *bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
    // bottom() is the last pixel inside the row, hence the 1. In a viewport 500 high, a row from
    // 400 with a height of 40 has its bottom at 439 and leaves 500 - 440 = 60.
    const int room = list->viewport()->height() - (last.bottom() + 1);
    // Scrolled to its end, the last day sits 60 above the bottom; a short
    // month leaves more.
    if (bar->maximum() > 0)
        QCOMPARE(room, 60);
    else
        QVERIFY2(room >= 60, qPrintable(QString::number(room)));
    // The room must not come from a taller last row, which would also stretch its boxes.
    QCOMPARE(list->visualRect(list->model()->index(0, 0)).height(), last.height());
}

// The blank room after the last day must not make the scroll bar come and
// go for ever at a height where the room alone needs it.
void tst_StaffLedgerPane::everyHeightSettles()
{
    // Seven days make a list short enough for the tested heights to pass the point where the
    // scroll bar is just needed.
    open(addMember(QStringLiteral("2024-03-25")));
    QTest::mouseClick(find<QToolButton>("staffMonthBack"), Qt::LeftButton); // March, 7 days
    QVERIFY(built());
    auto *list = find<QListView>("staffMonthList");
    QScrollBar *bar = list->verticalScrollBar();
    int toggles = 0;
    // Counts how often the scroll bar is shown or hidden. It returns false, so the events still
    // reach the bar.
    struct Counter : QObject
    {
        int *count;
        explicit Counter(int *c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
                ++*count;
            return false;
        }
    } counter(&toggles);
    bar->installEventFilter(&counter);
    const int start = m_window->height();
    // Goes from 300 to 999 in steps of 3, which makes 234 heights.
    for (int height = 300; height <= 1000; height += 3) {
        m_window->resize(m_window->width(), height);
        // The bar may come and go while the list adapts to the new height. Toggles in these first
        // rounds are dropped when the counter is set back.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        toggles = 0;
        // By now the layout has to be at rest, so a single toggle in these rounds fails the test.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        QVERIFY2(toggles == 0, qPrintable(QStringLiteral("the scroll bar still comes and goes at %1 px").arg(height)));
        // Settled, the room is still there at the end.
        bar->setValue(bar->maximum());
        const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
        const int room = list->viewport()->height() - (last.bottom() + 1);
        QVERIFY2(bar->maximum() > 0 ? room == 60 : room >= 60,
                 qPrintable(QStringLiteral("%1 px of room at %2 px").arg(room).arg(height)));
        // Goes back to the top, so that the next height is not reached with the list scrolled to
        // its end.
        bar->setValue(0);
    }
    // The bar outlives the counter, which is a local object of this test.
    bar->removeEventFilter(&counter);
    m_window->resize(m_window->width(), start);
}

void tst_StaffLedgerPane::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ur") << "ur";
}

// TOLVARANE_SHOTS=<folder>: the pane and the three sheets, as the user sees them.
void tst_StaffLedgerPane::screenshots()
{
    // Pictures are made only on request; without the variable the test is skipped and not failed.
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOTS");
    if (folder.isEmpty())
        QSKIP("TOLVARANE_SHOTS names no folder");
    QFETCH(QString, language);
    // Loaded before the pane is created, so that its texts are made in this language.
    S::load(language);
    Session::languageCode = language;
    m_window->resize(1000, 760);
    const qint64 staff = addMember(QStringLiteral("2024-04-03"));
    open(staff, language == u"ur" ? Qt::RightToLeft : Qt::LeftToRight);
    service()->markPresnt(service()->dayList.at(1));
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed, [&] { return service()->presentTotal == 1; }));
    QVERIFY(built());
    service()->markAbsent(service()->dayList.at(3));
    QVERIFY(Settle::on(service(), &StaffLedgerService::changed, [&] { return service()->absentTotal == 1; }));
    QVERIFY(built());
    // Pending events are handled first, so that the picture shows the finished state. The language
    // is part of the name, as in ledger-en.png.
    const auto shot = [&](const QString &name) {
        QCoreApplication::processEvents();
        QVERIFY(m_window->grab().save(folder + u'/' + name + u'-' + language + QStringLiteral(".png")));
    };
    shot(QStringLiteral("ledger"));

    // A copy, so the three sheets work on the same day even if the month is rebuilt in between.
    const StaffModel row = service()->dayList.at(1);
    service()->dayMenu(row);
    // dayMenu() returns no sheet, so it has to be looked for. The other two sheets are opened
    // directly and returned to the caller.
    QTRY_VERIFY(find<OverlayDialog>("staffDaySheet"));
    shot(QStringLiteral("daysheet"));
    find<OverlayDialog>("staffDaySheet")->reject();
    QCoreApplication::processEvents();
    OverlayDialog *late = BottomSheets::StaffLedgerAddLate(m_pane, service(), row);
    shot(QStringLiteral("latesheet"));
    late->reject();
    QCoreApplication::processEvents();
    OverlayDialog *over = BottomSheets::StaffLedgerAddOver(m_pane, service(), row);
    shot(QStringLiteral("overtimesheet"));
    over->reject();
    // Other tests compare English texts, so the language is put back.
    S::load(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

QTEST_MAIN(tst_StaffLedgerPane)
#include "tst_staffledgerpane.moc"
