// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tst_billlistfixture.h"

#include <billbookdetails.h>
#include <billbookhome.h>
#include <billbookservice.h>
#include <billlist.h>
#include <billpdf.h>
#include <billrowmodel.h>
#include <invoiceinout.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <kitbutton.h>
#include <layoutdirections.h>
#include <testenv.h>
#include <threedotspinner.h>

#include <s.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <panewidth.h>

#include <QtTest>

using namespace BillListFixture;

namespace {

// Bills a to c of this month (amounts 1000, 250.5 and 20) and one of last month.
void addBills()
{
    // The party goes in before the bills because the first bill links to an entry under its path:
    // entryOf("p1") gives biz/Clients/p1/Transactions/tp1, which has to start with the
    // biz/Clients/p1 that addParty stores. The pane tests then expect "Ali Traders" on that bill's
    // row.
    addParty(QStringLiteral("Ali Traders"), QStringLiteral("p1"));
    // The entry date and the update time are set apart on purpose. The tests count a bill into the
    // March total by its entry date, while the time they expect on a row is the update time.
    const auto add = [](const QString &details, double amount, const QString &updated,
                        const QVariant &link, const QString &entry = QStringLiteral("2024-03-10 10:00:00")) {
        Bill b;
        b.details = details;
        b.amount = amount;
        b.updatedAt = updated;
        b.entryDate = entry;
        b.link = link;
        addBill(b);
    };
    // The details text carries the bill number: "Sugar_bill_7" is expected back as details "Sugar"
    // and number "Bill # 7". The update times fall from bill to bill, and the tests read the rows
    // in this same order, so a bill inserted in between shifts their row indexes.
    add(QStringLiteral("Sugar_bill_7"), 1000, QStringLiteral("2024-03-12 09:15:00"), entryOf(QStringLiteral("p1")));
    add(QStringLiteral("Rice"), 250.5, QStringLiteral("2024-03-11 18:40:00"), QStringLiteral("biz/CashRegister/c1"));
    // With nothing in front of "_bill_9" the row must show "Bill # 9" and empty details. The null
    // link leaves this bill without a party or a cash entry.
    add(QStringLiteral("_bill_9"), 20, QStringLiteral("2024-03-09 08:00:00"), QVariant());
    // Entered in February, so it counts as a fourth row but not in the month's total: 1000 + 250.5
    // + 20 = 1,270.5, without these 5.
    add(QStringLiteral("Old"), 5, QStringLiteral("2024-03-01 08:00:00"), QVariant(),
        QStringLiteral("2024-02-10 10:00:00"));
}

// Searches the whole tree below root by object name and type. The result is null when the name is
// missing or the widget is of another type, and most callers use the pointer unchecked, so
// renaming a widget in the pane crashes the test instead of failing it.
template<typename T>
T *child(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// isVisible() is true only when the widget and its parents up to the window are shown, so this
// needs an open window. A missing widget counts as not shown; a negated check therefore passes
// both for a hidden page and for one that was never built.
bool shown(QWidget *root, const char *name)
{
    QWidget *w = child<QWidget>(root, name);
    return w && w->isVisible();
}

// How many of the row's pixels in the left and in the right half are the amount's red.
std::pair<int, int> redHalves(const QImage &image, int rowTop, int rowHeight)
{
    // Rows are clipped at the image's bottom edge, so a row that is partly scrolled out counts
    // with the part that was painted.
    int left = 0;
    int right = 0;
    for (int y = rowTop; y < rowTop + rowHeight && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits take nearly pure red, 226 and up with green and blue at most 24, so the
            // blended edge pixels of the letters are left out. In an image 401 pixels wide the
            // middle column, x = 200, counts to the right half.
            if (c.red() > 225 && c.green() < 25 && c.blue() < 25)
                ++(x < image.width() / 2 ? left : right);
        }
    }
    return {left, right};
}

} // namespace

// Each test function, and each data row, starts from init() with a fresh environment, one current
// business and no window. A test adds its bills first and calls open() after that, unless it wants
// the empty first-use page.
class tst_BillListPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void states();
    void pinnedHeadAndRows();
    void searchFiltersTheModel();
    void sidePanes();
    void mirrors_data();
    void mirrors();
    void screenshots();

private:
    // Shows a new window and returns it, or null when it was not exposed in time. m_home keeps
    // ownership, so the pointer is good until the next open() or init().
    BillBookHome *open();
    TestEnv m_env;
    // Declared after m_env so that the window is destroyed before the environment it reads from.
    std::unique_ptr<BillBookHome> m_home;
};

