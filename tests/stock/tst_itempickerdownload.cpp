// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <bookdownloadfixture.h>
#include <allstockservice.h>
#include <selectitems.h>
#include <selectitemservice.h>

#include <apptimer.h>
#include <eventbus.h>
#include <kitpresenter.h>
#include <loadingoverlay.h>
#include <networkbottomsheet.h>
#include <parentclass.h>
#include <providertree.h>
#include <session.h>
#include <settle.h>
#include <sqlhelper.h>

#include <s.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <optional>

namespace {

const QString kItemPath = QStringLiteral("/v2/inventory/getInventoryPaginatedByBusinessId/");
const QString kStockPath = QStringLiteral("/v2/stock/getStockPaginatedByMultipleInventoryId/");
// One move of 4 into item 502.
QJsonArray stockRecords()
{
    // The stockIn of 4 is the quantity pickerBeforeTheStockBook() later expects on the picker's
    // "Item 1". Change one and the other has to follow.
    return {BookDownloadFixture::stockMove({.id = 801,
                                            .itemId = 502,
                                            .offlineId = QStringLiteral("17100000001"),
                                            .key = QStringLiteral("move1"),
                                            .stockIn = QStringLiteral("4"),
                                            .subamount = QStringLiteral("40")})};
}

} // namespace

// The bill, cash and ledger pickers of a business whose stock book was never
// opened on this device.
class tst_ItemPickerDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row, not just around each test function,
    // so every row starts from its own sign-in, seed and providers.
    void init();
    void cleanup();
    void cleanupTestCase();

    void pickerBeforeTheStockBook_data();
    void pickerBeforeTheStockBook();
    void failedDownload_data();
    void failedDownload();

private:
    void seed(const QJsonObject &extra);
    // The task belongs to the caller, who keeps it in scope for as long as the picker is under
    // test.
    SelectItems *openPicker(std::optional<QCoro::Task<>> &task);
    QStringList pagesAsked(const QString &path)
    {
        return BookDownloadFixture::pagesAsked(m_standIn, path);
    }

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    // Created once for all rows. The tests and cleanup() find pickers and sheets as descendants of
    // this window, so both have to be opened under it.
    QMainWindow *m_window = nullptr;
    QString m_business;
};

void tst_ItemPickerDownload::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
    m_window = new QMainWindow();
    m_window->resize(900, 700);
    m_window->show();
    // The later checks rest on isVisible() and real mouse clicks, which need a window that is
    // actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window);
    ParentClass::installItemPicker();
}

void tst_ItemPickerDownload::init()
{
    BookDownloadFixture::signIn(m_env, m_standIn, m_presenter);
    // A failed check inside signIn() returns only from signIn(), so the result is asked for here
    // before anything is built on it.
    if (QTest::currentTestFailed())
        return;
    m_business = BookDownloadFixture::storeBusiness(QStringLiteral("b-Noor"),
                                                BookDownloadFixture::kRecordTime);
    // Starts the count that flagWrites() reports. It has to run before a download can finish, or
    // the single expected write would be missed.
    BookDownloadFixture::countFlagWrites(QStringLiteral("itemDone"));
    // Static state: picks left by an earlier row would otherwise show up in this one.
    ParentClass::selectedItems.clear();
    seed({});
    // As the application's root provides it.
    ProviderTree::provide<AllStockService>([] { return new AllStockService; });
}

void tst_ItemPickerDownload::cleanup()
{
    // Deleted at once rather than later, so the picker is gone before the providers are cleared on
    // the next line.
    if (auto *dialog = m_window->findChild<SelectItems *>())
        delete dialog;
    ProviderTree::clear();
    // The bus outlives each row, so subscriptions made under these topics would otherwise still be
    // called in the next one.
    for (const char *topic : {"newEntry", "stockEvent", "inventoryEvent", "cancelStockInout",
                              "showEditInOut", "stockReport", "closePDF", "addItems"})
        EventBus::removeAll(QString::fromLatin1(topic));
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // A row that stops at a failed check can leave its sheet open, and failedDownload() counts the
    // sheets under the window.
    for (auto *sheet : m_window->findChildren<NetworkBottomSheet *>())
        delete sheet;
    // Put back here and not at the end of failedDownload(), because a failed check leaves that
    // function early.
    AppTimer::setManual(false);
}

