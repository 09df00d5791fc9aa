// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportfixture.h"

#include <itemreportservice.h>
#include <stockreportrowmodel.h>

#include <appclock.h>
#include <apptimer.h>
#include <datepattern.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

namespace {

using namespace StockReportFixture;

// The business the session is opened for. init() writes its Business row with the same id, and the
// one item seeded under business 2 must stay out of its report.
const QString kBiz = QStringLiteral("1");

// The day a stored date begins with, as the period reads it; today when it
// does not read.
QDate dayOf(const QString &date)
{
    // A date is tried two ways before today is used: first its leading day, then the whole text
    // against the storage day pattern.
    if (const auto day = DatePattern::leadingDay(date))
        return *day;
    // Static, so the pattern is built once and shared by the calls made for each row.
    static const DatePattern pattern(TextForm::kStorageDay);
    if (const auto read = pattern.parse(date))
        return read->date();
    // init() fixes the clock, so a date such as "someday" lands on 20 March 2028 whatever the real
    // day is.
    return AppClock::today();
}

// The report's search over a full row: the item name or the details hold the
// text, case ignored on both sides.
bool matches(const CommonModel &row, const QString &query)
{
    // QString's case folding covers non-ASCII letters, so "ärzte" finds both "Ärzte Salz" and
    // "ÄRZTE order". contains() takes the text literally, so "%" and "_" match only themselves.
    const QString lower = query.toLower();
    return row.name.toLower().contains(lower) || row.details.toLower().contains(lower);
}

// In a report row subamountValue is the quantity in and amountValue the quantity out. A row with
// neither above zero passes only when the filter is another word, such as "all".
bool passes(const CommonModel &row, const QString &filter)
{
    if (filter == QLatin1String("in"))
        return row.subamountValue > 0;
    if (filter == QLatin1String("out"))
        return row.amountValue > 0;
    return true;
}

// Every field of a report row the list, its search and the PDF read.
QString fieldsOf(const CommonModel &row)
{
    // One joined string lets a single QCOMPARE cover the whole row and show both versions when
    // they differ. An unset value is written as -1.
    return QStringList{row.id, row.businessId, row.name, row.date, row.details, row.bill,
                       row.localPath, row.storagePath.toString(), row.fbKey,
                       row.amount.toString(), row.subamount.toString(), row.stockIN.toString(),
                       row.stockOUT.toString(), QString::number(row.amountValue),
                       QString::number(row.subamountValue), QString::number(row.runningGave),
                       QString::number(row.runningGot), row.unitPrice.toString(),
                       QString::number(row.value.value_or(-1)), QString::number(row.imageCount),
                       row.createdAt, row.updatedAt.toString()}
        .join(u'|');
}

// The report's totals over these rows, summed in their order.
StockReportService::Net netOver(const QList<CommonModel> &rows)
{
    // Floating-point sums can depend on the order of adding, so the rows must come in the order
    // the report lists them.
    double in = 0;
    double out = 0;
    double inValue = 0;
    double outValue = 0;
    for (const CommonModel &row : rows) {
        in += row.subamountValue;
        out += row.amountValue;
        inValue += row.runningGot;  // the move's subamount
        outValue += row.runningGave; // the move's amount
    }
    // The service's own netOf() makes the texts and colours, so the tests check which rows were
    // summed rather than repeat the formatting. The last argument tells an empty list from rows
    // that add up to zero.
    return StockReportService::netOf(in, out, inValue, outValue, !rows.isEmpty());
}

// Timers are in manual mode, so later pages arrive only when this is called. It goes on until
// nothing is pending, including work that a turn itself queues.
void runPendingTurns()
{
    // The cap of 10000 turns keeps a timer that rearms itself from hanging the run.
    for (int turn = 0; turn < 10000 && AppTimer::pending() > 0; ++turn)
        AppTimer::advanceTurn(0);
}

} // namespace

