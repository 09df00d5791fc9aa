// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportfixture.h"

#include <businessreportmodel.h>
#include <businessreportservice.h>
#include <homeclassservice.h>
#include <silvercustomerreport.h>

#include <appclock.h>
#include <apptimer.h>
#include <reportfilters.h>
#include <session.h>
#include <sqlhelper.h>
#include <layoutdirections.h>
#include <testenv.h>

#include <s.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace BusinessReportFixture;

namespace {

// How many pixels of `colour` the rectangle holds.
int pixelsOf(const QImage &image, const QRect &rect, QRgb colour)
{
    // The colour has to match exactly, alpha byte included, so the blended edge pixels of
    // antialiased text are not counted, only its solid strokes.
    int count = 0;
    // Clipping keeps pixel() from being asked for a point outside the image. A rectangle wholly
    // outside gives an empty intersection, whose bottom lies above its top, so the loops do not
    // run and the count is 0.
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

} // namespace

// Drives the report pane against a real service and a fresh database. Qt Test calls init and
// cleanup around every test and every data row, so no entry added by one row is seen by the next.
// Time moves only by AppTimer::advance and its like, which lets a test look at the pane between
// two steps of loading.
class tst_BusinessReportPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void spinnerThenRows();
    void nothingFound();
    void rowsPaintedFromTheModel();
    void hoverRepaintsTwoRows();
    void searchFieldAndClear();
    void typingWhileTheRestIsRead();
    void rowTapOpensDetails();
    void barControls();
    void startPicker_data();
    void startPicker();
    void endPicker_data();
    void endPicker();
    void rightToLeft_data();
    void rightToLeft();

private:
    void fourEntries();
    SilverCustomerReport *openPane(HomeClassService &service);

    TestEnv m_env;
    // The business that init adds after renewing the environment; the parties of fourEntries hang
    // on it.
    QString m_business;
};

void tst_BusinessReportPane::initTestCase()
{
    // The texts expected below are the English ones, so the language is loaded before any pane is
    // built.
    S::load(QStringLiteral("en"));
    AppTimer::setManual(true);
    // Today is pinned to kNow; the picker rows that expect 20 March 2024 as the last day depend on
    // it.
    AppClock::fixed = [] { return kNow; };
}

void tst_BusinessReportPane::init()
{
    // The database is closed first, so that no connection opened on the previous environment is
    // still in use when the environment is renewed.
    SQLHelper::closeForTesting();
    m_env.renew();
    m_business = addBusiness();
}

