// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <staffboard.h>
#include <staffboardmodel.h>
#include <staffbookhome.h>
#include <staffhomeservice.h>
#include <staffrowdelegate.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <layoutdirections.h>
#include <navigator.h>
#include <paintrecorder.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include "stafffixture.h"
#include <textform.h>

#include <s.h>

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Must name the same day as the clock set in init(), since marks stored under this date are
// expected on the board's first day.
const QString kToday = QStringLiteral("2024-04-10");
// The topics these tests publish or listen to. init() drops the listeners of each one, so a test
// that uses a further topic should add it here.
const QStringList kTopics{"showAttan", "cancelView", "showStaffReport", "showAttandances",
                          "showSalary", "updateView"};

using StaffFixture::flushBus;

// Collects the messages of one topic in the order they arrive. It has to exist before the message
// is published, and the tests call flushBus() before they read the list.
struct Heard : QObject
{
    explicit Heard(const QString &topic)
    {
        EventBus::subscribe(topic, this, [this](const QString &m) { messages << m; });
    }
    QStringList messages;
};

// Keeps the order of the rows, so comparing with this list checks sorting as well as membership.
QStringList names(const QList<StaffModel> &rows)
{
    QStringList out;
    for (const StaffModel &row : rows)
        out << row.name;
    return out;
}

// Puts the three pane flags into one text so that a single comparison covers them all. "SL-" means
// the add pane and the ledger are flagged open and the salary pane is not.
QString flags(const StaffHomeService &s)
{
    return QString(s.showAddStaff ? u'S' : u'-') + (s.showLedger ? u'L' : u'-')
           + (s.showGiveSalary ? u'G' : u'-');
}

} // namespace

// The staff book's home: the board's service (start, day moves, search, the
// kept member, pane flags and topics) and the screen (hits, directions,
// panes, the lock on resume).
class tst_StaffBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startListsJoinedMembersAndCountsAll();
    void aBusinessWithoutStaffShowsTheIntro();
    void dayMoves();
    void search();
    void notDownloadedAndOffline();
    void topics_data();
    void topics();
    void handlersRenewThemselves();
    void markingTellsAnOpenLedger();
    void dayMenuPrefillsTheSheet();
    void aReloadIsOneReset();

    void rowHits_data();
    void rowHits();
    void navigatorStaysLeftToRight_data();
    void navigatorStaysLeftToRight();
    void panesByTheirTopics();
    void rowMenuOpensThePanes();
    void lockOnResume_data();
    void lockOnResume();
    void minimisingIsThePause();
    void backRequestClosesTheSectionsRoute_data();
    void backRequestClosesTheSectionsRoute();
    void backRequestLeavesOtherRoutes();
    void screenshots();

private:
    // The default joining day lies before kToday, so a member added without one is on the board
    // today and on the days back to 1 April.
    QString addMember(const QString &name, const QString &joined = QStringLiteral("2024-04-01"));
    void mark(const QString &staffId, const QString &day, const QString &flag);
    std::unique_ptr<StaffHomeService> started();
    std::unique_ptr<StaffBookHome> home(Qt::LayoutDirection direction = Qt::LeftToRight);
    // The window's navigator holding `pages`, bottom first, shown.
    std::unique_ptr<Navigator> routes(const QList<QWidget *> &pages);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    QString m_business;
    QStringList m_pinLocks;
};

void tst_StaffBoard::initTestCase()
{
    // The expected texts in these tests are English. This runs once for the whole class, so a test
    // that loads another language must put this one back.
    S::load(QStringLiteral("en"));
}

void tst_StaffBoard::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

void tst_StaffBoard::init()
{
    m_business = StaffFixture::openBusiness(m_env);
    // The bus outlives a single test. A listener left from an earlier one would answer again here
    // and spoil the checks that a topic has exactly one listener.
    for (const QString &topic : kTopics)
        EventBus::removeAll(topic);
    HelperFunctions::setConnectivityOverride(false);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    FirebaseData::startedSteps.clear();
    m_pinLocks.clear();
    // Records the tag in place of opening a lock, so tests can count the requests. The function
    // holds this test object, which is why cleanup() empties it.
    StaffBookHome::openPinLock = [this](const QString &tag) { m_pinLocks << tag; };
    // Fixes "now" at noon on kToday, so that the first day shown and the check for today do not
    // depend on when the tests run.
    AppClock::fixed = [] { return QDateTime(QDate(2024, 4, 10), QTime(12, 0)); };
}