// Checks the paged stock report against plain rules applied to what SQLHelper::getAllItemsData
// reads in one go. Each test seeds an account, works out the expected rows and totals with the
// helpers above, then loads an ItemReportService with a small page size and runs the pending
// turns. The clock, session, timers and presenter are process-wide state, so the set-up and
// clean-up slots must set and release them around the tests.
class tst_StockReportPaged : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs init() and cleanup() around every data row, not just every test function, so
    // each row seeds an account of its own.
    void init();
    void cleanup();
    void cleanupTestCase();

    void pagedMatchesTheFullReader_data();
    void pagedMatchesTheFullReader();
    void listsEveryRowBeforeTheRestIsRead();
    void aLoadDropsTheEarlierLoadsPages();

private:
    // `oddFigures`: with moves whose figures do not read as numbers.
    void seedMixedAccount(bool oddFigures = true);

    TestEnv m_env;
    // UiBridge is given a pointer to this member, so it must be unset before the test object goes
    // away.
    RecordingPresenter m_presenter;
};

void tst_StockReportPaged::initTestCase()
{
    S::load(QStringLiteral("en"));
    UiBridge::setPresenter(&m_presenter);
    // With manual timers a test can look at the list after the first page and before the rest,
    // which real timers would leave to chance.
    AppTimer::setManual(true);
}

void tst_StockReportPaged::init()
{
    // The database is closed before its environment is renewed, so no connection from the previous
    // test stays open across the change.
    SQLHelper::closeForTesting();
    m_env.renew();
    // The reset must come before the two assignments below, or it could undo them.
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    Session::businessId = kBiz;
    // Noon on 20 March is later than every readable date seeded, all of which fall on 1 to 9
    // March, so a move with an unreadable date has that day to itself.
    AppClock::fixed = [] { return QDateTime(QDate(2028, 3, 20), QTime(12, 0)); };
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', ?)"),
                    {kBizPath});
}

void tst_StockReportPaged::cleanup()
{
    // A failed QCOMPARE returns from the test early and can leave turns pending. They are run out
    // here while the clock is still fixed, so they don't spill into the next test.
    runPendingTurns();
    AppClock::fixed = nullptr;
}

void tst_StockReportPaged::cleanupTestCase()
{
    // Drops the pointer to m_presenter while that member still exists.
    UiBridge::setPresenter(nullptr);
    SQLHelper::closeForTesting();
}