void tst_BillListPane::initTestCase()
{
    S::load(QStringLiteral("en"));
    // The month total, the caption "Total purchase for Mar" and the choice of this month's bills
    // depend on the clock. With the real date the March bills would fall out of the total.
    AppClock::fixed = [] { return kNow; };
}

void tst_BillListPane::init()
{
    // The window goes first, then the database is closed, then the environment is renewed. In
    // another order a living pane could still use the database of the previous test.
    m_home.reset();
    SQLHelper::closeForTesting();
    m_env.renew();
    addBusiness();
    // Has to follow addBusiness(), which sets the Session::businessId saved here.
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    // Drops whatever earlier windows left subscribed, so that a topic published in sidePanes()
    // reaches the window of the current test alone. It must run before open(), or the new window's
    // own subscriptions would be lost.
    for (const char *topic : {"saveBill", "showInOut", "cancelInout", "InvoiceSocket", "changeBill"})
        EventBus::removeAll(QString::fromLatin1(topic));
}

void tst_BillListPane::cleanupTestCase()
{
    m_home.reset();
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

BillBookHome *tst_BillListPane::open()
{
    // The new window is built before the assignment destroys the old one, so for a moment both
    // exist when a test calls open() again, as screenshots() does.
    m_home = std::make_unique<BillBookHome>();
    m_home->resize(1200, 800);
    m_home->show();
    // QVERIFY cannot be used here, because it returns without a value from a function that returns
    // a pointer. The null result lets the caller's own QVERIFY stop the test.
    if (!QTest::qWaitForWindowExposed(m_home.get()))
        return nullptr;
    return m_home.get();
}

void tst_BillListPane::states()
{
    BillBookHome *home = open();
    QVERIFY(home);
    BillBookService *service = home->service();
    // No bill: the first-use page, the button still opens the editor.
    QVERIFY(shown(home, "billFirstUse"));
    QVERIFY(!shown(home, "billListHead"));
    QVERIFY(!home->details());
    QCOMPARE(service->monthTotal, QStringLiteral("0"));
    child<KitButton>(home, "billCreate")->click();
    QVERIFY(service->showEditor);
    QVERIFY(home->editor());

    service->setLoadingTrue();
    QVERIFY(shown(home, "billListLoading"));
    QVERIFY(!shown(home, "billFirstUse"));

    // The flag is set directly, so nothing repaints until notifyListeners() is called. While it is
    // set, the spinner takes the place of the list.
    service->isDownloading = true;
    service->notifyListeners();
    ThreeDotSpinner *spinner = child<ThreeDotSpinner>(home, "billDownloading");
    QVERIFY(spinner->isVisible());
    QCOMPARE(spinner->color(), QColor::fromRgba(0xFFFF9800));
    QVERIFY(!shown(home, "billList"));

    service->isDownloading = false;
    // The window is already open, so the new rows stay unseen until loadData() reads them. The
    // download flag is cleared before that because it would keep the list hidden.
    addBills();
    service->loadData();
    QVERIFY(shown(home, "billList"));
    QVERIFY(shown(home, "billListHead"));
    QVERIFY(shown(home, "billRows"));
    QVERIFY(!shown(home, "billNoData"));
}

void tst_BillListPane::pinnedHeadAndRows()
{
    addBills();
    // Set before the window opens so that the rows are built with it. "$ " differs from the
    // summary's fixed "Rs. ", which shows which of the two prefixes each text uses.
    Session::currencyPrefix = QStringLiteral("$ ");
    BillBookHome *home = open();
    QVERIFY(home);
    QCOMPARE(child<QLabel>(home, "billListTitle")->text(), QStringLiteral("Bill Book"));
    // The summary keeps its own prefix; the rows take the business's.
    QCOMPARE(child<QLabel>(home, "billMonthTotal")->text(), QStringLiteral("Rs. 1,270.5"));
    QCOMPARE(child<QLabel>(home, "billCaption")->text(), QStringLiteral("Total purchase for Mar"));

    const BillRowModel *model = home->list()->model();
    QCOMPARE(model->rowCount(), 4);
    const auto at = [&](int row, int role) { return model->index(row).data(role).toString(); };
    QCOMPARE(at(0, BillRowModel::NumberRole), QStringLiteral("Bill # 7"));
    QCOMPARE(at(0, BillRowModel::TimeRole), QStringLiteral("Tue, 12 Mar 24 • 09:15 AM"));
    QCOMPARE(at(0, BillRowModel::PartyRole), QStringLiteral("Ali Traders"));
    QCOMPARE(at(0, BillRowModel::DetailsRole), QStringLiteral("Sugar"));
    QCOMPARE(at(0, BillRowModel::AmountRole), QStringLiteral("$ 1,000"));
    // A bill linked to a party's entry is not cash in; one linked to an entry under
    // biz/CashRegister is. The same flag is behind the red amount that mirrors() looks for in row
    // 0.
    QVERIFY(!model->index(0).data(BillRowModel::CashInRole).toBool());
    QVERIFY(model->index(1).data(BillRowModel::CashInRole).toBool());
    QCOMPARE(at(1, BillRowModel::TimeRole), QStringLiteral("Mon, 11 Mar 24 • 06:40 PM"));
    QCOMPARE(at(2, BillRowModel::NumberRole), QStringLiteral("Bill # 9"));
    QCOMPARE(at(2, BillRowModel::DetailsRole), QString());
    // No row was clicked: the service selects the first bill by itself while loading, and the
    // row's id has to be the one it holds.
    QCOMPARE(model->index(0).data(BillRowModel::IdRole).toString(),
             home->service()->selectedBillId);

    // The head is not part of the scrolling rows.
    QListView *rows = home->list()->rows();
    QWidget *head = child<QWidget>(home, "billListHead");
    // Scrolling to the end would carry the head out of view if it were a row. Both positions are
    // mapped into the window, since the head and the rows have different parents to measure from.
    rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
    QVERIFY(head->isVisible());
    QVERIFY(head->mapTo(home, QPoint()).y() < rows->mapTo(home, QPoint()).y());
}

void tst_BillListPane::searchFiltersTheModel()
{
    addBills();
    BillBookHome *home = open();
    QVERIFY(home);
    QLineEdit *search = child<QLineEdit>(home, "billSearch");
    QListView *rows = home->list()->rows();
    QWidget *head = child<QWidget>(home, "billListHead");
    const BillRowModel *model = home->list()->model();
    // Created after open(), so the resets of the first load are not counted.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);

    QTest::keyClicks(search, QStringLiteral("ric"));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0).data(BillRowModel::DetailsRole).toString(), QStringLiteral("Rice"));
    // One reset per keystroke that changed the list ("r" matches two, "ri" and "ric" one).
    QCOMPARE(resets.count(), 2);
    // The same objects must still be there after typing. A pane that rebuilt its widgets on each
    // key would take the focus and the cursor away from the search field.
    QCOMPARE(child<QLineEdit>(home, "billSearch"), search);
    QCOMPARE(home->list()->rows(), rows);
    QCOMPARE(child<QWidget>(home, "billListHead"), head);
    QVERIFY(shown(home, "billSearchClear"));
    QCOMPARE(child<QLabel>(home, "billMonthTotal")->text(), QStringLiteral("Rs. 250.5"));

    // The keys are added to the text already there, so the search is now "riczz". With no match
    // the rows give way to the "no data" label while the head stays, since the search field has to
    // remain reachable.
    QTest::keyClicks(search, QStringLiteral("zz"));
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(shown(home, "billNoData"));
    QVERIFY(head->isVisible());
    QCOMPARE(child<QLabel>(home, "billNoData")->text(), QStringLiteral("No data found!"));
    QCOMPARE(child<QLabel>(home, "billMonthTotal")->text(), QStringLiteral("Rs. 0"));

    child<QToolButton>(home, "billSearchClear")->click();
    QVERIFY(search->text().isEmpty());
    QVERIFY(!shown(home, "billSearchClear"));
    QCOMPARE(model->rowCount(), 4);
    QVERIFY(!shown(home, "billNoData"));
}