void tst_StaffBoard::cleanup()
{
    AppClock::fixed = {};
    StaffBookHome::openPinLock = {};
    // The tests hold their navigator in a local pointer, so it is already destroyed when cleanup()
    // runs and the global key must not go on pointing at it.
    GlobalKey::setNavigator(nullptr);
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QString tst_StaffBoard::addMember(const QString &name, const QString &joined)
{
    return StaffFixture::addMember(m_business, name, joined);
}

// Stores one day's mark for a member. Besides the flag, each mark carries 0:30 late with a fine of
// 40 and 1:30 overtime worth 150, and several tests count on those numbers.
void tst_StaffBoard::mark(const QString &staffId, const QString &day, const QString &flag)
{
    // A column name cannot be bound as a value, so the flag is put into the statement's text. It
    // must be the name of an Attendance column. The five bound values follow the order of the
    // question marks.
    SqlExec::change(QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, %1, late_time, "
                                   "late_fine, overtime_hour, overtime_salary, created_at, updated_at) "
                                   "VALUES (?, ?, ?, 1, '0:30', 40, '1:30', 150, ?, ?)")
                        .arg(flag),
                    {m_business, staffId, day, day, day});
}

// Starts a service without a screen. Members and marks must be stored before the call, because the
// tests read the lists straight after it without asking for another load.
std::unique_ptr<StaffHomeService> tst_StaffBoard::started()
{
    auto service = std::make_unique<StaffHomeService>();
    service->onCreate();
    service->startListen();
    service->cancelView();
    return service;
}

// The first page replaces the whole stack and the others are pushed over it, so the last one ends
// on top. The list must not be empty. The result is null when the window never shows, so callers
// check it first.
std::unique_ptr<Navigator> tst_StaffBoard::routes(const QList<QWidget *> &pages)
{
    auto navigator = std::make_unique<Navigator>();
    navigator->resize(1300, 760);
    GlobalKey::setNavigator(navigator.get());
    navigator->pushAndRemoveAll(pages.first());
    for (QWidget *page : pages.mid(1))
        navigator->push(page);
    navigator->show();
    if (!QTest::qWaitForWindowExposed(navigator.get()))
        return {};
    return navigator;
}

// The direction is set before the screen shows, so its first layout already uses it. As with
// routes(), a null result means the window was not exposed in time.
std::unique_ptr<StaffBookHome> tst_StaffBoard::home(Qt::LayoutDirection direction)
{
    auto screen = std::make_unique<StaffBookHome>();
    screen->setLayoutDirection(direction);
    screen->resize(1300, 760);
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen.get()))
        return {};
    return screen;
}

void tst_StaffBoard::startListsJoinedMembersAndCountsAll()
{
    const QString asif = addMember(QStringLiteral("Asif"));
    const QString late = addMember(QStringLiteral("Zubair"), QStringLiteral("2024-04-15"));
    addMember(QStringLiteral("Bilal"), QStringLiteral("soon")); // takes Asif's joining day
    mark(asif, kToday, QStringLiteral("isPresent"));
    // Zubair joins on 15 April, after the shown day. He is in allStaff but not in staffList, and
    // his mark is still counted as absent.
    mark(late, kToday, QStringLiteral("isAbsent"));
    const auto service = started();
    QCOMPARE(names(service->allStaff), (QStringList{"Asif", "Bilal", "Zubair"}));
    QCOMPARE(names(service->staffList), (QStringList{"Asif", "Bilal"}));
    // A member not yet joined still counts in the day's totals.
    QCOMPARE(service->presentCount, QStringLiteral("1"));
    QCOMPARE(service->absentCount, QStringLiteral("1"));
    QCOMPARE(service->shownDate, QStringLiteral("Wed, 10 Apr 24"));
    QCOMPARE(service->shownDay, kToday);
    QVERIFY(service->atToday);
    // The model follows staffList, the members joined by the shown day, and not allStaff with its
    // three entries.
    QCOMPARE(service->boardModel()->rowCount(), 2);
    // The 0:30 in brackets is the late time that mark() stores. The overtime of 1:30 in the same
    // mark does not show in this text.
    QCOMPARE(service->staffList.first().hoursText, QStringLiteral("8 [-0:30]  Hrs"));
}

void tst_StaffBoard::aBusinessWithoutStaffShowsTheIntro()
{
    const auto screen = home();
    QVERIFY(screen);
    QVERIFY(screen->service()->allStaff.isEmpty());
    QVERIFY(screen->findChild<QWidget *>(QStringLiteral("staffIntro"))->isVisible());
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("staffTotals"))->isVisible());
    // The intro panel of its own slot is always there.
    QVERIFY(screen->isSlotShown(StaffBookHome::Slot::Intro));
}