/*!
    Every kind of move the report meets, written by the stock book's own
    writers: ties on one time across items, a deleted move and a deleted item,
    a move whose quantity does not read, one whose photo count does not read
    and one whose rate is blank (it reads as 0), an unreadable date, Urdu, Arabic and accented names and details,
    "%" and "_" in names and details, a bill number, moves of another
    business, and items below and at the low-stock mark.
*/
void tst_StockReportPaged::seedMixedAccount(bool oddFigures)
{
    const qint64 flour = addItem(QStringLiteral("Flour"));
    const qint64 urdu = addItem(QStringLiteral("آٹا چکی"));
    const qint64 arabic = addItem(QStringLiteral("دقيق النور"));
    const qint64 accented = addItem(QStringLiteral("Ärzte Salz"));
    const qint64 percent = addItem(QStringLiteral("100% Pure_Ghee"));
    const qint64 gone = addItem(QStringLiteral("Gone Rice"));
    // The name also contains "Flour", so a search for flour would show this item if the business
    // were not checked.
    const qint64 other = addItem(QStringLiteral("Flour elsewhere"), 2);
    // Several moves share this one time, so the date alone can't settle their order and the paged
    // reader must break ties as the full one does.
    const QString tie = march(2, QStringLiteral("10:00:00"));
    addMove(flour, 50, 0, 5000, march(1), QStringLiteral("rice_bill_12"));
    addMove(urdu, 10, 0, 700, tie, QStringLiteral("چاول"));
    addMove(arabic, 0, 3, 330, tie, QStringLiteral("أرز"));
    addMove(accented, 7, 0, 70.5, tie, QStringLiteral("ÄRZTE order"));
    addMove(percent, 0, 2, 12.25, tie, QStringLiteral("50% off_today"));
    addMove(flour, 0, 5, 600, tie, QStringLiteral("_bill_7"));
    addMove(gone, 4, 0, 40, tie, QStringLiteral("gone item"));
    // The ids of this move and three later ones are kept because they are deleted or altered once
    // all moves are written.
    const qint64 deleted = addMove(urdu, 3, 0, 30, tie, QStringLiteral("deleted move"));
    addMove(flour, 2, 0, 20, march(3, QStringLiteral("08:00:00")), QStringLiteral("Flour again"));
    const qint64 oddCount = addMove(accented, 0, 1, 11, march(3, QStringLiteral("08:30:00")),
                                    QStringLiteral("odd photo count"));
    const qint64 unreadable = addMove(flour, 1, 0, 10, march(3, QStringLiteral("09:00:00")),
                                      QStringLiteral("unreadable"));
    const qint64 blank = addMove(arabic, 6, 0, 60, march(3, QStringLiteral("10:00:00")),
                                 QStringLiteral("blank rate"));
    // This date has no leading day and doesn't fit the storage pattern, so the period rules count
    // it as today.
    addMove(percent, 1, 0, 1, QStringLiteral("someday"), QStringLiteral("odd date"));
    addMove(other, 9, 0, 90, tie, QStringLiteral("other shop"));
    // Odd days go to flour and even days to arabic. Days 4, 5, 7 and 8 put the day number in the
    // first quantity, while 6 and 9 put it in the second, so both directions occur in the period.
    for (int day = 4; day <= 9; ++day)
        addMove(day % 2 ? flour : arabic, day % 3 ? day : 0, day % 3 ? 0 : day, day * 10.0,
                march(day, QStringLiteral("12:00:00")), QStringLiteral("day %1").arg(day));
    // Written through insertStock directly because its figures are text, which lets one of them be
    // blank; addMove is given numbers.
    SQLHelper::insertStock(QString::number(urdu), QString(), QStringLiteral("1"), QStringLiteral("5"),
                           QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("blank in"), march(5),
                           kBizPath + QStringLiteral("/Inventory/x/Stock/blankIn"), kCreated, QString(),
                           QStringLiteral("Stock"), QStringLiteral("blankIn"));
    // The unreadable figures are put in by SQL after the moves exist. Without them both moves keep
    // the numbers they were written with, and the sums meet only readable figures.
    if (oddFigures) {
        SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET stockIN = 'abc' WHERE id = ?"), {unreadable});
        SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET unitPrice = '' WHERE id = ?"), {blank});
    }
    // Done in both variants, since a photo count is no part of the sums.
    SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET ImageCount = 'x' WHERE id = ?"), {oddCount});
    SQLHelper::deleteStockStatus(QString::number(deleted), kCreated);
    SQLHelper::deleteItem(QString::number(gone), kCreated);
    // The low-stock report keeps the items whose cached quantity is below 6.
    SQLHelper::updateStockValue(QString::number(flour), 0, 5.5);
    // Exactly 6 is not below 6, so this item stays out of the low-stock report, as does the one at
    // 40 below; 5.5 and -1 are in. These values are set after all the moves, so nothing written
    // later here changes them.
    SQLHelper::updateStockValue(QString::number(urdu), 0, 6);
    SQLHelper::updateStockValue(QString::number(percent), 0, -1);
    SQLHelper::updateStockValue(QString::number(accented), 0, 40);
}