void tst_BillListPane::sidePanes()
{
    addBills();
    BillBookHome *home = open();
    QVERIFY(home);
    BillBookService *service = home->service();
    // The first bill opened by itself: the details take two shares of the list's one.
    QVERIFY(home->details());
    QTRY_VERIFY(home->details()->isVisible());
    QVERIFY(qAbs(home->details()->width() - 2 * home->list()->width()) <= 2);
    // The pointer turns null when the pane is deleted. The comparison further down therefore
    // notices a rebuilt pane even if the new one lands at the same address.
    QPointer<BillBookDetails> details = home->details();

    // One share each where a share holds the editor's whole date and time;
    // in a narrower window the editor keeps that room and the details yield.
    home->resize(1500, 800);
    child<KitButton>(home, "billCreate")->click();
    QVERIFY(home->editor());
    QVERIFY(!home->report());
    QTRY_VERIFY(qAbs(home->editor()->width() - home->list()->width()) <= 2);
    home->resize(1024, 800);
    QTRY_VERIFY(home->editor()->width() >= PaneWidth::kDateTimeFormRoom);

    // The report opens, the editor closes, as the report's own step leaves them.
    service->showEditor = false;
    // Both flags change before one notifyListeners(), so the window goes from editor to report in
    // a single step.
    service->showPdf = true;
    service->notifyListeners();
    QVERIFY(!home->editor());
    QVERIFY(home->report());

    // Opening the editor closes the report.
    service->openEditor();
    QVERIFY(home->editor());
    QVERIFY(!home->report());
    // The report is opened beside the editor by hand, so that the row click below starts with both
    // showing and can prove that it closes only the report.
    service->showPdf = true;
    service->notifyListeners();

    // A row tapped: the report closes, the editor stays, the details pane is kept.
    QListView *rows = home->list()->rows();
    // The click goes to the viewport, which receives the list's mouse events and in whose
    // coordinates visualRect() answers.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualRect(home->list()->model()->index(1)).center());
    QCOMPARE(service->selectedBillId, home->list()->model()->index(1).data(BillRowModel::IdRole).toString());
    QVERIFY(!home->report());
    QVERIFY(home->editor());
    QCOMPARE(home->details(), details.data());

    EventBus::publish(QStringLiteral("cancelInout"), QStringLiteral("true"));
    QTRY_VERIFY(!home->editor());
    EventBus::publish(QStringLiteral("showInOut"), QStringLiteral("true"));
    QTRY_VERIFY(home->editor());
}