void tst_ItemPickerDownload::cleanupTestCase()
{
    delete m_window;
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_ItemPickerDownload::seed(const QJsonObject &extra)
{
    // Both lists sit under the key "11", the same key failedDownload() uses when it makes one of
    // their pages fail.
    const QJsonObject lists{{"items", QJsonObject{{"11", BookDownloadFixture::stockItems()}}},
                            {"stock", QJsonObject{{"11", stockRecords()}}}};
    QVERIFY(BookDownloadFixture::seedAccount(m_standIn, lists, extra));
}

SelectItems *tst_ItemPickerDownload::openPicker(std::optional<QCoro::Task<>> &task)
{
    // A QCoro task starts running when it is called and returns at its first suspension. That is
    // why the picker can be looked up on the next line without waiting; if it did not open, the
    // lookup gives null and the callers' QVERIFY stops the test.
    task.emplace(ParentClass::neverSatisfied("new", "cash", "new", "out"));
    return m_window->findChild<SelectItems *>(QStringLiteral("selectItems"));
}

void tst_ItemPickerDownload::pickerBeforeTheStockBook_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("stockHome"); // "", "before" or "after" the picker opens
    QTest::addColumn<int>("items");
    QTest::addColumn<QStringList>("itemPages");

    // One full download asks for two pages, the first recorded as an empty string. Two downloads
    // side by side would record four entries, so this list also proves that a download was shared.
    const QStringList onePass{QString(), QStringLiteral("2")};
    QTest::newRow("online: downloaded, then listed") << true << "" << 3 << onePass;
    QTest::newRow("offline: the local table") << false << "" << 0 << QStringList{};
    QTest::newRow("the stock book's running download is joined") << true << "before" << 3 << onePass;
    QTest::newRow("the stock book joins the picker's download") << true << "after" << 3 << onePass;
}

void tst_ItemPickerDownload::pickerBeforeTheStockBook()
{
    QFETCH(bool, online);
    QFETCH(QString, stockHome);
    QFETCH(int, items);
    QFETCH(QStringList, itemPages);
    HelperFunctions::setConnectivityOverride(online);

    // A second instance beside the one init() provides, playing the stock book. Running downloads
    // are looked up by business and not by instance, which is what lets the two find each other.
    AllStockService home;
    if (stockHome == QLatin1String("before")) {
        home.homeResume(); // not awaited
        // The download must be registered before the picker opens, otherwise this row would not
        // test joining it.
        QTRY_VERIFY(AllStockService::runningDownload(m_business));
    }

    std::optional<QCoro::Task<>> task;
    SelectItems *picker = openPicker(task);
    QVERIFY(picker);
    const SelectItemService *service = picker->findChild<SelectItemService *>();
    QVERIFY(service);
    auto *spinner = picker->findChild<QWidget *>(QStringLiteral("selectItemsDownloading"));
    auto *empty = picker->findChild<QWidget *>(QStringLiteral("selectItemsEmpty"));
    QVERIFY(spinner && empty);
    if (online) {
        // The loader, not the "no items" view, while the items come down.
        QTRY_VERIFY(service->isDownloading);
        // isVisibleTo() asks whether the widget would show once the picker does, so the result
        // does not depend on the picker's own ancestors.
        QVERIFY(spinner->isVisibleTo(picker));
        QVERIFY(!empty->isVisibleTo(picker));
    }
    if (stockHome == QLatin1String("after")) {
        home.homeResume(); // not awaited
        QTRY_VERIFY(home.isDownloading);
    }

    // For the offline row the expected count is 0, which holds from the start; the other rows need
    // both the flag to drop and three items to arrive.
    QVERIFY(Settle::on(service, &SelectItemService::changed,
                       [&] { return !service->isDownloading && service->shownCount() == items; }));
    // The stock book keeps its own isDownloading flag, which need not drop at the same moment as
    // the picker's.
    if (stockHome == QLatin1String("after"))
        QVERIFY(Settle::on(&home, &AllStockService::changed, [&] { return !home.isDownloading; }));
    QVERIFY(!spinner->isVisibleTo(picker));
    QCOMPARE(empty->isVisibleTo(picker), items == 0);
    QCOMPARE(pagesAsked(kItemPath), itemPages);
    QCOMPARE(m_standIn.requests(kStockPath).size(), online ? 1 : 0);
    // One write of the done flag per download, also when two services shared it. Offline nothing
    // is written, so the flag stays unset and a later opening can still download.
    QCOMPARE(BookDownloadFixture::flagWrites(), online ? 1 : 0);
    QCOMPARE(SQLHelper::getDataDownloadStatus(QStringLiteral("itemDone"), m_business), online);
    QVERIFY(!AllStockService::runningDownload(m_business));
    if (online) {
        // The downloaded move counts in the picker's stock.
        const auto named = std::find_if(service->allItems().cbegin(), service->allItems().cend(),
                                        [](const ItemModel &i) { return i.name == QLatin1String("Item 1"); });
        QVERIFY(named != service->allItems().cend());
        QCOMPARE(named->qty.toDouble(), 4.0);
    }
    if (!stockHome.isEmpty()) {
        // The stock book lists what the one download brought.
        QTRY_COMPARE(home.allItems.size(), 3);
    }
}