void tst_StaffBoard::dayMoves()
{
    addMember(QStringLiteral("Asif"), QStringLiteral("2024-03-01"));
    addMember(QStringLiteral("Nasir"), QStringLiteral("2024-04-10"));
    const auto service = started();
    // The board does not go past today, so this call leaves the date as it is.
    service->dateNext(); // today already
    QCOMPARE(service->shownDate, QStringLiteral("Wed, 10 Apr 24"));
    service->dateBack();
    QCOMPARE(service->shownDate, QStringLiteral("Tue, 09 Apr 24"));
    QCOMPARE(service->shownDay, QStringLiteral("2024-04-09"));
    QVERIFY(!service->atToday);
    // Nasir joins on 10 April and drops out on the 9th. A member is listed from the joining day
    // itself, as he is again after the step forward.
    QCOMPARE(names(service->staffList), QStringList{"Asif"});
    service->dateNext();
    QVERIFY(service->atToday);
    QCOMPARE(names(service->staffList), (QStringList{"Asif", "Nasir"}));
    // Ten steps back from 10 April cross the month's start to 31 March. Thirty more reach 1 March,
    // where Asif is still listed because it is the day he joins.
    for (int i = 0; i < 10; ++i)
        service->dateBack();
    QCOMPARE(service->shownDate, QStringLiteral("Sun, 31 Mar 24"));
    for (int i = 0; i < 30; ++i)
        service->dateBack();
    QCOMPARE(service->shownDate, QStringLiteral("Fri, 01 Mar 24"));
    QCOMPARE(names(service->staffList), QStringList{"Asif"});
    // One day before the first joining day, and 29 February because 2024 is a leap year.
    service->dateBack();
    QCOMPARE(service->shownDate, QStringLiteral("Thu, 29 Feb 24"));
    // No one had joined: "No data found!", the totals still read.
    QVERIFY(service->staffList.isEmpty());
    QCOMPARE(service->allStaff.size(), 2);
    // A start brings the board back to today.
    EventBus::publish(QStringLiteral("cancelView"), QStringLiteral("updateData"));
    flushBus();
    QCOMPARE(service->shownDay, kToday);
}

void tst_StaffBoard::search()
{
    for (const char *name : {"Asif", "nasir", "Basit", "Omer"})
        addMember(QLatin1String(name));
    // The name contains "as", but the joining day is in May. Qasim must stay out of the results,
    // because the search covers just the members on the shown day.
    addMember(QStringLiteral("Qasim"), QStringLiteral("2024-05-01"));
    const auto service = started();
    service->filterSearchResults(QStringLiteral("AS"));
    QVERIFY(service->searching);
    // The text may stand anywhere in the name and case does not matter. The order ignores case
    // too: "nasir" comes after "Basit".
    QCOMPARE(names(service->staffList), (QStringList{"Asif", "Basit", "nasir"}));
    QCOMPARE(service->boardModel()->rowCount(), 3);
    service->clearSearch();
    QVERIFY(!service->searching);
    QCOMPARE(service->searchField, QString());
    QCOMPARE(service->staffList.size(), 4);
    // A reload shows the whole day; the box keeps its text.
    service->filterSearchResults(QStringLiteral("om"));
    service->dateBack();
    QCOMPARE(service->staffList.size(), 4);
    QCOMPARE(service->searchField, QStringLiteral("om"));
    // The reload dropped the filter though the box kept "om", so the search has to be run again to
    // narrow the four rows to Omer.
    service->filterSearchResults(QStringLiteral("om"));
    QCOMPARE(names(service->staffList), QStringList{"Omer"});
}

void tst_StaffBoard::notDownloadedAndOffline()
{
    // Marks the staff data as not downloaded. Together with the offline setting from init(), this
    // makes the start ask for the network sheet and load nothing.
    SqlExec::change(QStringLiteral("UPDATE Business SET staffDone = 0"), {});
    QStringList sheets;
    addMember(QStringLiteral("Asif"));
    StaffHomeService service;
    connect(&service, &StaffHomeService::networkSheetRequested,
            [&sheets](QObject *, std::optional<QString> value) {
                sheets << value.value_or(QStringLiteral("none"));
            });
    // Set beforehand so that the check below proves that the start turns it off, and not merely
    // that it was never on.
    service.loading = true;
    service.onCreate();
    // Waits for the request, which need not arrive before onCreate() returns. Asif is stored by
    // now, yet allStaff must stay empty.
    QTRY_COMPARE(sheets, QStringList{"cashRegister"});
    QVERIFY(!service.loading);
    QVERIFY(service.allStaff.isEmpty());
}

void tst_StaffBoard::topics_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected"); // flags after the message, from "S--" with a kept member

    // The message texts are compared as a whole: "true" opens the ledger and "true 2" the salary
    // pane, while "true 3" changes nothing even though it begins the same way.
    QTest::newRow("ledger") << "showAttan" << "true" << "SL-";
    QTest::newRow("give salary") << "showAttan" << "true 2" << "S-G";
    QTest::newRow("other showAttan text") << "showAttan" << "true 3" << "S--";
    QTest::newRow("empty showAttan") << "showAttan" << "" << "S--";
    QTest::newRow("hideContact") << "cancelView" << "hideContact" << "---";
    QTest::newRow("cancelView") << "cancelView" << "cancelView" << "S--";
    QTest::newRow("other cancelView text") << "cancelView" << "cancel" << "S--";
}