void tst_BillListPane::mirrors_data()
{
    addLayoutDirections();
}

void tst_BillListPane::mirrors()
{
    QFETCH(Qt::LayoutDirection, direction);
    addBills();
    BillBookHome *home = open();
    QVERIFY(home);
    home->setLayoutDirection(direction);
    BillList *list = home->list();
    QListView *rows = list->rows();
    // Taken after the direction was set, and in viewport coordinates, so its top matches the rows
    // of the image grabbed from the same viewport.
    const QRect first = rows->visualRect(list->model()->index(0));
    const QImage image = rows->viewport()->grab().toImage();
    const auto [left, right] = redHalves(image, first.top(), first.height());
    // The amount stands at the trailing edge.
    if (direction == Qt::LeftToRight)
        QVERIFY2(right > 10 * left, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    else
        QVERIFY2(left > 10 * right, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));

    // The list pane stands at the leading side, the button at the trailing corner.
    KitButton *create = child<KitButton>(home, "billCreate");
    const auto listX = [&] { return list->mapTo(home, QPoint()).x(); };
    // Measured inside the list and at the button's middle, so the comparison with half the list's
    // width holds in both directions, wherever the list stands in the window.
    const auto createMiddle = [&] { return create->mapTo(list, QPoint()).x() + create->width() / 2; };
    if (direction == Qt::LeftToRight) {
        QCOMPARE(listX(), 0);
        QVERIFY(createMiddle() > list->width() / 2);
    } else {
        // The list has one share and the details two, so in the mirrored window the list begins
        // about two thirds across, past the middle. The check waits because the panes may still be
        // moving.
        QTRY_VERIFY(listX() > home->width() / 2);
        QVERIFY(createMiddle() < list->width() / 2);
    }
}

void tst_BillListPane::screenshots()
{
    if (qEnvironmentVariableIsEmpty("TOLVARANE_SHOT_DIR"))
        QSKIP("TOLVARANE_SHOT_DIR not set");
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    addBills();
    // Two languages by two directions give four pictures, from billlist-en-ltr.png to
    // billlist-ur-rtl.png. The folder must already exist, since saving does not create it and a
    // failed save fails the test.
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        S::load(language);
        // The language is set in the texts, the session and the saved settings before open(), so
        // the window is built in it from the start.
        Session::languageCode = language;
        AppSharedPref::saveInfo(QStringLiteral("language"), language);
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            BillBookHome *home = open();
            QVERIFY(home);
            home->setLayoutDirection(direction);
            QCoreApplication::processEvents(); // lay out and paint before the grab
            const QString name = QStringLiteral("/billlist-%1-%2.png")
                                     .arg(language, direction == Qt::LeftToRight ? "ltr" : "rtl");
            QVERIFY(home->list()->grab().save(folder + name));
        }
    }
    // The last window is destroyed before the texts return to English, so no pane built in Urdu is
    // left when the language changes.
    m_home.reset();
    S::load(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

QTEST_MAIN(tst_BillListPane)
#include "tst_billlistpane.moc"
