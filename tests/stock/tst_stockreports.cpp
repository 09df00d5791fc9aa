// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportfixture.h"

#include <itemreportledgerservice.h>
#include <itemreportservice.h>

#include <appclock.h>
#include <colorclass.h>
#include <eventbus.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <s.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

using namespace StockReportFixture;

// The colour carries the sign that the figures leave out. A quantity is green when more came in
// than went out and red otherwise, zero included. A value is green above zero, red below and grey
// at zero, but red when nothing is listed.
const QColor kRed = QColor::fromRgba(ColorClass::amountRed);
const QColor kGreen = QColor::fromRgba(ColorClass::green);
const QColor kGrey = QColor::fromRgba(ColorClass::settled);

// The listed rows, newest first, as "name:details".
QStringList listed(const StockReportService &s)
{
    // Reads through shownCount() and shownRow(), so it sees what period and search leave. A move
    // without details ends in a bare colon, as in "Five:".
    QStringList out;
    for (int at = 0; at < s.shownCount(); ++at)
        out << s.shownRow(at).name + u':' + s.shownRow(at).details;
    return out;
}

} // namespace

// Checks the two report services without any window: ItemReportService over all items and
// ItemReportledgerService over one item, both used through their base StockReportService. A test
// adds items and moves first, then calls get(), and reads rows, totals and labels straight after,
// so loading has to be finished when the call returns. Where both services must agree, one loop
// runs the same checks on each.
class tst_StockReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test pairs a slot with its _data twin by name and runs it once per row, with init() and
    // cleanup() around each run.
    void totals_data();
    void totals();
    void filtersAndTitles_data();
    void filtersAndTitles();
    void lowStockListsOnlyItemsBelowSix();
    void periodBounds_data();
    void periodBounds();
    void searchThenPeriod();
    void reloadFromTheBusKeepsPeriodAndSearch();
    void pdfRequest_data();
    void pdfRequest();
    void publishedDatesKeepTheirForm();
    void badMoveLeavesTheRestListed();

    void oneItemListsARepeatedLinkOnce();
    void oneItemTabsKeepThePeriod();
    void oneItemReopensOnTheAllTab();
    void oneItemSearchRule_data();
    void oneItemSearchRule();
    void oneItemTitle();
    void oneItemPickersBounds();
    void oneItemStatementRequest();

private:
    TestEnv m_env;
    // Shared by all tests and emptied in init(), because tests compare the whole list of messages.
    RecordingPresenter m_messages;
};

void tst_StockReports::initTestCase()
{
    S::load(QStringLiteral("en"));
}

void tst_StockReports::init()
{
    // Closed before the environment is renewed, so that the statements below do not run on the
    // previous test's connection.
    SQLHelper::closeForTesting();
    m_env.renew();
    // Comes before the fields are set, as it would clear them. The business id must match the row
    // inserted below; items of another business stay out of the reports.
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    Session::businessId = QStringLiteral("1");
    // "Today" is 20 March 2028, which the period test needs for a bound that does not read as a
    // date.
    AppClock::fixed = [] { return QDateTime(QDate(2028, 3, 20), QTime(12, 0)); };
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', ?)"),
                    {kBizPath});
    UiBridge::setPresenter(&m_messages);
    m_messages.messages.clear();
    // The list is static and survives a test. pdfRequest() checks that a refused request leaves it
    // empty, so it has to start empty.
    ParentClass::pdfList.clear();
}

void tst_StockReports::cleanup()
{
    // Handlers subscribed with the test object as receiver would stay on the bus, as that object
    // lives for the whole run, and they refer to locals of a finished test.
    EventBus::removeAll(QStringLiteral("showReport"));
    EventBus::removeAll(QStringLiteral("stockReport"));
    // Drops the fixed time; tests may have replaced the clock set in init().
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
}

void tst_StockReports::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