void tst_StaffBoard::topics()
{
    QFETCH(QString, topic);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    addMember(QStringLiteral("Asif"));
    const auto service = started();
    Heard ledger(QStringLiteral("showAttandances"));
    Heard salary(QStringLiteral("showSalary"));
    // The member is chosen before the add pane is opened, because a choice closes open panes. This
    // way each row begins at "S--" with a member kept.
    service->selectStaff(service->staffList.first());
    service->showAddStaffPane();
    EventBus::publish(topic, message);
    flushBus();
    QCOMPARE(flags(*service), expected);
    const QString id = service->staffList.first().id;
    // Opening a pane passes the kept member's id on to that pane's topic. When the pane does not
    // open, its topic must stay silent.
    QCOMPARE(ledger.messages, expected.contains(u'L') ? QStringList{id} : QStringList());
    QCOMPARE(salary.messages, expected.contains(u'G') ? QStringList{id} : QStringList());
}

void tst_StaffBoard::handlersRenewThemselves()
{
    addMember(QStringLiteral("Asif"));
    const auto service = started();
    Heard report(QStringLiteral("showStaffReport"));
    service->selectStaff(service->staffList.first());
    flushBus();
    QCOMPARE(report.messages, QStringList{service->staffList.first().id});
    // A handler that subscribes again on each message must not pile up, or one message would be
    // handled several times. The count is checked after each round, and "true" comes back at the
    // end to show that the ledger can open a second time.
    for (const QString &message : {QStringLiteral("true"), QStringLiteral("true 2"),
                                   QStringLiteral("true")}) {
        EventBus::publish(QStringLiteral("showAttan"), message);
        flushBus();
        QCOMPARE(EventBus::listenerCount(QStringLiteral("showAttan")), 1);
    }
    // The last "true" also closed the salary pane opened by the message before it: the two are not
    // open together.
    QCOMPARE(flags(*service), QStringLiteral("-L-"));
    EventBus::publish(QStringLiteral("cancelView"), QStringLiteral("cancelView"));
    flushBus();
    QCOMPARE(flags(*service), QStringLiteral("---"));
    EventBus::publish(QStringLiteral("showAttan"), QStringLiteral("true 2"));
    // Both messages are waiting when the bus is flushed. They are handled in the order sent, so
    // the salary pane opens and is closed again.
    EventBus::publish(QStringLiteral("cancelView"), QStringLiteral("salary_Added"));
    flushBus();
    QCOMPARE(flags(*service), QStringLiteral("---"));
    QCOMPARE(EventBus::listenerCount(QStringLiteral("cancelView")), 1);
    // A row tap closes an open pane.
    EventBus::publish(QStringLiteral("showAttan"), QStringLiteral("true"));
    flushBus();
    service->selectStaff(service->staffList.first());
    QCOMPARE(flags(*service), QStringLiteral("---"));
}

void tst_StaffBoard::markingTellsAnOpenLedger()
{
    addMember(QStringLiteral("Asif"));
    const auto service = started();
    Heard view(QStringLiteral("updateView"));
    // No ledger is open yet, so the mark must not publish updateView. The same call further down,
    // with the ledger open, publishes "true" once.
    service->markPresnt(service->staffList.first());
    flushBus();
    QCOMPARE(view.messages, QStringList());
    service->selectStaff(service->staffList.first());
    service->showAttandance();
    service->markPresnt(service->staffList.first());
    service->dateBack(); // a day move tells nothing
    flushBus();
    QCOMPARE(view.messages, QStringList{"true"});
}

void tst_StaffBoard::dayMenuPrefillsTheSheet()
{
    const QString asif = addMember(QStringLiteral("Asif"));
    const QString omer = addMember(QStringLiteral("Omer"));
    mark(asif, kToday, QStringLiteral("isPresent"));
    mark(omer, kToday, QStringLiteral("isPaid"));
    const auto service = started();
    QList<StaffModel> sheets;
    connect(service.get(), &StaffHomeService::daySheetRequested, this,
            [&sheets](const StaffModel &row) { sheets << row; });
    // A value left from an earlier sheet. The menu must overwrite it, not add to it or keep it.
    service->overtimeHoursController = QStringLiteral("7");
    service->dayMenu(service->staffList.at(0));
    QCOMPARE(sheets.size(), 1);
    // The overtime of the day, 150 for 1:30: 100 an hour.
    QCOMPARE(service->overtimeHoursController, QStringLiteral("1"));
    QCOMPARE(service->overtimeMinutesController, QStringLiteral("30"));
    QCOMPARE(service->overtimeWageController, QStringLiteral("100"));
    QCOMPARE(service->overtimeAmountText, QStringLiteral("Rs 150"));
    // The mark holds a fine of 40 for 0:30, which would make 80 an hour, but the late fields are
    // not filled from it: the wage stays at the day's own rate of 12.5.
    QCOMPARE(service->lateHoursController, QStringLiteral("0"));
    QCOMPARE(service->lateWageController, QStringLiteral("12.5"));
    // A paid holiday prefills nothing.
    service->dayMenu(service->staffList.at(1));
    // The sheet is still asked for on a paid holiday. The fields show 0 hours and the normal rate,
    // and the 100 from Asif's sheet is gone.
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(service->overtimeHoursController, QStringLiteral("0"));
    QCOMPARE(service->overtimeWageController, QStringLiteral("12.5"));
}