void tst_StockReportPaged::pagedMatchesTheFullReader_data()
{
    // A data row streams its values in the order of these columns, and QFETCH finds them by the
    // same names.
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Every move's figures read as numbers: the sums need not test them.
    QTest::addColumn<bool>("plain");

    const QString all = QStringLiteral("all");
    // The labels treat 0 as one page. Size 1 puts a page boundary after every row, and 3 leaves
    // several rows on a page.
    for (const int rows : {0, 1, 3}) {
        const QString pages = rows == 0 ? QStringLiteral("one page") : QStringLiteral("pages of %1").arg(rows);
        QTest::addRow("all, %s", qPrintable(pages)) << rows << all << all << QString() << QString() << QString() << false;
        QTest::addRow("in, %s", qPrintable(pages)) << rows << all << QStringLiteral("in") << QString() << QString()
                                                  << QString() << false;
        QTest::addRow("out, %s", qPrintable(pages)) << rows << all << QStringLiteral("out") << QString()
                                                   << QString() << QString() << false;
        QTest::addRow("low, %s", qPrintable(pages)) << rows << QStringLiteral("low") << all << QString()
                                                   << QString() << QString() << false;
        // Both ends count: moves of 2 and 5 March are in, those of 1 and 6 March are out.
        QTest::addRow("period, %s", qPrintable(pages))
            << rows << all << all << QString() << QStringLiteral("2028-03-02") << QStringLiteral("2028-03-05") << false;
        QTest::addRow("search flour, %s", qPrintable(pages))
            << rows << all << all << QStringLiteral("FLOUR") << QString() << QString() << false;
    }
    QTest::newRow("low, out") << 2 << QStringLiteral("low") << QStringLiteral("out") << QString() << QString()
                              << QString() << false;
    // As an SQL LIKE wildcard "%" would match every row. It must find only rows that contain the
    // character itself, as must "_" in the next case.
    QTest::newRow("percent") << 2 << all << all << QStringLiteral("%") << QString() << QString() << false;
    QTest::newRow("underscore") << 2 << all << all << QStringLiteral("_") << QString() << QString() << false;
    QTest::newRow("percent with text") << 2 << all << all << QStringLiteral("50% o") << QString() << QString() << false;
    QTest::newRow("urdu name") << 2 << all << all << QStringLiteral("آٹا") << QString() << QString() << false;
    QTest::newRow("urdu details") << 2 << all << all << QStringLiteral("چاول") << QString() << QString() << false;
    QTest::newRow("arabic name") << 2 << all << all << QStringLiteral("النور") << QString() << QString() << false;
    QTest::newRow("accented, other case") << 2 << all << all << QStringLiteral("ärzte") << QString()
                                          << QString() << false;
    QTest::newRow("bill number is not details") << 2 << all << all << QStringLiteral("12") << QString()
                                                << QString() << false;
    QTest::newRow("deleted item") << 2 << all << all << QStringLiteral("gone") << QString() << QString() << false;
    QTest::newRow("deleted move") << 2 << all << all << QStringLiteral("deleted") << QString() << QString() << false;
    // The word occurs only in the name of the item that belongs to business 2.
    QTest::newRow("another business") << 2 << all << all << QStringLiteral("elsewhere") << QString()
                                      << QString() << false;
    // "50% off_today" also contains "day", but its date of 2 March keeps it out, so search, period
    // and filter must all hold at once.
    QTest::newRow("search in a period, out") << 2 << all << QStringLiteral("out") << QStringLiteral("day")
                                             << QStringLiteral("2028-03-04") << QStringLiteral("2028-03-09") << false;
    // Only the move dated "someday" falls on this day, through the fixed clock.
    QTest::newRow("unread date counts as today") << 2 << all << all << QString() << QStringLiteral("2028-03-20")
                                                 << QStringLiteral("2028-03-20") << false;
    // Every day is either before the 5th or after the 2nd, so nothing is expected and the totals
    // are those of an empty list.
    QTest::newRow("period ending before it starts") << 2 << all << all << QString()
                                                    << QStringLiteral("2028-03-05") << QStringLiteral("2028-03-02") << false;
    // Here the account is seeded without the unreadable figures, and the listing and totals must
    // follow the same rules.
    for (const int rows : {0, 3}) {
        const QString pages = rows == 0 ? QStringLiteral("one page") : QStringLiteral("pages of %1").arg(rows);
        QTest::addRow("all, plain figures, %s", qPrintable(pages))
            << rows << all << all << QString() << QString() << QString() << true;
        QTest::addRow("in, plain figures, %s", qPrintable(pages))
            << rows << all << QStringLiteral("in") << QString() << QString() << QString() << true;
        QTest::addRow("low, plain figures, %s", qPrintable(pages))
            << rows << QStringLiteral("low") << all << QString() << QString() << QString() << true;
    }
}