// "in,out,value" per move of one item; the totals over the whole list.
void tst_StockReports::totals_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QColor>("qtyColour");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QColor>("valueColour");

    // No rows at all: both figures are a bare "0", the value without its currency prefix, and both
    // are red.
    QTest::newRow("no moves") << QStringList{} << "0" << kRed << "0" << kRed;
    // 1,500 - 2.5 = 1,497.5 and 1,500,000 - 400.25 = 1,499,599.75, which also covers the thousands
    // separators and the kept decimals.
    QTest::newRow("more in than out")
        << QStringList{"1500,0,1500000", "0,2.5,400.25"} << "1,497.5" << kGreen
        << "Rs 1,499,599.75" << kGreen;
    // The item ledger would value the sale at the average cost (100 a unit);
    // the report takes what it was sold for.
    QTest::newRow("values cancel, quantity does not")
        << QStringList{"10,0,1000", "0,4,1000"} << "6" << kGreen << "Rs 0" << kGrey;
    // The value is 1,000 - 1,250 = -250, shown as "Rs 250": the minus appears as red and not in
    // the text.
    QTest::newRow("quantity cancels, value does not")
        << QStringList{"10,0,1000", "0,10,1250"} << "0" << kRed << "Rs 250" << kRed;
    // In doubles 0.1 + 0.2 - 0.3 is about 5.6e-17, just above zero. Taken as it is, the sum would
    // count as more in than out and turn green.
    QTest::newRow("decimals that cancel are zero")
        << QStringList{"0.1,0,0.1", "0.2,0,0.2", "0,0.3,0.3"} << "0" << kRed << "Rs 0" << kGrey;
    // 2 - 5 = -3 and 20 - 75 = -55, both shown without the sign.
    QTest::newRow("more out than in")
        << QStringList{"2,0,20", "0,5,75"} << "3" << kRed << "Rs 55" << kRed;
}

void tst_StockReports::totals()
{
    QFETCH(QStringList, moves);
    const qint64 item = addItem(QStringLiteral("Flour"));
    int day = 0;
    for (const QString &move : std::as_const(moves)) {
        // The order is in, out, value, as addMove() takes them. Each move gets a day of its own,
        // and none has a link, so the one-item report folds nothing and both services list the
        // same number of rows.
        const QStringList f = move.split(u',');
        addMove(item, f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), march(++day));
    }
    // Both reports count alike.
    ItemReportService all;
    all.get(QStringLiteral("all"), QStringLiteral("all"));
    ItemReportledgerService one;
    one.get(QString::number(item));
    // The casts give both pointers the base type, which the braced list needs to have one element
    // type.
    for (const StockReportService *s : {static_cast<const StockReportService *>(&all),
                                        static_cast<const StockReportService *>(&one)}) {
        QCOMPARE(s->shownCount(), moves.size());
        QTEST(s->tvGot, "qty");
        QTEST(s->qtyColor(), "qtyColour");
        QTEST(s->tvGave, "value");
        QTEST(s->valueColor(), "valueColour");
        // A finished load must also clear the flag, even when it found nothing.
        QVERIFY(!s->isLoading);
    }
}

void tst_StockReports::filtersAndTitles_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("qty");
    // Quantity 10 + 5 - 2 = 13. The "in" row drops the sale and gives 15; the "out" row has the
    // sale alone, -2, shown as "2".
    QTest::newRow("all") << "all" << "Stock Report"
                         << QStringList{"Sugar:sold", "Flour:bought", "Sugar:bought"} << "13";
    QTest::newRow("in") << "in" << "Stock IN Report" << QStringList{"Flour:bought", "Sugar:bought"}
                        << "15";
    QTest::newRow("out") << "out" << "Stock OUT Report" << QStringList{"Sugar:sold"} << "2";
    // A filter that is neither "in" nor "out" behaves like "all", title included.
    QTest::newRow("anything else") << "both" << "Stock Report"
                                   << QStringList{"Sugar:sold", "Flour:bought", "Sugar:bought"}
                                   << "13";
}

void tst_StockReports::filtersAndTitles()
{
    QFETCH(QString, filter);
    const qint64 sugar = addItem(QStringLiteral("Sugar"));
    const qint64 flour = addItem(QStringLiteral("Flour"));
    // The second argument puts this item in business 2, while the session is in business 1.
    const qint64 other = addItem(QStringLiteral("Elsewhere"), 2);
    const qint64 gone = addItem(QStringLiteral("Gone"));
    addMove(sugar, 10, 0, 100, march(1), QStringLiteral("bought"));
    addMove(flour, 5, 0, 50, march(2), QStringLiteral("bought"));
    addMove(sugar, 0, 2, 30, march(3), QStringLiteral("sold"));
    addMove(other, 7, 0, 70, march(4));
    addMove(gone, 1, 0, 10, march(5));
    // Deleted after its move was added, so the move itself is still there and has to be left out
    // because of its item.
    SQLHelper::deleteItem(QString::number(gone), kCreated);
    const qint64 deletedMove = addMove(sugar, 9, 0, 90, march(6));
    // Here the item stays and the move alone is marked deleted. The moves to be left out add 7, 1
    // and 9, so a leak of one shows in the total as well as in the rows.
    SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET isDeleted = 1 WHERE id = ?"), {deletedMove});

    ItemReportService s;
    s.get(QStringLiteral("all"), filter);
    QTEST(s.title(), "title");
    QTEST(listed(s), "rows");
    QTEST(s.tvGot, "qty");
}