void tst_BusinessReportPane::cleanup()
{
    // Runs the timers a test left pending, so that they do not fire in the middle of the next one.
    AppTimer::advance(1000);
    // The direction belongs to the whole application. It is put back here because cleanup also
    // runs after a failed check has left the test early.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_BusinessReportPane::cleanupTestCase()
{
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

// Adds two entries for each of two parties, one amount of each entry being zero. Gave sums to 1500
// + 250 = 1750 and got to 300 + 2000 = 2300, a difference of 550. The report lists the newest
// first, so row 0 is Bano's 250 and row 3 is Ali's 1500; the tests rely on these sums and
// positions.
void tst_BusinessReportPane::fourEntries()
{
    const QString ali = addParty(m_business, QStringLiteral("Ali Traders"));
    const QString bano = addParty(m_business, QStringLiteral("Bano Store"), 1);
    addEntry(ali, QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"),
             QStringLiteral("Flour bags"));
    addEntry(bano, QStringLiteral("0"), QStringLiteral("300"), QStringLiteral("2024-03-02 11:30:00"));
    // As second newest this is row 1. Its last argument ties it to the cash register, which the
    // painting test sees through CashChipRole.
    addEntry(ali, QStringLiteral("0"), QStringLiteral("2000"), QStringLiteral("2024-03-03 09:15:00"),
             QStringLiteral("Paid in cash"), QStringLiteral("biz/CashRegister/c1"));
    // The number at the end of the notes is what BillRole returns for row 0.
    addEntry(bano, QStringLiteral("250"), QStringLiteral("0"), QStringLiteral("2024-03-04 16:45:00"),
             QStringLiteral("Sugar_bill_17"));
}

// Builds a pane and brings it past its loading state. The pane has no parent, so the caller owns
// it. Callers declare the service before the pointer that holds the pane, so the pane is destroyed
// first and does not outlive the service it was given.
SilverCustomerReport *tst_BusinessReportPane::openPane(HomeClassService &service)
{
    auto *pane = new SilverCustomerReport;
    pane->resize(760, 560);
    pane->setService(&service);
    pane->show();
    service.showBusinessReport();
    // Carries the report over the loading phase that spinnerThenRows looks at before its own
    // advance of 300.
    AppTimer::advance(300);
    // Delivers the queued layout and paint events, so that geometry, visibility and grabbed
    // pictures are up to date for the caller.
    QCoreApplication::processEvents();
    return pane;
}

// Repeats the steps of openPane by hand, because it has to look at the pane after the report is
// opened and before the timer is advanced.
void tst_BusinessReportPane::spinnerThenRows()
{
    fourEntries();
    HomeClassService service;
    SilverCustomerReport pane;
    pane.resize(760, 560);
    pane.setService(&service);
    pane.show();
    service.showBusinessReport();
    auto *spinner = pane.findChild<QWidget *>(QStringLiteral("businessReportLoading"));
    // A child that is not found comes back null; the check ends the test before the pointer is
    // used.
    QVERIFY(spinner);
    QVERIFY(spinner->isVisible());
    QVERIFY(!pane.listView()->isVisible());
    AppTimer::advance(300);
    QVERIFY(!spinner->isVisible());
    QVERIFY(pane.listView()->isVisible());
    QCOMPARE(pane.listView()->model()->rowCount(), 4);
    QCOMPARE(pane.searchField()->placeholderText(), QStringLiteral("Search 4 Entries"));
    // 1750 given less 2300 got is -550; the label shows the amount without its sign.
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("businessReportBalance"))->text(),
             QStringLiteral("Rs  550"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("businessReportGave"))->text(),
             QStringLiteral("Rs  1,750"));
    // While no date is chosen the button carries its caption in place of a date.
    QCOMPARE(pane.findChild<QPushButton *>(QStringLiteral("businessReportStart"))->text(),
             QStringLiteral("Start Date"));
}

// The business has no entries here, so the label takes the place of the list, while the totals and
// the search hint show zero instead of being blank.
void tst_BusinessReportPane::nothingFound()
{
    HomeClassService service;
    std::unique_ptr<SilverCustomerReport> pane(openPane(service));
    auto *nothing = pane->findChild<QLabel *>(QStringLiteral("businessReportNothing"));
    QVERIFY(nothing->isVisible());
    QCOMPARE(nothing->text(), QStringLiteral("No data found!"));
    QVERIFY(!pane->listView()->isVisible());
    QCOMPARE(pane->findChild<QLabel *>(QStringLiteral("businessReportBalance"))->text(),
             QStringLiteral("Rs  0"));
    QCOMPARE(pane->searchField()->placeholderText(), QStringLiteral("Search 0 Entries"));
}

void tst_BusinessReportPane::rowsPaintedFromTheModel()
{
    fourEntries();
    HomeClassService service;
    std::unique_ptr<SilverCustomerReport> pane(openPane(service));
    QListView *list = pane->listView();
    // The view shows the service's own model, not a copy or a proxy, so rows and roles can be read
    // from either side.
    QCOMPARE(list->model(), service.businessReport().model());
    // The viewport is grabbed, not the list, because visualRect answers in viewport coordinates.
    // The fixed format gives each pixel an alpha of 0xFF, as the colours compared below have.
    const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The newest row, gave 250: red figures in its trailing half, none green
    // in the "You Got" column.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // A row is measured in sixths, counted back from its right edge. For a row 600 wide starting
    // at 0, right() is 599 and a column is 100, so the gave column covers 299 to 398 and the got
    // column 399 to 498.
    const int column = first.width() / 6;
    const QRect gave(first.right() - 3 * column, first.top(), column, first.height());
    const QRect got(first.right() - 2 * column, first.top(), column, first.height());
    // More than ten solid pixels is enough to show that a figure is drawn, without tying the test
    // to a font.
    QVERIFY(pixelsOf(shot, gave, 0xFFF00000) > 10);
    QCOMPARE(pixelsOf(shot, got, 0xFF44AB54), 0);
    // The second row is a got entry of the cash book: its figure green.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // The got column of row 0 is moved down by the distance between the two rows, which keeps its
    // horizontal place.
    QVERIFY(pixelsOf(shot, got.translated(0, second.top() - first.top()), 0xFF44AB54) > 10);
    QCOMPARE(list->model()->index(1, 0).data(BusinessReportModel::CashChipRole).toInt(), 2);
    QCOMPARE(list->model()->index(0, 0).data(BusinessReportModel::BillRole).toString(),
             QStringLiteral("17"));
}