void tst_StaffBoard::aReloadIsOneReset()
{
    addMember(QStringLiteral("Asif"));
    addMember(QStringLiteral("Bilal"));
    const auto service = started();
    // The spies start after the first load, so that load is not counted.
    QSignalSpy resets(service->boardModel(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(service->boardModel(), &QAbstractItemModel::rowsInserted);
    // Marks two members but must reset the model once. A reset per member would make attached
    // views rebuild for each of them.
    service->markAllPresent();
    QCOMPARE(resets.count(), 1);
    service->dateBack();
    QCOMPARE(resets.count(), 2);
    service->selectStaff(service->staffList.first()); // the kept member changes no row
    QCOMPARE(resets.count(), 2);
    QCOMPARE(inserts.count(), 0);
}

void tst_StaffBoard::rowHits_data()
{
    addLayoutDirections();
}

void tst_StaffBoard::rowHits()
{
    QFETCH(Qt::LayoutDirection, direction);
    const QString id = addMember(QStringLiteral("Asif"));
    addMember(QStringLiteral("Bilal"));
    const auto screen = home(direction);
    QVERIFY(screen);
    QListView *list = screen->board()->list();
    QCOMPARE(list->model()->rowCount(), 2);
    // Listens on the service itself, so a click on the menu box is counted without any sheet
    // having to open.
    QSignalSpy sheets(screen->service(), &StaffHomeService::daySheetRequested);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // A box at its place as the row reads in this direction.
    const auto at = [&](const QRect &logical) {
        // Mirrors the box within the row for right to left. In a row 300 wide starting at 0, a box
        // at 20 with width 10 ends at 29, so its mirrored left edge is 300 - 29 - 1 = 270 and the
        // click lands at 275.
        const int x = direction == Qt::RightToLeft
                          ? row.left() + row.width() - logical.right() - 1 + logical.width() / 2
                          : row.left() + logical.center().x();
        return QPoint(x, row.top() + logical.center().y());
    };
    const auto stored = [&] {
        // Reads the database and not the model, so the clicks are checked against what was really
        // stored. "10" is present and "01" absent; without a stored mark it would read "00".
        const QVariantMap mark = SqlExec::maps(QStringLiteral("SELECT * FROM Attendance WHERE staffId = ?"), {id}).value(0);
        return QStringLiteral("%1%2").arg(mark.value(QStringLiteral("isPresent")).toInt())
            .arg(mark.value(QStringLiteral("isAbsent")).toInt());
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(StaffRowDelegate::presentBox(row.width())));
    QCOMPARE(stored(), QStringLiteral("10"));
    QVERIFY(screen->service()->staffList.first().isPresent == 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(StaffRowDelegate::absentBox(row.width())));
    // Marking absent also takes the present flag away, so the two are never both set after these
    // clicks.
    QCOMPARE(stored(), QStringLiteral("01"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(StaffRowDelegate::menuBox(row.width())));
    QCOMPARE(sheets.count(), 1);
    // The clicks on the two mark boxes and the menu box must not count as a tap on the row: no
    // member is kept and no ledger opens.
    QVERIFY(screen->service()->selectedStaff.id.isEmpty());
    QVERIFY(!screen->service()->showLedger);
    // The badge side of the row is a plain tap: it keeps the member and
    // opens its month.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(QRect(20, 20, 10, 10)));
    flushBus();
    QCOMPARE(screen->service()->selectedStaff.id, id);
    QVERIFY(screen->service()->showLedger);
    QVERIFY(screen->isSlotShown(StaffBookHome::Slot::Ledger));
    QCOMPARE(screen->service()->boardModel()->data(screen->service()->boardModel()->index(0),
                                                   StaffBoardModel::AbsentRole).toBool(), true);
}

void tst_StaffBoard::navigatorStaysLeftToRight_data()
{
    addLayoutDirections();
}

void tst_StaffBoard::navigatorStaysLeftToRight()
{
    QFETCH(Qt::LayoutDirection, direction);
    addMember(QStringLiteral("Asif"));
    const auto screen = home(direction);
    QVERIFY(screen);
    StaffBoard *board = screen->board();
    // Gives a widget's horizontal centre in the board's coordinates, so that widgets inside
    // different parents can be compared.
    const auto x = [board](const char *name) {
        QWidget *widget = board->findChild<QWidget *>(QLatin1String(name));
        return widget->mapTo(board, QPoint(widget->width() / 2, 0)).x();
    };
    QVERIFY(x("staffDayBack") < x("staffDayForward"));
    // The board starts on today, which has no next day to go to, so the forward button is disabled
    // in both directions.
    QVERIFY(!board->findChild<QToolButton *>(QStringLiteral("staffDayForward"))->isEnabled());
    // So do its arrows: back points left, forward right.
    const auto pointsRightOf = [board](const char *name) {
        auto *button = board->findChild<QToolButton *>(QLatin1String(name));
        // Draws the icon at the size the button uses and judges the picture, so an arrow flipped
        // by the layout direction would be noticed.
        return pointsRight(button->icon().pixmap(button->iconSize()).toImage());
    };
    QVERIFY(!pointsRightOf("staffDayBack"));
    QVERIFY(pointsRightOf("staffDayForward"));
    // The rest mirrors: present before absent as the row reads, the add
    // button at the trailing corner.
    const bool rtl = direction == Qt::RightToLeft;
    // Comparing the result with rtl checks both directions in one line: the present count must be
    // on the right in right to left and must not be in left to right.
    QCOMPARE(x("staffPresentCount") > x("staffAbsentCount"), rtl);
    QCOMPARE(x("staffAddButton") < board->width() / 2, rtl);
    // The slots keep their order: the board leads.
    const QWidget *boardSlot = screen->slotWidget(StaffBookHome::Slot::Board);
    const QWidget *intro = screen->slotWidget(StaffBookHome::Slot::Intro);
    QCOMPARE(boardSlot->x() > intro->x(), rtl);
}

void tst_StaffBoard::panesByTheirTopics()
{
    addMember(QStringLiteral("Asif"));
    const auto screen = home();
    QVERIFY(screen);
    using Slot = StaffBookHome::Slot;
    screen->service()->selectStaff(screen->service()->staffList.first());
    QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("staffAddButton")), Qt::LeftButton);
    QVERIFY(screen->isSlotShown(Slot::AddStaff));
    // The add pane takes the board's place; they are not shown side by side.
    QVERIFY(!screen->isSlotShown(Slot::Board));
    QVERIFY(screen->slotPane(Slot::AddStaff));
    EventBus::publish(QStringLiteral("showAttan"), QStringLiteral("true"));
    flushBus();
    QVERIFY(screen->isSlotShown(Slot::Ledger));
    // A QPointer turns null when its widget is destroyed, so the check after the next message can
    // tell a deleted pane from one that is only hidden.
    QPointer<QWidget> ledger = screen->slotPane(Slot::Ledger);
    QVERIFY(ledger);
    EventBus::publish(QStringLiteral("showAttan"), QStringLiteral("true 2"));
    flushBus();
    QVERIFY(!screen->isSlotShown(Slot::Ledger));
    QVERIFY(!ledger); // its pane, and with it its service, is gone
    QVERIFY(screen->isSlotShown(Slot::GiveSalary));
    EventBus::publish(QStringLiteral("cancelView"), QStringLiteral("cancelSalary"));
    flushBus();
    // The add pane's flag is left alone by the ledger and salary messages. It takes this message
    // to clear it and bring the board back.
    EventBus::publish(QStringLiteral("cancelView"), QStringLiteral("hideContact"));
    flushBus();
    QVERIFY(!screen->isSlotShown(Slot::GiveSalary));
    QVERIFY(!screen->isSlotShown(Slot::AddStaff));
    QVERIFY(!screen->slotPane(Slot::AddStaff));
    QVERIFY(screen->isSlotShown(Slot::Board));
    QVERIFY(screen->isSlotShown(Slot::Intro));
}

void tst_StaffBoard::rowMenuOpensThePanes()
{
    addMember(QStringLiteral("Asif"));
    const QString bilal = addMember(QStringLiteral("Bilal"));
    const auto screen = home();
    QVERIFY(screen);
    StaffBoard *board = screen->board();
    Heard ledger(QStringLiteral("showAttandances"));
    Heard salary(QStringLiteral("showSalary"));
    const auto choose = [&](const QString &action) {
        // Row 1 is Bilal, since the rows are sorted by name. The menu acts on the row it was
        // opened for, though no row was tapped before.
        board->openRowMenu(1, board->mapToGlobal(QPoint(50, 50)));
        QMenu *menu = board->rowMenu();
        QVERIFY(menu);
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"Attendance", "Give Salary"}));
        // The action is found by its object name, not by its text, and triggered directly. The bus
        // is flushed afterwards so that the pane's flags and messages are in place when choose()
        // returns.
        menu->findChild<QAction *>(action)->trigger();
        menu->close();
        flushBus();
    };
    choose(QStringLiteral("attendance"));
    QCOMPARE(screen->service()->selectedStaff.id, bilal);
    QVERIFY(screen->service()->showLedger);
    QCOMPARE(ledger.messages, QStringList{bilal});
    choose(QStringLiteral("give_salary"));
    QVERIFY(screen->service()->showGiveSalary);
    // Choosing the salary entry closes the ledger that the first choice opened.
    QVERIFY(!screen->service()->showLedger);
    QCOMPARE(salary.messages, QStringList{bilal});

    // Without the menu: the month pane's own Give Salary control.
    choose(QStringLiteral("attendance"));
    QWidget *month = screen->slotPane(StaffBookHome::Slot::Ledger);
    QVERIFY(month);
    auto *give = month->findChild<QAbstractButton *>(QStringLiteral("staffMonthGiveSalary"));
    QVERIFY(give);
    QVERIFY(give->isVisible());
    QCOMPARE(give->text(), QStringLiteral("Give Salary"));
    QTest::mouseClick(give, Qt::LeftButton);
    flushBus();
    QVERIFY(screen->service()->showGiveSalary);
    // The pane's own button publishes the same member on the same topic as the menu entry, so the
    // id is there a second time.
    QCOMPARE(salary.messages, (QStringList{bilal, bilal}));
}