// The listed rows, their texts and the totals are those the full reader's
// rows give by the report's rules, however many pages the index is read in.
void tst_StockReportPaged::pagedMatchesTheFullReader()
{
    QFETCH(int, pageRows);
    QFETCH(QString, stock);
    QFETCH(QString, filter);
    QFETCH(QString, query);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, plain);

    seedMixedAccount(!plain);
    // Must be registered before anything reads the account. QtTest fails the test if an announced
    // message never comes, so the warning is required whenever odd figures are seeded.
    if (!plain)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("numbers do not read")));
    QList<CommonModel> full = SQLHelper::getAllItemsData(kBiz, stock);
    // Guards against comparing nothing with nothing: an expected list may be empty because of the
    // filters, but not because the seeding wrote no rows.
    QVERIFY(!full.isEmpty());
    // The report lists rows in the opposite order to the full reader.
    std::reverse(full.begin(), full.end());

    QList<CommonModel> expected;
    for (const CommonModel &row : std::as_const(full)) {
        // An empty start means no period; the data rows give both ends or neither.
        if (!start.isEmpty()) {
            const QDate day = dayOf(row.date);
            if (day < QDate::fromString(start, Qt::ISODate) || day > QDate::fromString(end, Qt::ISODate))
                continue;
        }
        if (passes(row, filter) && (query.isEmpty() || matches(row, query)))
            expected.append(row);
    }
    const StockReportService::Net net = netOver(expected);

    ItemReportService service;
    // The page size and the period are set before get(), so the load already works with them.
    service.pageRows = pageRows;
    service.startDate = start;
    service.endDate = end;
    service.get(stock, filter);
    // The search comes before any turn has run, so it must also hold for pages that are still to
    // be read.
    if (!query.isEmpty())
        service.Search(query);
    runPendingTurns();

    const StockReportRowModel *model = service.rowModel();
    // Counts are compared first, so the loop below can't run past the listed rows or miss surplus
    // ones.
    QCOMPARE(model->rowCount(), expected.size());
    QCOMPARE(service.shownCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const CommonModel &want = expected.at(i);
        QCOMPARE(fieldsOf(service.shownRow(i)), fieldsOf(want));
        const QModelIndex index = model->index(i);
        QCOMPARE(index.data(StockReportRowModel::IdRole).toString(), want.id);
        // The role gives display text, so the stored date goes through the same formatter before
        // it is compared.
        QCOMPARE(index.data(StockReportRowModel::DateRole).toString(),
                 ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate, want.date));
        QCOMPARE(index.data(StockReportRowModel::RateRole).toString(),
                 TextForm::decimalPattern(want.unitPrice.toDouble()));
    }
    // Checked after all pages have come, so the totals must cover every expected row and not just
    // the first page.
    QCOMPARE(service.tvGot, net.qtyText);
    QCOMPARE(service.tvGave, net.valueText);
    QCOMPARE(service.qtyColor(), net.qtyColour);
    QCOMPARE(service.valueColor(), net.valueColour);
    // The PDF takes the same rows.
    const QList<CommonModel> printed = service.shownRowList();
    QCOMPARE(printed.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(fieldsOf(printed.at(i)), fieldsOf(expected.at(i)));
}