void tst_BusinessReportPane::hoverRepaintsTwoRows()
{
    fourEntries();
    HomeClassService service;
    std::unique_ptr<SilverCustomerReport> pane(openPane(service));
    QListView *list = pane->listView();
    BusinessReportModel *model = service.businessReport().model();
    // The spies start after the pane has loaded, so the signals of loading are not in their
    // counts.
    QSignalSpy rowsChanged(model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy rebuilt(&service.businessReport(), &BusinessReportService::changed);

    // The view's signal is emitted directly, so the test needs no real pointer movement. No row
    // was hovered before, hence a single dataChanged.
    emit list->entered(model->index(1));
    QCOMPARE(service.businessReport().hoveredEntryId, model->index(1).data(BusinessReportModel::IdRole).toString());
    QCOMPARE(rowsChanged.count(), 1);
    emit list->entered(model->index(2));
    // The old row and the new one, nothing else.
    QCOMPARE(rowsChanged.count(), 3);
    // The count went from 1 to 1 + 2 = 3: signal 1 takes the mark off row 1 and signal 2 puts it
    // on row 2, in that order.
    QCOMPARE(rowsChanged.at(1).at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(rowsChanged.at(2).at(0).value<QModelIndex>().row(), 2);
    QVERIFY(model->index(2).data(BusinessReportModel::HoveredRole).toBool());
    QVERIFY(!model->index(1).data(BusinessReportModel::HoveredRole).toBool());
    // Hovering stays a matter of two rows: a model reset or a rebuilt report on each pointer move
    // would show up here.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(rebuilt.count(), 0);

    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once, so the hovered id is already empty on the next line.
    QCoreApplication::sendEvent(list->viewport(), &leave);
    QCOMPARE(service.businessReport().hoveredEntryId, QString());
}

void tst_BusinessReportPane::searchFieldAndClear()
{
    fourEntries();
    HomeClassService service;
    std::unique_ptr<SilverCustomerReport> pane(openPane(service));
    auto *clear = pane->findChild<QToolButton *>(QStringLiteral("businessReportSearchClear"));
    QVERIFY(!clear->isVisible());
    pane->searchField()->setFocus();
    QTest::keyClicks(pane->searchField(), QStringLiteral("bano"));
    QCOMPARE(service.businessReport().searchController, QStringLiteral("bano"));
    // Two of the four entries are Bano's. The timer is not advanced after the keys, so the filter
    // has to answer while typing.
    QCOMPARE(pane->listView()->model()->rowCount(), 2);
    QCOMPARE(pane->searchField()->placeholderText(), QStringLiteral("Search 2 Entries"));
    QVERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(pane->searchField()->text(), QString());
    // Emptying the field through its button must also undo the filter, not just the text.
    QCOMPARE(pane->listView()->model()->rowCount(), 4);
    QVERIFY(!clear->isVisible());
}

// Keystrokes before the background pages finish: the field stays for the
// next one, the list shows its spinner, then the whole answer.
void tst_BusinessReportPane::typingWhileTheRestIsRead()
{
    fourEntries();
    // One row per page makes four entries take several background turns. The value is static and
    // applies to every service, so it is set before the report opens and put back to 0 below.
    BusinessReportService::pageRows = 1;
    HomeClassService service;
    SilverCustomerReport pane;
    pane.resize(760, 560);
    pane.setService(&service);
    pane.show();
    service.showBusinessReport();
    // A single turn brings up the first rows and leaves later pages unread, as the check of
    // lists.complete confirms; openPane would go too far.
    AppTimer::advanceTurn(300);
    QCoreApplication::processEvents();
    QVERIFY(!service.businessReport().lists.complete);
    auto *matching = pane.findChild<QWidget *>(QStringLiteral("businessReportMatching"));
    QVERIFY(matching);
    QVERIFY(!matching->isVisible());
    pane.searchField()->setFocus();
    for (const QChar key : QStringLiteral("ali")) {
        QTest::keyClick(pane.searchField(), key.toLatin1());
        // The pane gets to react after each key. If it hid or replaced the field at this point,
        // the focus would be lost and the next key would go astray.
        QCoreApplication::processEvents();
        QVERIFY(pane.searchField()->isVisible());
        QVERIFY(pane.searchField()->hasFocus());
        QVERIFY(matching->isVisible());
    }
    QCOMPARE(pane.searchField()->text(), QStringLiteral("ali"));
    // Advancing by zero still runs the work that is due, here the remaining pages and the search
    // waiting for them.
    AppTimer::advance(0);
    BusinessReportService::pageRows = 0;
    QCoreApplication::processEvents();
    QVERIFY(!matching->isVisible());
    QCOMPARE(pane.listView()->model()->rowCount(), 2);
    QVERIFY(pane.listView()->isVisible());
    // The totals follow the search: Ali's 1500 alone, where all four entries would give 1750.
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("businessReportGave"))->text(), QStringLiteral("Rs  1,500"));
}