void tst_StockReports::lowStockListsOnlyItemsBelowSix()
{
    const qint64 five = addItem(QStringLiteral("Five"));
    const qint64 six = addItem(QStringLiteral("Six"));
    addMove(five, 5, 0, 50, march(1));
    addMove(six, 6, 0, 60, march(2));
    // The stock figure of each item is set to agree with its move. 5 and 6 sit on either side of
    // the limit: six no longer counts as low.
    SQLHelper::updateStockValue(QString::number(five), 0, 5);
    SQLHelper::updateStockValue(QString::number(six), 0, 6);
    ItemReportService s;
    s.get(QStringLiteral("low"), QStringLiteral("all"));
    QCOMPARE(listed(s), QStringList{QStringLiteral("Five:")});
}

// Moves on 9, 10, 15, 20 and 21 March (09:00, the last at 23:59:59).
void tst_StockReports::periodBounds_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("days"); // listed, newest first
    QTest::addColumn<QString>("startLabel");
    QTest::addColumn<QString>("endLabel");
    // Both bounds are days and belong to the period: of the five moves, the 9th and the 21st fall
    // out.
    QTest::newRow("both ends included")
        << "2028-03-10" << "2028-03-20" << QStringList{"20", "15", "10"} << "10 Mar 28"
        << "20 Mar 28";
    // The end carries the time 00:00, yet the move at 09:00 on the 20th is listed, so the time in
    // a bound does not cut the day short.
    QTest::newRow("the pickers' form")
        << "2028-03-10 00:00:00.000" << "2028-03-20 00:00:00.000" << QStringList{"20", "15", "10"}
        << "10 Mar 28" << "20 Mar 28";
    QTest::newRow("bounds without leading zeros")
        << "2028-3-10" << "2028-3-20 00:00" << QStringList{"20", "15", "10"} << "10 Mar 28"
        << "20 Mar 28";
    // The move at 23:59:59 still belongs to its day, which a comparison with the day's midnight
    // would miss.
    QTest::newRow("one day, late in the evening")
        << "2028-03-21" << "2028-03-21" << QStringList{"21"} << "21 Mar 28" << "21 Mar 28";
    // One bound alone is not a period: all five moves are listed and both labels stay at their
    // placeholders, though a start was given.
    QTest::newRow("start only: no period")
        << "2028-03-10" << "" << QStringList{"21", "20", "15", "10", "09"} << "Start Date"
        << "End Date";
    // The bounds are not swapped. Nothing is listed, but the labels still show both dates as
    // given.
    QTest::newRow("end before start lists nothing")
        << "2028-03-20" << "2028-03-10" << QStringList{} << "20 Mar 28" << "10 Mar 28";
    // A bound that does not read counts as today, the 20th.
    QTest::newRow("an unreadable end is today")
        << "2028-03-15" << "someday" << QStringList{"20", "15"} << "15 Mar 28" << "someday";
}

void tst_StockReports::periodBounds()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    const qint64 item = addItem(QStringLiteral("Rice"));
    // One unit each, so the total quantity equals the number of rows listed and can be checked
    // against it at the end.
    for (int day : {9, 10, 15, 20})
        addMove(item, 1, 0, 10, march(day));
    addMove(item, 1, 0, 10, march(21, QStringLiteral("23:59:59")));
    ItemReportService s;
    s.get(QStringLiteral("all"), QStringLiteral("all"));
    // The fields are written directly, as text, so that forms the pickers do not produce can be
    // tried; LoadData() then reads them.
    s.startDate = start;
    s.endDate = end;
    s.LoadData();
    QStringList days;
    // Characters 8 and 9 of a date such as "2028-03-09" are the day, with its leading zero.
    for (int at = 0; at < s.shownCount(); ++at)
        days << s.shownRow(at).date.mid(8, 2);
    QTEST(days, "days");
    QTEST(s.startLabel, "startLabel");
    QTEST(s.endLabel, "endLabel");
    QCOMPARE(s.tvGot, days.isEmpty() ? QStringLiteral("0") : QString::number(days.size()));
}