void tst_ItemPickerDownload::failedDownload_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("stockBookOpened"); // its failure sheet is connected

    // The rows differ in what is already stored when the failure comes: nothing, the first page of
    // items, or the items without their moves.
    QTest::newRow("the first items page") << "items" << "1" << false;
    QTest::newRow("the second items page") << "items" << "2" << false;
    QTest::newRow("the moves, the stock book opened before") << "stock" << "1" << true;
}

// A failed download says so over the picker, once, with the loader gone and
// the picker open; Retry downloads again and lists the items.
void tst_ItemPickerDownload::failedDownload()
{
    QFETCH(QString, list);
    QFETCH(QString, page);
    QFETCH(bool, stockBookOpened);
    // For the second row this builds pageAnswers {"items": {"11": {"2": {"code": 500}}}}. Nothing
    // is seeded again before Retry, so the test relies on the failing answer being used up by the
    // first request.
    seed({{"pageAnswers", QJsonObject{{list, QJsonObject{{"11", QJsonObject{{page, QJsonObject{{"code", 500}}}}}}}}}});
    HelperFunctions::setConnectivityOverride(true);
    // With manual timers the retry delay passes only when advance() is called below.
    AppTimer::setManual(true);
    if (stockBookOpened) {
        // As a stock book does with its own instance.
        AllStockService *shared = ProviderTree::of<AllStockService>();
        // Gives the shared instance a listener able to open a sheet of its own. The checks below
        // then show that only one sheet appears and that it belongs to the picker's service.
        connect(shared, &AllStockService::networkSheetRequested, shared,
                [shared](QObject *context, std::optional<QString> tag) {
                    NetworkBottomSheet::openOver(context, shared, std::move(tag));
                });
    }

    std::optional<QCoro::Task<>> task;
    // A QPointer turns null if the picker is deleted while events run, so the later checks can
    // tell an open picker from a closed one.
    QPointer<SelectItems> picker = openPicker(task);
    QVERIFY(picker);
    const SelectItemService *service = picker->findChild<SelectItemService *>();
    QVERIFY(service);
    QTRY_VERIFY(m_window->findChild<NetworkBottomSheet *>());
    // Waiting until the network is idle gives a second sheet the chance to appear before they are
    // counted.
    QVERIFY(Settle::networkIdle());
    const QList<NetworkBottomSheet *> sheets = m_window->findChildren<NetworkBottomSheet *>();
    QCOMPARE(sheets.size(), 1);
    NetworkBottomSheet *sheet = sheets.first();
    QVERIFY(sheet->isVisible());
    QVERIFY(!sheet->reportsMissingConnection());
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("networkSheetText"))->text(),
             QStringLiteral("Something went wrong"));
    QCOMPARE(sheet->service(), service);
    QVERIFY(picker && picker->isVisible());
    QVERIFY(!service->isDownloading);
    QVERIFY(!picker->findChild<QWidget *>(QStringLiteral("selectItemsDownloading"))->isVisibleTo(picker));
    QVERIFY(!SQLHelper::getDataDownloadStatus(QStringLiteral("itemDone"), m_business));
    // A failed download must leave the register too, or Retry could join one that has already
    // ended.
    QVERIFY(!AllStockService::runningDownload(m_business));
    // The items of the pages stored before the failure can be picked.
    const int stored = int(SQLHelper::getItemsWithSelected(Session::businessId, QStringLiteral("out"),
                                                           QStringLiteral("new"), QStringLiteral("new"), {})
                               .size());
    QCOMPARE(service->shownCount(), stored);

    QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("networkSheetRetry")), Qt::LeftButton);
    // The overlay shows that the click was handled; only then is the clock moved on by the retry
    // delay.
    QTRY_VERIFY(LoadingOverlay::isShow());
    AppTimer::advance(NetworkBottomSheet::retryDelayMilliseconds);
    QVERIFY(Settle::on(service, &SelectItemService::changed,
                       [&] { return !service->isDownloading && service->shownCount() == 3; }));
    QVERIFY(SQLHelper::getDataDownloadStatus(QStringLiteral("itemDone"), m_business));
    QVERIFY(picker && picker->isVisible());
    QTRY_COMPARE(m_window->findChildren<NetworkBottomSheet *>().size(), 0);
}

QTEST_MAIN(tst_ItemPickerDownload)
#include "tst_itempickerdownload.moc"