void tst_BusinessReportPane::rowTapOpensDetails()
{
    fourEntries();
    HomeClassService service;
    std::unique_ptr<SilverCustomerReport> pane(openPane(service));
    QListView *list = pane->listView();
    const QModelIndex second = list->model()->index(1, 0);
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // list around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    QVERIFY(service.flags.entryDetailsVisible);
    // The details open beside the report and do not close it.
    QVERIFY(service.flags.businessReportVisible);
    QCOMPARE(service.selectedEntryId, second.data(BusinessReportModel::IdRole).toString());
    // Runs the timers started by opening the details while the pane and the service still exist.
    AppTimer::advance(1000);
}

void tst_BusinessReportPane::barControls()
{
    fourEntries();
    HomeClassService service;
    std::unique_ptr<SilverCustomerReport> pane(openPane(service));
    QTest::mouseClick(pane->findChild<QToolButton *>(QStringLiteral("businessReportFilter")), Qt::LeftButton);
    // The filter menu notes which widget opened it, and that has to be this pane.
    QCOMPARE(ReportFilters::opener(), pane.get());
    QSignalSpy pdf(pane.get(), &SilverCustomerReport::pdfRequested);
    // The pane only asks for the PDF by signal; the test counts the request and needs no document.
    QTest::mouseClick(pane->findChild<QToolButton *>(QStringLiteral("businessReportPdf")), Qt::LeftButton);
    QCOMPARE(pdf.count(), 1);
    // A cancelled picker changes nothing.
    QTest::mouseClick(pane->findChild<QPushButton *>(QStringLiteral("businessReportStart")), Qt::LeftButton);
    QCOMPARE(service.businessReport().startDate, QString());
    // Closing comes last, since it hides the report whose controls are clicked above.
    QTest::mouseClick(pane->findChild<QToolButton *>(QStringLiteral("businessReportClose")), Qt::LeftButton);
    QVERIFY(!service.flags.businessReportVisible);
}

// With no end date the picker opens on periodFrom, 10 March, and runs to the fixed today, 20
// March. With an end date of 15 March it opens on that day and goes no further, so a start after
// the end cannot be picked.
void tst_BusinessReportPane::startPicker_data()
{
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QDate>("last");
    QTest::newRow("no end") << "" << QDate(2024, 3, 10) << QDate(2024, 3, 20);
    QTest::newRow("an end date") << "2024-03-15 00:00:00.000" << QDate(2024, 3, 15) << QDate(2024, 3, 15);
}