void tst_StockReports::searchThenPeriod()
{
    const qint64 flour = addItem(QStringLiteral("FLOUR"));
    const qint64 sugar = addItem(QStringLiteral("Sugar"));
    addMove(flour, 10, 0, 100, march(1), QStringLiteral("Fresh"));
    addMove(sugar, 4, 0, 40, march(2), QStringLiteral("for the FLOUR mill"));
    addMove(sugar, 0, 1, 15, march(15), QStringLiteral("Fresh"));
    addMove(flour, 0, 3, 45, march(16));
    ItemReportService s;
    s.get(QStringLiteral("all"), QStringLiteral("all"));

    // Matches the item name or the details, in any case: the second move belongs to Sugar but
    // mentions FLOUR in its details. Three rows remain, with 10 + 4 - 3 = 11 and 100 + 40 - 45 =
    // 95.
    s.Search(QStringLiteral("flour"));
    QVERIFY(s.isSearching);
    QCOMPARE(listed(s), (QStringList{"FLOUR:", "Sugar:for the FLOUR mill", "FLOUR:Fresh"}));
    QCOMPARE(s.tvGot, QStringLiteral("11"));
    QCOMPARE(s.tvGave, QStringLiteral("Rs 95"));
    // The whole report is not touched by the search.
    QCOMPARE(s.filteredRows.size(), 4);

    // A period lists every row of it; the search text stays in the box.
    s.startDate = QStringLiteral("2028-03-10");
    s.endDate = QStringLiteral("2028-03-20");
    // Inside the period are two moves out, 1 and 3 units for 15 and 45. The totals are 4 and Rs
    // 60, both without the minus.
    s.loadDateWiseData();
    QCOMPARE(s.searchController, QStringLiteral("flour"));
    QVERIFY(s.isSearching);
    QCOMPARE(listed(s), (QStringList{"FLOUR:", "Sugar:Fresh"}));
    QCOMPARE(s.tvGot, QStringLiteral("4"));
    QCOMPARE(s.tvGave, QStringLiteral("Rs 60"));

    // Emptying the box by hand keeps the clear button; the button ends it.
    s.Search(QString());
    QVERIFY(s.isSearching);
    // A new search stays inside the period: the "Fresh" flour of 1 March would match too but lies
    // before it.
    s.Search(QStringLiteral("FRESH"));
    QCOMPARE(listed(s), QStringList{QStringLiteral("Sugar:Fresh")});
    s.clearSearch();
    QVERIFY(!s.isSearching);
    QCOMPARE(s.searchController, QString());
    // Clearing the search brings back the two rows of the period, not all four moves.
    QCOMPARE(listed(s).size(), 2);
    QCOMPARE(s.tvGave, QStringLiteral("Rs 60"));
}

void tst_StockReports::reloadFromTheBusKeepsPeriodAndSearch()
{
    const qint64 item = addItem(QStringLiteral("Tea"));
    addMove(item, 5, 0, 50, march(1));
    addMove(item, 0, 2, 30, march(12));
    addMove(item, 3, 0, 30, march(14));
    ItemReportService s;
    s.get(QStringLiteral("all"), QStringLiteral("all"));
    // Subscribes the service to "showReport"; without it the messages published below would reach
    // no one.
    s.showReport();
    s.singleDate(QDate(2028, 3, 12), nullptr);
    s.Search(QStringLiteral("tea"));
    QCOMPARE(s.shownCount(), 1);
    // Added after the load, so the list still shows one row. The move appears only if the reload
    // reads the database again.
    addMove(item, 0, 1, 15, march(12, QStringLiteral("18:00:00")));

    QSignalSpy changed(&s, &StockReportService::changed);
    EventBus::publish(QStringLiteral("showReport"), QStringLiteral("not json"));
    EventBus::publish(QStringLiteral("showReport"), QString());
    // Gives the two bad messages their chance to arrive. Without this, the zero count below would
    // prove nothing.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);

    EventBus::publish(QStringLiteral("showReport"), QStringLiteral("{\"stock\":\"all\",\"filter\":\"out\"}"));
    // The filter changes once the message has been delivered, so the test waits here; the checks
    // after it then read the reloaded state.
    QTRY_COMPARE(s.filter, QStringLiteral("out"));
    QCOMPARE(s.title(), QStringLiteral("Stock OUT Report"));
    QCOMPARE(s.startDate, QStringLiteral("2028-03-12"));
    QCOMPARE(s.searchController, QStringLiteral("tea"));
    // The new move is read; the period lists both of its moves out.
    QCOMPARE(s.shownCount(), 2);
    // The two moves out on the 12th, 2 + 1. The move in of the 14th is left out by the filter and
    // by the period.
    QCOMPARE(s.tvGot, QStringLiteral("3"));
    // The handler is there again, once.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("showReport")), 1);
}