void tst_StaffBoard::lockOnResume_data()
{
    QTest::addColumn<bool>("pin");
    QTest::addColumn<bool>("finger");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<int>("locks");
    QTest::newRow("PIN, paused") << true << false << true << 1;
    QTest::newRow("finger, paused") << false << true << true << 1;
    QTest::newRow("PIN, not paused") << true << false << false << 0;
    QTest::newRow("no lock, paused") << false << false << true << 0;
}

void tst_StaffBoard::lockOnResume()
{
    QFETCH(bool, pin);
    QFETCH(bool, finger);
    QFETCH(bool, paused);
    QFETCH(int, locks);
    // Both settings are stored before the screen is made, because the screen already holds them
    // once constructed. Each row writes both, so nothing carries over from the row before.
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), pin);
    AppSharedPref::savebollInfo(QStringLiteral("isFinger"), finger);
    StaffBookHome screen;
    QCOMPARE(screen.lockEnabled, pin);
    QCOMPARE(screen.fingerEnabled, finger);
    if (paused)
        screen.onAppState(StaffBookHome::AppState::Paused);
    // Inactive alone is no pause: the rows that skip Paused still pass through it and must ask for
    // no lock.
    screen.onAppState(StaffBookHome::AppState::Inactive);
    screen.onAppState(StaffBookHome::AppState::Resumed);
    // The first resume uses up the pause, so a second one without a new pause must not ask again.
    screen.onAppState(StaffBookHome::AppState::Resumed);
    QCOMPARE(m_pinLocks.size(), locks);
    if (locks)
        QCOMPARE(m_pinLocks.first(), QString());
}