void tst_BusinessReportPane::startPicker()
{
    QFETCH(QString, endDate);
    QFETCH(QDate, initial);
    QFETCH(QDate, last);
    HomeClassService service;
    service.businessReport().periodFrom = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
    service.businessReport().periodTo = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    service.businessReport().endDate = endDate;
    // The picker's limits are worked out by a static function from the report alone, so no pane is
    // built.
    const ReportFilters::PickerSpec spec = SilverCustomerReport::startPicker(service.businessReport());
    QCOMPARE(spec.first, QDate(2015, 8, 1));
    QCOMPARE(spec.initial, initial);
    QCOMPARE(spec.last, last);
}

// A chosen start date becomes the first day on offer, which keeps the end from falling before it;
// without one a fixed day in 2018 is the limit. The initial and last days are the same in both
// rows.
void tst_BusinessReportPane::endPicker_data()
{
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QDate>("first");
    QTest::newRow("no start") << "" << QDate(2018, 12, 1);
    QTest::newRow("a start date") << "2024-03-10 00:00:00.000" << QDate(2024, 3, 10);
}

void tst_BusinessReportPane::endPicker()
{
    QFETCH(QString, startDate);
    QFETCH(QDate, first);
    HomeClassService service;
    service.businessReport().periodFrom = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
    service.businessReport().periodTo = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    service.businessReport().startDate = startDate;
    const ReportFilters::PickerSpec spec = SilverCustomerReport::endPicker(service.businessReport());
    QCOMPARE(spec.first, first);
    QCOMPARE(spec.initial, QDate(2024, 3, 15));
    QCOMPARE(spec.last, QDate(2024, 3, 20));
}

void tst_BusinessReportPane::rightToLeft_data()
{
    addLayoutDirections();
}

void tst_BusinessReportPane::rightToLeft()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set before the pane exists, so that it is laid out and painted in this direction from the
    // start.
    QApplication::setLayoutDirection(direction);
    fourEntries();
    HomeClassService service;
    std::unique_ptr<SilverCustomerReport> pane(openPane(service));
    auto *close = pane->findChild<QToolButton *>(QStringLiteral("businessReportClose"));
    auto *start = pane->findChild<QPushButton *>(QStringLiteral("businessReportStart"));
    auto *end = pane->findChild<QPushButton *>(QStringLiteral("businessReportEnd"));
    auto *gave = pane->findChild<QLabel *>(QStringLiteral("businessReportGave"));
    auto *balance = pane->findChild<QLabel *>(QStringLiteral("businessReportBalance"));
    // The controls sit in different parents, so their left edges are mapped to the pane before
    // they are compared.
    const auto x = [&](QWidget *w) { return w->mapTo(pane.get(), QPoint(0, 0)).x(); };
    const bool rtl = direction == Qt::RightToLeft;
    // The close control leads; the bar's row reads left to right in both.
    QCOMPARE(x(close) > pane->width() / 2, rtl);
    QVERIFY(x(start) < x(end));
    // The totals mirror with the rows' columns.
    QCOMPARE(x(gave) > x(balance), rtl);
    const QImage shot = pane->listView()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect first = pane->listView()->visualRect(pane->listView()->model()->index(0, 0));
    // For a row 600 wide starting at 0, the leading half is 300 to 599 from right to left and 0 to
    // 299 from left to right.
    const QRect leadingHalf = rtl ? first.adjusted(first.width() / 2, 0, 0, 0)
                                  : first.adjusted(0, 0, -first.width() / 2, 0);
    // The figures stand in the trailing half only.
    QCOMPARE(pixelsOf(shot, leadingHalf, 0xFFF00000), 0);

    const QString shots = qEnvironmentVariable("BUSINESS_REPORT_SHOTS");
    // Pictures are written only when the variable names a folder, which is created if needed; an
    // ordinary run leaves no files.
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        pane->grab().save(shots + (rtl ? QStringLiteral("/business-report-rtl.png")
                                       : QStringLiteral("/business-report-ltr.png")));
    }
}

// The class with Q_OBJECT is defined in this source file, so its moc output is included after it.
QTEST_MAIN(tst_BusinessReportPane)
#include "tst_businessreportpane.moc"