void tst_StockReports::pdfRequest_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("toast");
    QTest::newRow("none") << 0 << "No Data Found";
    // Just under the limit: 999 rows go through, while 1000 are already refused with the message.
    QTest::newRow("999") << 999 << "";
    QTest::newRow("1000") << 1000 << "Limit: Max 1000 entries";
}

void tst_StockReports::pdfRequest()
{
    QFETCH(int, rows);
    QFETCH(QString, toast);
    const qint64 item = addItem(QStringLiteral("Salt"));
    {
        // One transaction for up to 1000 inserts keeps this quick. It is committed and its guard
        // gone before the service reads.
        TransactionGuard guard;
        // The remainder keeps the day between 1 and 28: row 27 falls on the 28th, row 28 on the
        // 1st again.
        for (int at = 0; at < rows; ++at)
            addMove(item, 1, 0, 2, march(1 + at % 28));
        QVERIFY(guard.commit());
    }
    QStringList published;
    EventBus::subscribe(QStringLiteral("stockReport"), this,
                        [&published](const QString &message) { published << message; });
    ItemReportService s;
    s.get(QStringLiteral("all"), QStringLiteral("all"));
    s.generateExampleDocument();
    // Delivers what was published. It runs for the refused cases too, so that an empty list there
    // means nothing was sent.
    QCoreApplication::processEvents();
    QCOMPARE(m_messages.messages, toast.isEmpty() ? QStringList{} : QStringList{toast});
    if (!toast.isEmpty()) {
        // A refused request leaves no trace: no message on the bus and no rows handed over.
        QVERIFY(published.isEmpty());
        QVERIFY(ParentClass::pdfList.isEmpty());
        return;
    }
    QCOMPARE(published.size(), 1);
    QCOMPARE(ParentClass::pdfList.size(), 999);
    // The rows are handed over in the order shown, newest first.
    QCOMPARE(ParentClass::pdfList.first().id, s.shownRow(0).id);
    const QJsonObject message = QJsonDocument::fromJson(published.first().toUtf8()).object();
    QCOMPARE(message.value("title").toString(), QStringLiteral("allReport"));
    // The default is true, so a missing key or one that is not a boolean fails here instead of
    // passing as false.
    QCOMPARE(message.value("bool").toBool(true), false);
    QCOMPARE(message.value("tvGot").toString(), QStringLiteral("999"));
    // 999 moves of value 2 make 1,998.
    QCOMPARE(message.value("tvGave").toString(), QStringLiteral("Rs 1,998"));
    QCOMPARE(message.value("fill").toString(), QStringLiteral("ALL"));
    // Compared as raw text because QJsonObject keeps its keys sorted: after parsing, the order in
    // which they were written is lost.
    QVERIFY(published.first().startsWith(QLatin1String("{\"title\":\"allReport\",\"list\":")));
    QVERIFY(published.first().endsWith(QLatin1String(",\"fill\":\"ALL\",\"startDate\":\"\",\"endDate\":\"\"}")));
}

