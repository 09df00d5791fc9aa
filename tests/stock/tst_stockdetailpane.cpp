// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <allstockservice.h>
#include <stockdetail.h>
#include <stockdetailservice.h>
#include <stockhome.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apputil.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <kitpresenter.h>
#include <layoutdirections.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

namespace {

// Drives the stock detail pane as a widget over a local database, with connectivity reported as
// off, and reads back what its labels and buttons show. Before a test, init rebuilds the database
// and session with one business, item and party. The test adds a movement through addMove or
// richMove, opens a pane or a stock home on its id, and looks up widgets by object name with find.
// Messages are recorded in m_messages, while events are caught by subscribing to the bus. The main
// window and the global settings are shared by the whole run, so cleanup has to put back what a
// test changed.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");
const QString kBiz = QStringLiteral("b-Noor");
const QString kItemPath = kBiz + QStringLiteral("/Items/rice");

// The colour the label's text is drawn in. A style can change a widget's palette when it is
// polished, which otherwise waits until the widget is first shown, so polishing comes before the
// palette is read.
QColor inkOf(QLabel *label)
{
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

// Handling one event can queue another, such as a layout request after a widget change, so several
// passes are made. The number is fixed: work that needs a timer or a reply is not waited for.
void flush()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The detail pane drawn from its service: the card's blocks by what the
// movement holds, its photo slots, its controls, its mirroring, and its place
// in the stock home, which keeps one pane for every movement opened.
class tst_StockDetailPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void showsTheMovement();
    void blocksOnlyForWhatTheMovementHolds();
    void photoSlots();
    void controls();
    // Qt Test runs a slot named like a test plus "_data" first, then calls the test once for each
    // row it added.
    void mirrors_data();
    void mirrors();
    void stockHomeKeepsOnePane();
    void looks_data();
    void looks();

private:
    qint64 addMove(const QVariantMap &columns);
    qint64 richMove();
    // The label of the pane's current page by its name.
    template <typename T = QLabel>
    T *find(StockDetail &pane, const QString &name)
    {
        // Searches below the scroll area's present widget, so the rest of the pane is left out.
        // The result is null when no widget of that type and name is there, which the tests use to
        // show that a block is absent. With T as QWidget a name is found whatever the widget's
        // kind.
        QWidget *page = pane.findChild<QScrollArea *>()->widget();
        return page->findChild<T *>(name);
    }

    TestEnv m_env;
    RecordingPresenter m_messages;
    // Created in initTestCase and deleted in cleanupTestCase; the tests only swap its central
    // widget.
    QMainWindow *m_window = nullptr;
    // Row ids of the item and party inserted by init, good for the current test alone because the
    // next one starts from a new database.
    qint64 m_item = 0;
    qint64 m_party = 0;
};

void tst_StockDetailPane::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(1400, 860);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window);
    S::load(QStringLiteral("en"));
    // Code that asks AppClock gets this fixed moment, so results that depend on it do not change
    // with the day of the run.
    AppClock::fixed = [] { return QDateTime::fromString(QStringLiteral("2024-06-10 09:30:00"), TextForm::kStorage); };
}

void tst_StockDetailPane::cleanupTestCase()
{
    AppClock::fixed = nullptr;
    delete m_window;
    SQLHelper::closeForTesting();
}

void tst_StockDetailPane::init()
{
    // The connection is closed before the environment is renewed, so that none stays open on the
    // one being replaced. Version and tables follow, as the inserts below need them.
    SQLHelper::closeForTesting();
    m_env.renew();
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    Session::reset();
    HelperFunctions::setConnectivityOverride(false);
    UiBridge::setPresenter(&m_messages);
    // The recorder lives as long as the test object, so messages of the test before would
    // otherwise be compared in this one.
    m_messages.messages.clear();
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    // Drops subscribers left on these topics by an earlier test, which could otherwise react to
    // this one's clicks.
    for (const char *topic : {"stockDetails", "stockDetailsClose", "showEditInOut", "newEntry"})
        EventBus::removeAll(QLatin1String(topic));
    const qint64 business = SQLHelper::insertBusiness(9, QStringLiteral("Noor Store"), QString(), kBiz,
                                                      kStamp, QStringLiteral("Rs"), QStringLiteral("b1"));
    QVERIFY(business > 0);
    SqlExec::change(QStringLiteral("UPDATE Business SET itemDone = 1"), {});
    // The business id is kept both in the session and in the preferences; the two must name the
    // same row.
    Session::businessId = QString::number(business);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    m_item = SQLHelper::insertItem(business, QStringLiteral("Basmati Rice"), QStringLiteral("kg"), 100,
                                   120, kItemPath, kStamp, QStringLiteral("rice"));
    // The links written by the tests build on this path: "b-Noor/Clients/c1" is followed by
    // "/Transactions/t1" in richMove.
    m_party = SQLHelper::insertClient(Session::businessId, 0, QStringLiteral("Ali Traders"),
                                      kBiz + QStringLiteral("/Clients/c1"), kStamp,
                                      QStringLiteral("923001112223"), QStringLiteral("c1"));
    QVERIFY(m_item > 0 && m_party > 0);
}