void tst_StaffBoard::minimisingIsThePause()
{
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), true);
    QWidget window;
    auto *screen = new StaffBookHome(&window);
    window.resize(1200, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Maximising and restoring change the window state too, but they are not a pause, and no lock
    // may be asked for.
    window.setWindowState(Qt::WindowMaximized);
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(m_pinLocks.size(), 0);
    window.setWindowState(Qt::WindowMinimized);
    // The screen is a child of the window and has to notice the change in its parent. The flag is
    // set at once, before any resume.
    QVERIFY(screen->wasPaused);
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(m_pinLocks, QStringList{QString()});
    // Hiding and showing the window counts as a pause and a resume as well, which makes the second
    // lock request.
    window.hide();
    window.show();
    QCOMPARE(m_pinLocks.size(), 2);
}

void tst_StaffBoard::backRequestClosesTheSectionsRoute_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape on the board") << QStringLiteral("escape");
    QTest::newRow("the back key") << QStringLiteral("back key");
    QTest::newRow("the mouse's back button") << QStringLiteral("mouse");
    QTest::newRow("Escape in the ledger's search") << QStringLiteral("ledger");
}

void tst_StaffBoard::backRequestClosesTheSectionsRoute()
{
    QFETCH(QString, how);
    addMember(QStringLiteral("Asif"));
    QPointer<StaffBookHome> screen = new StaffBookHome;
    // Two plain pages lie under the section, so closing one route too many would be noticed:
    // exactly two must remain.
    const auto navigator = routes({new QWidget, new QWidget, screen});
    QVERIFY(navigator);
    QWidget *target = screen->board()->list();
    if (how == QLatin1String("ledger")) {
        screen->service()->selectStaff(screen->service()->staffList.first());
        EventBus::publish(QStringLiteral("showAttan"), QStringLiteral("true"));
        flushBus();
        // Here the key goes to a text field inside the ledger pane. Escape must pass through it
        // and close the whole route, not just clear the field or shut the pane.
        target = screen->slotPane(StaffBookHome::Slot::Ledger)->findChild<QLineEdit *>(
            QStringLiteral("staffMonthSearch"));
        QVERIFY(target);
    }
    if (how == QLatin1String("mouse"))
        QTest::mouseClick(screen, Qt::BackButton);
    else
        QTest::keyClick(target, how == QLatin1String("back key") ? Qt::Key_Back : Qt::Key_Escape);
    // One route goes, the section's own; the one beneath stays.
    QCOMPARE(navigator->pages().size(), 2);
    // Deferred deletions wait for an event loop that this test does not return to. Sending them
    // now destroys the closed page, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!screen);
}