// When the spinner clears the list answers for every row and the totals are
// the whole report's; the first page paints at once and the rest paints as
// its pages come, between turns, without resetting the list.
void tst_StockReportPaged::listsEveryRowBeforeTheRestIsRead()
{
    seedMixedAccount();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("numbers do not read")));
    QList<CommonModel> full = SQLHelper::getAllItemsData(kBiz, QStringLiteral("all"));
    std::reverse(full.begin(), full.end());
    const StockReportService::Net net = netOver(full);

    ItemReportService service;
    // With three rows to a page, rows 0 to 2 are the first page and row 3 opens the second. The
    // checks below rest on this.
    service.pageRows = 3;
    StockReportRowModel *model = service.rowModel();
    // Both spies are attached before get(), so no signal from the load is missed.
    QSignalSpy painted(model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    service.get(QStringLiteral("all"), QStringLiteral("all"));
    // No turn has been run yet, so get() itself must have cleared the spinner, counted all rows
    // and worked out the totals.
    QVERIFY(!service.isLoading);
    QCOMPARE(model->rowCount(), full.size());
    QCOMPARE(service.tvGot, net.qtyText);
    QCOMPARE(service.tvGave, net.valueText);
    QCOMPARE(model->index(0).data(StockReportRowModel::IdRole).toString(), full.at(0).id);
    QCOMPARE(model->index(2).data(StockReportRowModel::NameRole).toString(), full.at(2).name);
    // The row is already counted, but its page is not read, so its data is an invalid QVariant
    // rather than a wrong id.
    QVERIFY(!model->index(3).data(StockReportRowModel::IdRole).isValid());
    // The load itself may reset the model. Only resets after this point would fail the test, as
    // they would make a view rebuild its list while pages come in.
    const int resetsAtLoad = resets.count();

    runPendingTurns();
    QCOMPARE(model->rowCount(), full.size());
    // A notice counts if its range covers row 3: one for rows 3 to 5 does, one for rows 0 to 2
    // doesn't. Without it a view would go on showing the blank row.
    bool repainted = false;
    for (const QList<QVariant> &notice : std::as_const(painted))
        repainted = repainted
                    || (notice.at(0).value<QModelIndex>().row() <= 3
                        && notice.at(1).value<QModelIndex>().row() >= 3);
    QVERIFY2(repainted, "the row painted before its page was read got no notice");
    QCOMPARE(resets.count(), resetsAtLoad);
    for (int i = 0; i < full.size(); ++i)
        QCOMPARE(model->index(i).data(StockReportRowModel::IdRole).toString(), full.at(i).id);
    // The totals were complete at load, so the later pages must not be added to them again.
    QCOMPARE(service.tvGot, net.qtyText);
    QCOMPARE(service.tvGave, net.valueText);
}

// A second load before the first one's pages came lists only its own rows.
void tst_StockReportPaged::aLoadDropsTheEarlierLoadsPages()
{
    seedMixedAccount();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("numbers do not read")));
    // Works out the "out" rows directly: the same amountValue test as the filter, with prepend()
    // turning the reader's order round as std::reverse does in the other tests.
    const QList<CommonModel> outs = [] {
        QList<CommonModel> rows;
        for (const CommonModel &row : SQLHelper::getAllItemsData(kBiz, QStringLiteral("all"))) {
            if (row.amountValue > 0)
                rows.prepend(row);
        }
        return rows;
    }();
    ItemReportService service;
    service.pageRows = 2;
    // No turn runs between the two loads, so the first one's remaining pages are still due when
    // the second begins.
    service.get(QStringLiteral("all"), QStringLiteral("all"));
    service.get(QStringLiteral("all"), QStringLiteral("out"));
    runPendingTurns();
    // A late page of the first load would show up as a wrong count or as a foreign id in the loop
    // below.
    QCOMPARE(service.shownCount(), outs.size());
    for (int i = 0; i < outs.size(); ++i)
        QCOMPARE(service.shownRow(i).id, outs.at(i).id);
}

// Runs the tests on a QCoreApplication, as the models and signals used here need no window system.
// The moc file is included after it because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(tst_StockReportPaged)
#include "tst_stockreportpaged.moc"