void tst_StockReports::publishedDatesKeepTheirForm()
{
    const qint64 item = addItem(QStringLiteral("Oil"));
    addMove(item, 1, 0, 10, march(10));
    QStringList published;
    EventBus::subscribe(QStringLiteral("stockReport"), this,
                        [&published](const QString &message) { published << message; });
    ItemReportService s;
    s.get(QStringLiteral("all"), QStringLiteral("all"));
    // The bounds keep the long form with milliseconds, and the message carries them unchanged; the
    // short form "01 Mar 28" is for the label alone.
    s.chooseDateStart(QDateTime(QDate(2028, 3, 1), QTime(0, 0)));
    s.chooseDateEnd(QDateTime(QDate(2028, 3, 10), QTime(0, 0)));
    // "fill" is this name in capitals.
    s.periodName = QStringLiteral("Date Range");
    s.generateExampleDocument();
    QTRY_COMPARE(published.size(), 1);
    const QJsonObject message = QJsonDocument::fromJson(published.first().toUtf8()).object();
    QCOMPARE(message.value("startDate").toString(), QStringLiteral("2028-03-01 00:00:00.000"));
    QCOMPARE(message.value("endDate").toString(), QStringLiteral("2028-03-10 00:00:00.000"));
    QCOMPARE(message.value("fill").toString(), QStringLiteral("DATE RANGE"));
    QCOMPARE(s.startLabel, QStringLiteral("01 Mar 28"));
    // Day and month follow the latest pick, here the end date, and keep their leading zeros.
    QCOMPARE(s.pickedDay, QStringLiteral("10"));
    QCOMPARE(s.pickedMonth, QStringLiteral("03"));
}

// A move whose numbers do not read (a rate stored as "1.2.3") costs its own
// row, not the whole report.
void tst_StockReports::badMoveLeavesTheRestListed()
{
    const qint64 item = addItem(QStringLiteral("Ghee"));
    addMove(item, 4, 0, 40, march(1));
    const qint64 bad = addMove(item, 2, 0, 20, march(2));
    addMove(item, 0, 1, 15, march(3));
    // Damaged by SQL after a normal insert, as addMove() takes numbers. The bad move is the middle
    // one, so rows on both sides of it must survive.
    SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET unitPrice = '1.2.3' WHERE id = ?"), {bad});
    ItemReportService all;
    all.get(QStringLiteral("all"), QStringLiteral("all"));
    ItemReportledgerService one;
    one.get(QString::number(item));
    for (const StockReportService *s : {static_cast<const StockReportService *>(&all),
                                        static_cast<const StockReportService *>(&one)}) {
        // What remains is 4 in for 40 and 1 out for 15, giving 3 and Rs 25.
        QCOMPARE(s->shownCount(), 2);
        QCOMPARE(s->tvGot, QStringLiteral("3"));
        QCOMPARE(s->tvGave, QStringLiteral("Rs 25"));
    }
    // The running figures leave the bad move out too: the item's report rows
    // carry them; the all-items list shows none, its full reader counts them.
    QCOMPARE(one.shownRow(0).runningBalance, 3.0);
    // This reader returns the oldest move first, so last() is the newest, the opposite of
    // shownRow(0). The balance runs 4, then 3; counting the bad move would end at 5.
    QCOMPARE(SQLHelper::getAllItemsData(QStringLiteral("1"), QStringLiteral("all")).last().runningBalance,
             3.0);
}

void tst_StockReports::oneItemListsARepeatedLinkOnce()
{
    const qint64 item = addItem(QStringLiteral("Paint"));
    const QString bill = QStringLiteral("biz1/Invoice/b1");
    addMove(item, 10, 0, 100, march(1));
    addMove(item, 0, 1, 15, march(2), QString(), bill);
    addMove(item, 0, 2, 30, march(3), QString(), bill);
    addMove(item, 0, 1, 15, march(4));
    addMove(item, 0, 1, 15, march(5), QString(), bill); // the unlinked move does not end the run
    addMove(item, 0, 1, 15, march(6), QString(), QStringLiteral("biz1/CashRegister/c1"));
    ItemReportledgerService s;
    // Six moves become four rows, as the three with the same bill count once. The row kept for
    // them has quantity 1 and value 15: 10 - 1 - 1 - 1 = 7 and 100 - 45 = 55. Keeping the middle
    // one, 2 for 30, would give 6 and Rs 40.
    s.get(QString::number(item));
    QCOMPARE(s.shownCount(), 4);
    QCOMPARE(s.tvGot, QStringLiteral("7"));
    QCOMPARE(s.tvGave, QStringLiteral("Rs 55"));
    // The all-items report lists every move.
    ItemReportService all;
    all.get(QStringLiteral("all"), QStringLiteral("all"));
    QCOMPARE(all.shownCount(), 6);
}