void tst_StaffBoard::backRequestLeavesOtherRoutes()
{
    addMember(QStringLiteral("Asif"));
    auto *screen = new StaffBookHome;
    const auto navigator = routes({screen});
    QVERIFY(navigator);
    // The section as the only route: nothing to close, nothing breaks.
    QTest::keyClick(screen->board()->list(), Qt::Key_Escape);
    QCOMPARE(navigator->pages(), (QList<QWidget *>{screen}));
    // A lock lying over the section is not closed from beneath it.
    auto *lock = new QWidget;
    // The page on top is see-through, so the section stays alive beneath it. The key is sent
    // straight to the section's list, and still neither route may close.
    navigator->pushTransparent(lock);
    QTest::keyClick(screen->board()->list(), Qt::Key_Escape);
    QCOMPARE(navigator->pages(), (QList<QWidget *>{screen, lock}));
}

void tst_StaffBoard::screenshots()
{
    // Makes pictures only on request; an ordinary run skips it. The folder must exist already,
    // because a picture that cannot be saved fails the test.
    if (qEnvironmentVariableIsEmpty("TOLVARANE_SHOT_DIR"))
        QSKIP("TOLVARANE_SHOT_DIR not set");
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    const QStringList people{"Asif Khan", "Bilal Ahmed", "Danish", "Ehsan Ullah Raza", "Faisal Iqbal",
                             "Ghulam Mustafa", "Hamid Ali", "Imran"};
    QStringList ids;
    for (const QString &name : people)
        ids << addMember(name);
    mark(ids.at(0), kToday, QStringLiteral("isPresent"));
    mark(ids.at(1), kToday, QStringLiteral("isAbsent"));
    mark(ids.at(2), kToday, QStringLiteral("isPaid"));
    // Written out because mark() would add a late time and fine. This member shall show overtime
    // alone, 2:00 worth 200.
    SqlExec::change(QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, isPresent, "
                                   "overtime_hour, overtime_salary, created_at, updated_at) "
                                   "VALUES (?, ?, ?, 1, '2:00', 200, ?, ?)"),
                    {m_business, ids.at(3), kToday, kToday, kToday});
    // Marks made on a device carry the member's hours.
    SqlExec::change(QStringLiteral("UPDATE Attendance SET working_hour = '8'"), {});
    // Makes eight pictures: the board alone and with three panes, in each of two languages. The
    // texts, the language code and the direction change together, with Urdu laid out right to
    // left.
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        S::load(language);
        Session::languageCode = language;
        const Qt::LayoutDirection direction = language == u"ur" ? Qt::RightToLeft : Qt::LeftToRight;
        for (const QString &pane : {QString(), QStringLiteral("ledger"), QStringLiteral("add"),
                                    QStringLiteral("salary")}) {
            // A new screen for each picture, so a pane opened for one does not show up in the
            // next.
            const auto screen = home(direction);
            QVERIFY(screen);
            screen->service()->selectStaff(screen->service()->staffList.first());
            if (pane == u"ledger") {
                screen->service()->showAttandance();
                // Waits until the ledger has moved to its second page, so that the picture is not
                // taken too early.
                QTRY_COMPARE(screen->findChild<QStackedWidget *>(QStringLiteral("staffLedgerPages"))
                                 ->currentIndex(),
                             1);
            } else if (pane == u"add") {
                QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("staffAddButton")),
                                  Qt::LeftButton);
            } else if (pane == u"salary") {
                EventBus::publish(QStringLiteral("showAttan"), QStringLiteral("true 2"));
                flushBus();
            }
            QCoreApplication::processEvents();
            // The plain board has no suffix, as in "/staffboard-en.png"; with a pane the name
            // becomes "/staffboard-ur-ledger.png".
            const QString name = QStringLiteral("/staffboard-%1%2.png")
                                     .arg(language, pane.isEmpty() ? QString() : u'-' + pane);
            QVERIFY(screen->grab().save(folder + name));
        }
    }
    // initTestCase() loads English just once, so both language settings are put back here for
    // whatever runs next in this process.
    S::load(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

// The macro creates a QApplication when QtWidgets is in use. The widgets need one, and a
// QCoreApplication like the one in the pay rule tests would not do.
QTEST_MAIN(tst_StaffBoard)
#include "tst_staffboard.moc"