// Qt Test calls this after a failed test too, so shared state is restored here and not at the end
// of the test bodies, which a failing check leaves early.
void tst_StockDetailPane::cleanup()
{
    // Another central widget retires the pane or home the test put in the window, and the flush
    // lets pending events run while the presenter is still set.
    m_window->setCentralWidget(new QWidget());
    flush();
    m_window->setLayoutDirection(Qt::LeftToRight);
    ServiceDialogs::setConfirm({});
    UiBridge::setPresenter(nullptr);
    // An empty optional lifts the override; false would keep reporting no connection.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // The looks test switches to "ur", while the other tests compare English texts.
    S::load(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

// Inserts a movement from default columns overlaid with the caller's and returns its row id. The
// defaults move nothing in or out, so {"stockIN", 7} alone gives a row with 7 in and 0 out.
qint64 tst_StockDetailPane::addMove(const QVariantMap &values)
{
    // Numbers the default paths m1, m2 and so on, so that movements added without an fbId of their
    // own do not share one. It keeps counting across tests.
    static int n = 0;
    QVariantMap columns{{QStringLiteral("itemId"), m_item},
                        {QStringLiteral("entryDate"), QStringLiteral("2024-05-01 14:05:00")},
                        {QStringLiteral("fbId"), kItemPath + QStringLiteral("/Stock/m%1").arg(++n)},
                        {QStringLiteral("source"), QStringLiteral("Stock")},
                        {QStringLiteral("stockIN"), 0},
                        {QStringLiteral("stockOUT"), 0},
                        {QStringLiteral("created_at"), kStamp},
                        {QStringLiteral("updated_at"), kStamp}};
    // Inserting under a key that exists replaces its value, which is how the caller's columns win
    // over the defaults.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        columns.insert(it.key(), it.value());
    const qint64 id = TestRows::insert(QStringLiteral("ItemsDetail"), columns);
    // QVERIFY leaves its function with a plain return, which a function returning a value cannot
    // contain, so it sits in a lambda. A failure is recorded, but addMove itself still goes on to
    // its return.
    [&] { QVERIFY(id > 0); }();
    return id;
}

// A stock out to Ali with details, a bill number and two photos on disk.
qint64 tst_StockDetailPane::richMove()
{
    // The two rows point at each other: the transaction is given the movement's path, and the
    // movement holds the transaction's path in local_path. This pair ties the party to the
    // movement, so both strings must match.
    const QString movePath = kItemPath + QStringLiteral("/Stock/rich");
    const QString link = kBiz + QStringLiteral("/Clients/c1/Transactions/t1");
    SQLHelper::insertTransaction(QString::number(m_party), QStringLiteral("2500"), QStringLiteral("0"),
                                 QString(), kStamp, link, movePath, kStamp, QStringLiteral("t1"));
    // 25 out at 100 makes the 2500 also given to the transaction. The pane splits the details at
    // "_bill_": the text before it is shown as details, and 1207 as the bill number.
    const qint64 id = addMove({{"stockOUT", 25}, {"unitPrice", 100}, {"amount", 2500},
                               {"details", "Ten sacks for the wedding_bill_1207"}, {"fbId", movePath},
                               {"local_path", link}, {"isSynced", 1}});
    const QString folder = AppUtil::createFolderInAppDocDir();
    const QColor colours[] = {QColor(0xE7, 0x44, 0x25), QColor(0x44, 0xAB, 0x54)};
    for (int i = 0; i < 2; ++i) {
        // The row holds the bare key, "photo1", while the file on disk is "photo1.jpg".
        const QString key = QStringLiteral("photo%1").arg(i + 1);
        QImage picture(120, 120, QImage::Format_RGB32);
        picture.fill(colours[i]);
        [&] { QVERIFY(picture.save(folder + key + QStringLiteral(".jpg"))); }();
        SQLHelper::insertTransactionImages(id, key, movePath + QStringLiteral("/Images/") + key, kStamp, key);
    }
    return id;
}

void tst_StockDetailPane::showsTheMovement()
{
    StockDetail pane(QString::number(richMove()));
    pane.resize(460, 800);
    pane.show();
    QCOMPARE(find(pane, "stockDetailItem")->text(), QStringLiteral("Basmati Rice"));
    // The default entry date of addMove, 14:05 on 1 May 2024, in its twelve-hour form.
    QCOMPARE(find(pane, "stockDetailDate")->text(), QStringLiteral("Wed, 01 May 24 • 02:05 PM"));
    QLabel *qty = find(pane, "stockDetailQty");
    QCOMPARE(qty->text(), QStringLiteral("-25"));
    // The value reads as alpha, red, green, blue: a fully opaque red for stock going out. The
    // stock in of the next test is green.
    QCOMPARE(inkOf(qty).rgba(), 0xFFF00000u);
    QCOMPARE(find(pane, "stockDetailUnit")->text(), QStringLiteral("Kilogram (kg)"));
    QCOMPARE(find(pane, "stockDetailRateLabel")->text(), QStringLiteral("Rate (Sale)"));
    QCOMPARE(find(pane, "stockDetailRate")->text(), QStringLiteral("Rs 100"));
    QCOMPARE(inkOf(find(pane, "stockDetailRate")).rgba(), 0xFFF00000u);
    QCOMPARE(find(pane, "stockDetailAmount")->text(), QStringLiteral("Rs 2,500"));
    QCOMPARE(find(pane, "stockDetailDetails")->text(), QStringLiteral("Ten sacks for the wedding"));
    QCOMPARE(find(pane, "stockDetailBill")->text(), QStringLiteral("1207"));
    QCOMPARE(find(pane, "stockDetailPartyType")->text(), QStringLiteral("Customer"));
    QCOMPARE(find(pane, "stockDetailPartyName")->text(), QStringLiteral("Ali Traders"));
    QCOMPARE(find(pane, "stockDetailBackup")->text(), QStringLiteral("Entry is backed up"));
    QCOMPARE(find<QPushButton>(pane, "stockDetailEdit")->text(), QStringLiteral("EDIT ENTRY"));
    QCOMPARE(find<QPushButton>(pane, "stockDetailDelete")->text(), QStringLiteral("DELETE ENTRY"));
    QCOMPARE(find(pane, "stockDetailBadge")->text(), QStringLiteral("-"));
    QCOMPARE(find(pane, "stockDetailImages")->text(), QStringLiteral("Images"));
    QVERIFY(find(pane, "stockDetailThumb1") && find(pane, "stockDetailThumb2"));
    QVERIFY(!find<QWidget>(pane, "stockDetailPhoto3"));
}

void tst_StockDetailPane::blocksOnlyForWhatTheMovementHolds()
{
    // A stock in of a party of type 2, no details, no photos.
    SqlExec::change(QStringLiteral("UPDATE Clients SET type = 2"), {});
    // The mirror case of richMove: the party's amount moves to the other side of the transaction,
    // and the total of 7 at 10 stands in subamount instead of amount.
    const QString movePath = kItemPath + QStringLiteral("/Stock/plain");
    const QString link = kBiz + QStringLiteral("/Clients/c1/Transactions/t9");
    SQLHelper::insertTransaction(QString::number(m_party), QStringLiteral("0"), QStringLiteral("70"),
                                 QString(), kStamp, link, movePath, kStamp, QStringLiteral("t9"));
    const qint64 id = addMove({{"stockIN", 7}, {"unitPrice", 10}, {"subamount", 70},
                               {"details", QVariant()}, {"fbId", movePath}, {"local_path", link}});
    StockDetail pane(QString::number(id));
    pane.show();
    QCOMPARE(find(pane, "stockDetailQty")->text(), QStringLiteral("+7"));
    QCOMPARE(inkOf(find(pane, "stockDetailQty")).rgba(), 0xFF009900u);
    QCOMPARE(inkOf(find(pane, "stockDetailAmount")).rgba(), 0xFF009900u);
    QCOMPARE(find(pane, "stockDetailRateLabel")->text(), QStringLiteral("Rate (Purchase)"));
    QVERIFY(!find(pane, "stockDetailDetails")); // "null": no block
    QVERIFY(!find(pane, "stockDetailBill"));
    QVERIFY(!find(pane, "stockDetailPartyType")); // type 2: the chip alone
    QCOMPARE(find(pane, "stockDetailPartyName")->text(), QStringLiteral("Ali Traders"));
    QVERIFY(!find(pane, "stockDetailImages"));
    QCOMPARE(find(pane, "stockDetailBackup")->text(), QStringLiteral("Entry is not backed up"));

    // The deleted party's chip answers its tap; a live one's does nothing.
    find<QAbstractButton>(pane, "stockDetailParty")->click();
    QVERIFY(m_messages.messages.isEmpty());
    SqlExec::change(QStringLiteral("UPDATE Clients SET isDeleted = 1"), {});
    // The change was made behind the pane's back, so the movement is loaded again and the load
    // awaited. The chip is then looked up afresh, because loading may rebuild the page.
    QCoro::waitFor(pane.service()->oncreate(QString::number(id), &pane));
    find<QAbstractButton>(pane, "stockDetailParty")->click();
    QCOMPARE(m_messages.messages, QStringList{QStringLiteral("Ledger not found.")});
}

void tst_StockDetailPane::photoSlots()
{
    // Two photos on the service only; the account is not migrated.
    const qint64 id = addMove({{"stockIN", 1}, {"ImageCount", 2}, {"serverId", 61}});
    StockDetail pane(QString::number(id));
    pane.show();
    QVERIFY(find(pane, "stockDetailImages"));
    // An ImageCount of 2 with no stored photo gives two download marks and no third slot.
    QVERIFY(find<QToolButton>(pane, "stockDetailDownload1"));
    QVERIFY(find<QToolButton>(pane, "stockDetailDownload2"));
    QVERIFY(!find<QWidget>(pane, "stockDetailPhoto3"));
    // A slot loading shows its spinner in place of the download mark.
    pane.service()->photoSlots[1].loading = true;
    // Writing the field alone tells nobody; the notification makes the pane redraw. The list
    // counts from 0 and the widget names from 1, so photoSlots[1] is "stockDetailProgress2".
    pane.service()->notifyListeners();
    QVERIFY(find<QWidget>(pane, "stockDetailProgress2"));
    QVERIFY(!find<QToolButton>(pane, "stockDetailDownload2"));
    QVERIFY(!find<QWidget>(pane, "stockDetailProgress1"));

    // A tap on a download mark reaches the slot: here a stored photo without
    // an address, which says so.
    const QString path = kItemPath + QStringLiteral("/Stock/m-photo");
    const qint64 other = addMove({{"stockIN", 1}, {"fbId", path}});
    SQLHelper::insertTransactionImages(other, QStringLiteral("lost"), path + QStringLiteral("/Images/lost"),
                                       kStamp, QStringLiteral("lost"));
    QCoro::waitFor(pane.service()->oncreate(QString::number(other), &pane));
    find<QToolButton>(pane, "stockDetailDownload1")->click();
    QCOMPARE(m_messages.messages, QStringList{QStringLiteral("Something went wrong!")});
    QVERIFY(find<QToolButton>(pane, "stockDetailDownload1"));
}

void tst_StockDetailPane::controls()
{
    const qint64 id = richMove();
    StockDetail pane(QString::number(id));
    pane.show();
    QStringList heard;
    // Declared after heard, so it goes out of scope before the list its callbacks write to.
    QObject owner;
    for (const char *topic : {"stockDetailsClose", "showEditInOut"})
        EventBus::subscribe(QLatin1String(topic), &owner, [&heard, topic](const QString &m) {
            heard << QLatin1String(topic) + u' ' + m;
        });
    // Both clicks are made before the flush, and the bus must deliver exactly two events in the
    // same order.
    find<QPushButton>(pane, "stockDetailEdit")->click();
    pane.findChild<QAbstractButton *>(QStringLiteral("kitAppBarClose"))->click();
    flush();
    QCOMPARE(heard.size(), 2);
    QVERIFY(heard.at(0).startsWith(QStringLiteral("showEditInOut {\"phone\":\"\",\"name\":\"Basmati Rice\"")));
    QCOMPARE(heard.at(1), QStringLiteral("stockDetailsClose true"));

    QStringList asked;
    // Stands in for the dialog: it notes the texts and answers yes within the same call, so no
    // window waits for a user.
    ServiceDialogs::setConfirm([&asked](QObject *, const QString &title, const QString &no,
                                        const QString &yes, std::function<void(bool)> answer) {
        asked << title << no << yes;
        answer(true);
    });
    find<QPushButton>(pane, "stockDetailDelete")->click();
    // Retries until the question has been asked, since the deletion may continue after the click
    // returns. The row itself stays in the table and is only marked as deleted.
    QTRY_COMPARE(asked, (QStringList{"Delete Entry", "NO", "YES"}));
    QCOMPARE(TestRows::row(QStringLiteral("ItemsDetail"), id).value(QStringLiteral("isDeleted")).toInt(), 1);
}

void tst_StockDetailPane::mirrors_data()
{
    addLayoutDirections();
}

void tst_StockDetailPane::mirrors()
{
    QFETCH(Qt::LayoutDirection, direction);
    auto *pane = new StockDetail(QString::number(richMove()));
    // Set on the window before the pane goes in, so the pane inherits the direction from its
    // parent.
    m_window->setLayoutDirection(direction);
    m_window->setCentralWidget(pane);
    flush();
    QLabel *item = find(*pane, "stockDetailItem");
    QLabel *qty = find(*pane, "stockDetailQty");
    // A label's own x is relative to its direct parent, so both are mapped to the pane before they
    // are compared. The item must stand left of the quantity exactly when the direction is left to
    // right.
    const int itemX = item->mapTo(pane, QPoint(0, 0)).x();
    const int qtyX = qty->mapTo(pane, QPoint(0, 0)).x();
    QCOMPARE(itemX < qtyX, direction == Qt::LeftToRight);
    // Figures read left to right in both.
    QCOMPARE(qty->layoutDirection(), Qt::LeftToRight);
}

void tst_StockDetailPane::stockHomeKeepsOnePane()
{
    const qint64 first = richMove();
    // Has no details and no link to a transaction, so a bill or party still shown after the switch
    // would be left over from the first movement.
    const qint64 second = addMove({{"stockIN", 3}, {"subamount", 30}});
    auto *home = new StockHome();
    m_window->setCentralWidget(home);
    AllStockService *s = home->service();
    flush();
    s->loadDetails(QString::number(first));
    flush();
    // A QPointer turns null when its object is destroyed, which lets the end of the test check
    // that the pane is really gone.
    QPointer<StockDetail> pane = qobject_cast<StockDetail *>(home->detailPane());
    QVERIFY(pane);
    QCOMPARE(find(*pane, "stockDetailBill")->text(), QStringLiteral("1207"));

    s->loadDetails(QString::number(second));
    flush();
    QCOMPARE(home->detailPane(), pane.data());
    QCOMPARE(pane->service()->entryId, QString::number(second));
    QCOMPARE(find(*pane, "stockDetailQty")->text(), QStringLiteral("+3"));
    QVERIFY(!find(*pane, "stockDetailBill"));
    QVERIFY(!find(*pane, "stockDetailPartyName"));

    // The close button closes the pane through the stock home.
    EventBus::publish(QStringLiteral("stockDetailsClose"), QStringLiteral("true"));
    flush();
    QVERIFY(!pane);
    QVERIFY(!home->detailPane());
}

void tst_StockDetailPane::looks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("en") << "en" << Qt::LeftToRight;
    QTest::newRow("ur") << "ur" << Qt::RightToLeft;
}

// The stock home with the item ledger and the pane open on a movement with
// photos; a picture of each language when STOCKDETAIL_SHOTS names a folder.
void tst_StockDetailPane::looks()
{
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    S::load(language);
    Session::languageCode = language;
    const qint64 id = richMove();
    // A second, earlier movement gives the ledger more than one row: 40 in at 95 makes 3800.
    addMove({{"stockIN", 40}, {"unitPrice", 95}, {"subamount", 3800}, {"entryDate", "2024-04-20 10:00:00"}});
    m_window->setLayoutDirection(direction);
    auto *home = new StockHome();
    m_window->setCentralWidget(home);
    flush();
    home->service()->loadDetails(QString::number(id));
    flush();
    auto *pane = qobject_cast<StockDetail *>(home->detailPane());
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    QVERIFY(find(*pane, "stockDetailThumb1"));
    QCOMPARE(pane->isRightToLeft(), direction == Qt::RightToLeft);
    // Empty when the variable is not set, and then no picture is written. The names follow the
    // row's language, as in "stock-detail-ur.png".
    const QString folder = qEnvironmentVariable("STOCKDETAIL_SHOTS");
    if (!folder.isEmpty())
        m_window->grab().save(folder + QStringLiteral("/stock-detail-") + language + QStringLiteral(".png"));
}

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is declared in this source file itself.
QTEST_MAIN(tst_StockDetailPane)
#include "tst_stockdetailpane.moc"