void tst_StockReports::oneItemTabsKeepThePeriod()
{
    const qint64 item = addItem(QStringLiteral("Soap"));
    addMove(item, 10, 0, 100, march(1));
    addMove(item, 0, 2, 30, march(10));
    addMove(item, 5, 0, 50, march(11));
    addMove(item, 0, 1, 15, march(25));
    ItemReportledgerService s;
    s.get(QString::number(item));
    QCOMPARE(s.filter, QStringLiteral("all"));
    s.Search(QStringLiteral("soap"));
    s.singleDate(QDate(2028, 3, 10), nullptr);
    // Stretches the one-day period to 10-24 March, so that it takes in the move of the 11th but
    // not that of the 25th. The new bound takes effect with the next load, which applyfilter()
    // brings.
    s.endDate = QStringLiteral("2028-03-24");
    s.applyfilter(QStringLiteral("in"));
    QCOMPARE(s.shownCount(), 1);
    QCOMPARE(s.tvGot, QStringLiteral("5"));
    QVERIFY(s.isSearching);
    // The move out of the 25th is outside the period, so one row remains.
    s.applyfilter(QStringLiteral("out"));
    QCOMPARE(s.shownCount(), 1);
    QCOMPARE(s.tvGot, QStringLiteral("2"));
    QCOMPARE(s.tvGave, QStringLiteral("Rs 30"));
    // "All" of the duration dialog: no bounds, the labels back.
    s.startDate.clear();
    s.endDate.clear();
    // The period goes but the tab stays: both moves out are listed, not all four.
    s.LoadData();
    QCOMPARE(s.shownCount(), 2);
    QCOMPARE(s.startLabel, QStringLiteral("Start Date"));
    QCOMPARE(s.endLabel, QStringLiteral("End Date"));
}

void tst_StockReports::oneItemReopensOnTheAllTab()
{
    const qint64 item = addItem(QStringLiteral("Milk"));
    addMove(item, 10, 0, 100, march(1));
    addMove(item, 0, 2, 30, march(2));
    ItemReportledgerService s;
    s.get(QString::number(item));
    s.applyfilter(QStringLiteral("out"));
    QCOMPARE(s.shownCount(), 1);
    // The same service, opened again for the same item: get() puts the filter back to "all" before
    // it loads.
    s.get(QString::number(item));
    QCOMPARE(s.filter, QStringLiteral("all"));
    QCOMPARE(s.shownCount(), 2);
}

// The item's name in any case; the details as stored against the lower-cased text.
void tst_StockReports::oneItemSearchRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // The typed text is lowered to "bag" and then looked for in the details as stored: "paper bag"
    // has it, "Big Bag" does not.
    QTest::newRow("lower-case details") << "Bag" << QStringList{"Rice Sack:paper bag"};
    // "BIG" becomes "big", which "Big Bag" does not contain, and the item name "Rice Sack" does
    // not either.
    QTest::newRow("capitals in the details do not match") << "BIG" << QStringList{};
    QTest::newRow("the name in any case")
        << "SACK" << QStringList{"Rice Sack:Big Bag", "Rice Sack:paper bag"};
}

void tst_StockReports::oneItemSearchRule()
{
    QFETCH(QString, text);
    const qint64 item = addItem(QStringLiteral("Rice Sack"));
    addMove(item, 3, 0, 30, march(1), QStringLiteral("paper bag"));
    addMove(item, 3, 0, 30, march(2), QStringLiteral("Big Bag"));
    ItemReportledgerService s;
    s.get(QString::number(item));
    s.Search(text);
    QTEST(listed(s), "rows");
    // The all-items report ignores case on both sides.
    ItemReportService all;
    all.get(QStringLiteral("all"), QStringLiteral("all"));
    // The same text that finds nothing in the one-item report finds the row here.
    all.Search(QStringLiteral("BIG"));
    QCOMPARE(listed(all), QStringList{QStringLiteral("Rice Sack:Big Bag")});
}

void tst_StockReports::oneItemTitle()
{
    const qint64 item = addItem(QStringLiteral("Butter"));
    addMove(item, 1, 0, 10, march(1));
    const qint64 unnamed = addItem(QString());
    addMove(unnamed, 1, 0, 10, march(1));
    ItemReportledgerService s;
    // Before get() there is no row to take a name from, so the general title is used.
    QCOMPARE(s.title(), QStringLiteral("View Report"));
    s.get(QString::number(item));
    // The name is isolated: a mark inside it cannot reorder the title.
    QCOMPARE(s.title(), QStringLiteral("\u2068Butter\u2069 Report"));
    // Outside the period nothing is listed and the page falls back.
    s.singleDate(QDate(2028, 3, 5), nullptr);
    QCOMPARE(s.shownCount(), 0);
    QCOMPARE(s.title(), QStringLiteral("View Report"));
    QCOMPARE(s.tvGot, QStringLiteral("0"));
    QCOMPARE(s.tvGave, QStringLiteral("0"));
    s.get(QString::number(unnamed));
    // This item has a move but an empty name, so the general title stands in instead of a lone "
    // Report".
    QCOMPARE(s.title(), QStringLiteral("View Report"));
}

void tst_StockReports::oneItemPickersBounds()
{
    AppClock::fixed = [] { return QDateTime(QDate(2028, 1, 20), QTime(9, 0)); };
    ItemReportledgerService s; // both picker dates: 20 January
    // The clock moves on after the service was built, which tells two dates apart: the first
    // choice offered comes from the time of construction, the latest allowed day from the time the
    // picker is asked for.
    AppClock::fixed = [] { return QDateTime(QDate(2028, 2, 10), QTime(9, 0)); };
    ReportFilters::PickerSpec end = s.endPickerSpec();
    QCOMPARE(end.first, QDate(2018, 12, 1));
    QCOMPARE(end.initial, QDate(2028, 1, 20));
    QCOMPARE(end.last, QDate(2028, 2, 10));
    ReportFilters::PickerSpec start = s.startPickerSpec();
    QCOMPARE(start.first, QDate(2015, 8, 1));
    QCOMPARE(start.last, QDate(2028, 2, 10));

    s.chooseDateStart(QDateTime(QDate(2028, 1, 25), QTime(0, 0)));
    QCOMPARE(s.startDate, QStringLiteral("2028-01-25 00:00:00.000"));
    // Choosing a start leaves the end open, so its label keeps the placeholder.
    QCOMPARE(s.endLabel, QStringLiteral("End Date"));
    end = s.endPickerSpec();
    // The chosen start becomes the earliest end on offer, so the end picker cannot go before it.
    QCOMPARE(end.first, QDate(2028, 1, 25));
    s.chooseDateEnd(QDateTime(QDate(2028, 2, 1), QTime(0, 0)));
    start = s.startPickerSpec();
    QCOMPARE(start.initial, QDate(2028, 2, 1));
    // In turn the chosen end becomes the latest start, in place of today, 10 February.
    QCOMPARE(start.last, QDate(2028, 2, 1));
    // The pickers leave the chosen duration alone.
    QCOMPARE(s.periodName, QStringLiteral("all"));
    QCOMPARE(s.periodLabel, QStringLiteral("All"));
}

void tst_StockReports::oneItemStatementRequest()
{
    const qint64 item = addItem(QStringLiteral("Jam"));
    addMove(item, 4, 0, 40, march(1));
    addMove(item, 0, 1, 15, march(2));
    int opened = 0;
    QString got;
    ItemReportledgerService s;
    // Reads the service inside the handler, because totals, fill text and rows must be ready when
    // the signal is sent. The service is declared after the captured locals and so destroyed
    // before them.
    connect(&s, &ItemReportledgerService::statementRequested, [&] {
        ++opened;
        got = s.tvGot + u'/' + s.tvGave + u'/' + s.fillText() + u'/'
              + QString::number(s.shownRowList().size());
    });
    // Asked before get(), so there are no rows: the user gets the message and the signal is not
    // sent.
    s.generateExampleDocument();
    QCOMPARE(m_messages.messages, QStringList{QStringLiteral("No Data Found")});
    QCOMPARE(opened, 0);
    s.get(QString::number(item));
    s.generateExampleDocument();
    // The signal arrives within the call, so no waiting is needed.
    QCOMPARE(opened, 1);
    // 4 - 1 = 3 units and 40 - 15 = 25 in value, over two rows and with no period chosen.
    QCOMPARE(got, QStringLiteral("3/Rs 25/ALL/2"));
}

// Supplies main(), which builds the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_StockReports)
#include "tst_stockreports.moc"
