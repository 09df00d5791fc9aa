// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <allstockservice.h>
#include <testrows.h>
#include <unitgrid.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <s.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");
const QString kBizPath = QStringLiteral("users/9/Business/b1");

QList<QVariantMap> items()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Items ORDER BY id"), {});
}

using TestRows::col;

template <typename T>
T *shown(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (T *found : top->findChildren<T *>(name)) {
            if (found->isVisible())
                return found;
        }
    }
    return nullptr;
}

void clickTile(UnitGrid *grid, int index)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tileRect(index).center());
}

} // namespace

class tst_AddItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void unitListIsTheCatalogue();
    void saveControl_data();
    void saveControl();
    void savedRowColumns();
    void noBusinessRecordPath();
    void failedInsertKeepsTheDialogOpen();
    void selectionMessage();
    void stockBookSaveSendsNoSelection();
    void sameNameTwice();

    void dialogFieldsAndLimits();
    void unitGridMarksTheChoice();
    void dialogSaveClosesIt();
    void pickerTwinPublishesAndCloses();
    void clickBesideTheCardSavesNothing();
    void eachOpeningStartsEmpty();

private:
    void fill(AllStockService &s, const QString &name, const QString &unitCode,
              const QString &sale, const QString &purchase);
    AllStockService *openDialog(const QString &mode);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    std::unique_ptr<QWidget> m_window;
};

void tst_AddItem::initTestCase()
{
    S::load(QStringLiteral("en"));
}

void tst_AddItem::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    FirebaseData::startedSteps.clear();
    HelperFunctions::setConnectivityOverride(false);
    AppClock::fixed = [] { return QDateTime::fromString(kMoment, TextForm::kStorage); };
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 760);
    KitPresenter::install(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
}

void tst_AddItem::cleanup()
{
    m_window.reset();
    EventBus::removeAll(QStringLiteral("newEntry"));
    EventBus::removeAll(QStringLiteral("selection"));
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_AddItem::fill(AllStockService &s, const QString &name, const QString &unitCode,
                       const QString &sale, const QString &purchase)
{
    s.getItems(QString());
    s.itemNameController = name;
    s.saleRateController = sale;
    s.purchaseRateController = purchase;
    for (const ItemModel &record : std::as_const(s.unitList)) {
        if (record.unit == unitCode)
            s.selectUnit(record);
    }
}

AllStockService *tst_AddItem::openDialog(const QString &mode)
{
    if (mode == QLatin1String("selection"))
        ParentClass::addItemdialog(m_window.get());
    else
        AllStockService().addItemdialog(m_window.get());
    auto *dialog = shown<OverlayDialog>(QStringLiteral("addItemDialog"));
    return dialog ? dialog->findChild<AllStockService *>(QStringLiteral("addItemService")) : nullptr;
}

void tst_AddItem::unitListIsTheCatalogue()
{
    AllStockService s;
    QSignalSpy changed(&s, &AllStockService::changed);
    s.getItems(QStringLiteral("selection"));
    QCOMPARE(s.addItemMode, std::optional<QString>(QStringLiteral("selection")));
    QCOMPARE(s.unitList.size(), 28);
    QCOMPARE(s.unitList.at(3).name, QStringLiteral("Kilogram (kg)"));
    QCOMPARE(changed.count(), 1);
    s.selectUnit(s.unitList.at(3));
    QCOMPARE(s.unitController, QStringLiteral("Kilogram (kg)"));
    QCOMPARE(s.selectedUnit, std::optional<QString>(QStringLiteral("kg")));
    QCOMPARE(changed.count(), 2);
}

void tst_AddItem::saveControl_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unitCode");
    QTest::addColumn<QString>("sale");
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<QStringList>("told");
    // "name|unit|cost|selling" of the stored row, empty for none.
    QTest::addColumn<QString>("stored");

    const QStringList added{QStringLiteral("Item added!")};
    QTest::newRow("read-only device, every field empty")
        << "r" << "" << "" << "" << "" << QStringList{"Access Denied"} << "";
    QTest::newRow("read-only device, a full form")
        << "r" << "Sugar" << "kg" << "12" << "10" << QStringList{"Access Denied"} << "";
    QTest::newRow("no access stored") << "" << "Sugar" << "kg" << "12" << "10"
                                      << QStringList{"Access Denied"} << "";
    QTest::newRow("rwd may add") << "rwd" << "Sugar" << "kg" << "12.50" << "10" << added
                                 << "Sugar|kg|10|12.5";
    QTest::newRow("empty name first") << "rw" << "" << "" << "" << ""
                                      << QStringList{"Name Required"} << "";
    QTest::newRow("no unit") << "rw" << "Sugar" << "" << "12" << "10"
                             << QStringList{"Unit Required"} << "";
    QTest::newRow("no sale rate") << "rw" << "Sugar" << "kg" << "" << "10"
                                  << QStringList{"Rate(Sale) Required"} << "";
    QTest::newRow("no purchase rate") << "rw" << "Sugar" << "kg" << "12" << ""
                                      << QStringList{"Rate(Purchase) Required"} << "";
    QTest::newRow("a name of blanks saves nothing, silently")
        << "rw" << "   " << "kg" << "12" << "10" << QStringList{} << "";
    QTest::newRow("blanks around the name go") << "rw" << "  Tea  " << "pkt" << "5" << "4"
                                               << added << "Tea|pkt|4|5";
    QTest::newRow("letters as a rate are 0") << "rw" << "Salt" << "kg" << "abc" << "7" << added
                                             << "Salt|kg|7|0";
    QTest::newRow("two points are 0") << "rw" << "Salt" << "kg" << "12.5.5" << "80" << added
                                      << "Salt|kg|80|0";
    QTest::newRow("letters after figures are 0") << "rw" << "Salt" << "kg" << "12abc" << "7"
                                                 << added << "Salt|kg|7|0";
    QTest::newRow("grouped thousands are 0") << "rw" << "Salt" << "kg" << "1,250" << "-5"
                                             << added << "Salt|kg|0|0";
    QTest::newRow("rate with blanks") << "rw" << "Rice" << "bags" << " 150 " << " 99.99 " << added
                                      << "Rice|bags|99.99|150";
    QTest::newRow("blank rate passes the test, reads 0") << "rw" << "Rice" << "bags" << " " << "1"
                                                         << added << "Rice|bags|1|0";
}

void tst_AddItem::saveControl()
{
    QFETCH(QString, access);
    QFETCH(QString, name);
    QFETCH(QString, unitCode);
    QFETCH(QString, sale);
    QFETCH(QString, purchase);
    QFETCH(QStringList, told);
    QFETCH(QString, stored);

    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    AllStockService s;
    fill(s, name, unitCode, sale, purchase);
    QString closedWith = QStringLiteral("open");
    connect(&s, &AllStockService::addItemDialogCloseRequested,
            [&closedWith](const QString &result) { closedWith = result; });
    QCoro::waitFor(s.addItemSaveClicked());

    QCOMPARE(m_presenter.messages, told);
    const QList<QVariantMap> rows = items();
    if (stored.isEmpty()) {
        QVERIFY(rows.isEmpty());
        QCOMPARE(closedWith, QStringLiteral("open"));
        QVERIFY(!FirebaseData::startedSteps.contains(QStringLiteral("itemsAPI")));
        return;
    }
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    QCOMPARE(QStringList({col(row, "name"), col(row, "unit"),
                          TextForm::amount(row.value("costPrice").toDouble()),
                          TextForm::amount(row.value("sellingPrice").toDouble())})
                 .join(u'|'),
             stored);
    // Rates are stored as numbers, never as the typed text.
    QCOMPARE(row.value("costPrice").typeId(), QMetaType::Double);
    QCOMPARE(closedWith, QString());
    QVERIFY(FirebaseData::startedSteps.contains(QStringLiteral("itemsAPI")));
}

void tst_AddItem::savedRowColumns()
{
    QStringList newEntry;
    QObject owner;
    EventBus::subscribe(QStringLiteral("newEntry"), &owner,
                        [&newEntry](const QString &m) { newEntry << m; });
    AllStockService s;
    fill(s, QStringLiteral("Sugar"), QStringLiteral("kg"), QStringLiteral("12.5"),
         QStringLiteral("10"));
    QCoro::waitFor(s.addItemSaveClicked());

    const QVariantMap row = items().value(0);
    const QString offlineId = col(row, "offlineId");
    QVERIFY(!offlineId.isEmpty());
    QCOMPARE(col(row, "fbId"), kBizPath + QStringLiteral("/Inventory/") + offlineId);
    QCOMPARE(col(row, "bId"), QStringLiteral("1"));
    QCOMPARE(row.value("qty").toDouble(), 0.0);
    QCOMPARE(col(row, "created_at"), kMoment);
    QCOMPARE(col(row, "updated_at"), kMoment);
    QCOMPARE(col(row, "serverTime"), QString());
    QCOMPARE(row.value("stockValue").toDouble(), 0.0);
    QCOMPARE(row.value("isSynced").toInt(), 0);
    QCOMPARE(row.value("isDeleted").toInt(), 0);
    QVERIFY(row.value("serverId").isNull());
    QTRY_COMPARE(newEntry, QStringList{QStringLiteral("true")});
}

void tst_AddItem::noBusinessRecordPath()
{
    SqlExec::change(QStringLiteral("UPDATE Business SET fb_id = NULL"), {});
    AllStockService s;
    fill(s, QStringLiteral("Sugar"), QStringLiteral("kg"), QStringLiteral("1"), QStringLiteral("1"));
    bool closed = false;
    connect(&s, &AllStockService::addItemDialogCloseRequested,
            [&closed](const QString &) { closed = true; });
    QCoro::waitFor(s.addItemSaveClicked());
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("error")});
    QVERIFY(items().isEmpty());
    QVERIFY(!closed);

    Session::businessId = QStringLiteral("42"); // no such business
    m_presenter.messages.clear();
    QCoro::waitFor(s.addItemSaveClicked());
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("error")});
    QVERIFY(items().isEmpty());
}

void tst_AddItem::failedInsertKeepsTheDialogOpen()
{
    QVERIFY(SqlExec::change(QStringLiteral("DROP TABLE Items"), {}) >= 0);
    AllStockService s;
    fill(s, QStringLiteral("Sugar"), QStringLiteral("kg"), QStringLiteral("1"), QStringLiteral("1"));
    bool closed = false;
    connect(&s, &AllStockService::addItemDialogCloseRequested,
            [&closed](const QString &) { closed = true; });
    QCoro::waitFor(s.addItemSaveClicked());
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("error")});
    QVERIFY(!closed);
    QCOMPARE(s.itemNameController, QStringLiteral("Sugar"));
}

void tst_AddItem::selectionMessage()
{
    QStringList selection;
    QObject owner;
    EventBus::subscribe(QStringLiteral("selection"), &owner,
                        [&selection](const QString &m) { selection << m; });
    AllStockService s;
    fill(s, QStringLiteral(" Sugar \"fine\" "), QStringLiteral("kg"), QStringLiteral("12.50"),
         QStringLiteral("80"));
    s.getItems(QStringLiteral("selection"));
    QString closedWith;
    connect(&s, &AllStockService::addItemDialogCloseRequested,
            [&closedWith](const QString &result) { closedWith = result; });
    QCoro::waitFor(s.addItemSaveClicked());

    const QVariantMap row = items().value(0);
    const QString expected = QStringLiteral("{\"id\":\"%1\",\"name\":\"Sugar \\\"fine\\\"\",\"unit\":\"kg\","
                                            "\"fbId\":\"%2\",\"updated_at\":\"%3\","
                                            "\"costPrice\":80,\"sellingPrice\":12.5}")
                                 .arg(col(row, "id"), col(row, "fbId"), kMoment);
    QTRY_COMPARE(selection, QStringList{expected});
    QCOMPARE(closedWith, expected);
    // The text is what a JSON reader takes: id as text, rates as numbers.
    const QJsonObject object = QJsonDocument::fromJson(expected.toUtf8()).object();
    QVERIFY(object.value("id").isString());
    QVERIFY(object.value("costPrice").isDouble());
}

void tst_AddItem::stockBookSaveSendsNoSelection()
{
    QObject owner;
    int selections = 0;
    QStringList newEntry;
    EventBus::subscribe(QStringLiteral("selection"), &owner, [&selections](const QString &) { ++selections; });
    EventBus::subscribe(QStringLiteral("newEntry"), &owner, [&newEntry](const QString &m) { newEntry << m; });
    AllStockService s;
    fill(s, QStringLiteral("Sugar"), QStringLiteral("kg"), QStringLiteral("1"), QStringLiteral("1"));
    QCoro::waitFor(s.addItemSaveClicked());
    QTRY_COMPARE(newEntry.size(), 1);
    QCOMPARE(selections, 0);
}

void tst_AddItem::sameNameTwice()
{
    for (int i = 0; i < 2; ++i) {
        AllStockService s;
        fill(s, QStringLiteral("Sugar"), QStringLiteral("kg"), QStringLiteral("1"), QStringLiteral("1"));
        QCoro::waitFor(s.addItemSaveClicked());
    }
    const QList<QVariantMap> rows = items();
    QCOMPARE(rows.size(), 2);
    QVERIFY(col(rows.at(0), "fbId") != col(rows.at(1), "fbId"));
}

void tst_AddItem::dialogFieldsAndLimits()
{
    AllStockService *service = openDialog(QString());
    QVERIFY(service);
    QCOMPARE(service->addItemMode, std::optional<QString>(QString()));
    QCOMPARE(service->unitList.size(), 28);
    QVERIFY(!service->selectedUnit);
    auto *name = shown<QLineEdit>(QStringLiteral("addItemName"));
    auto *unitField = shown<QLineEdit>(QStringLiteral("addItemUnit"));
    auto *sale = shown<QLineEdit>(QStringLiteral("addItemSaleRate"));
    auto *purchase = shown<QLineEdit>(QStringLiteral("addItemPurchaseRate"));
    QVERIFY(name && unitField && sale && purchase);
    for (QLineEdit *field : {name, unitField, sale, purchase})
        QVERIFY(field->text().isEmpty());
    QTRY_VERIFY(name->hasFocus());

    QTest::keyClicks(name, QStringLiteral("ABCDEFGHIJKL"));
    QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIJK"));
    QCOMPARE(service->itemNameController, QStringLiteral("ABCDEFGHIJK"));
    QTest::keyClicks(sale, QStringLiteral("123456789012345678901"));
    QCOMPARE(sale->text().size(), 20);
    // The rates take any text; the save reads it.
    QTest::keyClicks(purchase, QStringLiteral("abc"));
    QCOMPARE(service->purchaseRateController, QStringLiteral("abc"));
    // The unit is chosen, never typed.
    QTest::keyClicks(unitField, QStringLiteral("kg"));
    QVERIFY(unitField->text().isEmpty());
}

void tst_AddItem::unitGridMarksTheChoice()
{
    AllStockService *service = openDialog(QString());
    QVERIFY(service);
    auto *unitField = shown<QLineEdit>(QStringLiteral("addItemUnit"));
    QTest::mouseClick(unitField, Qt::LeftButton);
    auto *grid = shown<UnitGrid>(QStringLiteral("unitGrid"));
    QVERIFY(grid);
    QCOMPARE(grid->units().size(), 28);
    QCOMPARE(grid->markedIndex(), -1);

    clickTile(grid, 3);
    QTRY_VERIFY(!shown<UnitGrid>(QStringLiteral("unitGrid")));
    QCOMPARE(unitField->text(), QStringLiteral("Kilogram (kg)"));
    QCOMPARE(service->selectedUnit, std::optional<QString>(QStringLiteral("kg")));

    // Reopened, the grid marks exactly that tile; the check keeps the choice.
    QTest::mouseClick(unitField, Qt::LeftButton);
    grid = shown<UnitGrid>(QStringLiteral("unitGrid"));
    QVERIFY(grid);
    QCOMPARE(grid->markedIndex(), 3);
    QTest::mouseClick(shown<QToolButton>(QStringLiteral("unitGridCheck")), Qt::LeftButton);
    QTRY_VERIFY(!shown<UnitGrid>(QStringLiteral("unitGrid")));
    QCOMPARE(service->selectedUnit, std::optional<QString>(QStringLiteral("kg")));

    // A click beside the grid's card closes it as well, choice intact.
    QTest::mouseClick(unitField, Qt::LeftButton);
    auto *gridDialog = shown<OverlayDialog>(QStringLiteral("unitGridDialog"));
    QVERIFY(gridDialog);
    QTest::mouseClick(gridDialog, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("unitGridDialog")));
    QCOMPARE(unitField->text(), QStringLiteral("Kilogram (kg)"));
    // The add-item dialog itself stays open beneath.
    QVERIFY(shown<OverlayDialog>(QStringLiteral("addItemDialog")));
}

void tst_AddItem::dialogSaveClosesIt()
{
    AllStockService *service = openDialog(QString());
    QVERIFY(service);
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemName")), QStringLiteral("Sugar"));
    QTest::mouseClick(shown<KitButton>(QStringLiteral("addItemSave")), Qt::LeftButton);
    QTRY_COMPARE(m_presenter.messages, QStringList{QStringLiteral("Unit Required")});
    QVERIFY(shown<OverlayDialog>(QStringLiteral("addItemDialog")));

    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("addItemUnit")), Qt::LeftButton);
    clickTile(shown<UnitGrid>(QStringLiteral("unitGrid")), 0);
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemSaleRate")), QStringLiteral("12.50"));
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemPurchaseRate")), QStringLiteral("10"));
    QTest::mouseClick(shown<KitButton>(QStringLiteral("addItemSave")), Qt::LeftButton);
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("addItemDialog")));
    const QVariantMap row = items().value(0);
    QCOMPARE(col(row, "name"), QStringLiteral("Sugar"));
    QCOMPARE(col(row, "unit"), QStringLiteral("pcs"));
    QCOMPARE(row.value("sellingPrice").toDouble(), 12.5);
    QCOMPARE(m_presenter.messages.last(), QStringLiteral("Item added!"));
}

void tst_AddItem::pickerTwinPublishesAndCloses()
{
    QStringList selection;
    QObject owner;
    EventBus::subscribe(QStringLiteral("selection"), &owner,
                        [&selection](const QString &m) { selection << m; });
    AllStockService *service = openDialog(QStringLiteral("selection"));
    QVERIFY(service);
    QCOMPARE(service->addItemMode, std::optional<QString>(QStringLiteral("selection")));
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemName")), QStringLiteral("Oil"));
    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("addItemUnit")), Qt::LeftButton);
    clickTile(shown<UnitGrid>(QStringLiteral("unitGrid")), 6);
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemSaleRate")), QStringLiteral("300"));
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemPurchaseRate")), QStringLiteral("250"));
    QTest::mouseClick(shown<KitButton>(QStringLiteral("addItemSave")), Qt::LeftButton);
    QTRY_COMPARE(selection.size(), 1);
    QVERIFY(!shown<OverlayDialog>(QStringLiteral("addItemDialog")));
    const QJsonObject object = QJsonDocument::fromJson(selection.first().toUtf8()).object();
    QCOMPARE(object.value("unit").toString(), QStringLiteral("ltr"));
    QCOMPARE(object.value("name").toString(), QStringLiteral("Oil"));
    QCOMPARE(object.value("sellingPrice").toDouble(), 300.0);
}

void tst_AddItem::clickBesideTheCardSavesNothing()
{
    AllStockService *service = openDialog(QString());
    QVERIFY(service);
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemName")), QStringLiteral("Sugar"));
    QTest::mouseClick(shown<OverlayDialog>(QStringLiteral("addItemDialog")), Qt::LeftButton, {},
                      QPoint(3, 3));
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("addItemDialog")));
    QVERIFY(items().isEmpty());
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_AddItem::eachOpeningStartsEmpty()
{
    AllStockService *first = openDialog(QString());
    QVERIFY(first);
    QTest::keyClicks(shown<QLineEdit>(QStringLiteral("addItemName")), QStringLiteral("Sugar"));
    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("addItemUnit")), Qt::LeftButton);
    clickTile(shown<UnitGrid>(QStringLiteral("unitGrid")), 3);
    QTest::keyClick(shown<OverlayDialog>(QStringLiteral("addItemDialog")), Qt::Key_Escape);
    QTRY_VERIFY(!shown<OverlayDialog>(QStringLiteral("addItemDialog")));

    AllStockService *second = openDialog(QString());
    QVERIFY(second);
    QVERIFY(second->itemNameController.isEmpty());
    QVERIFY(!second->selectedUnit);
    QVERIFY(shown<QLineEdit>(QStringLiteral("addItemName"))->text().isEmpty());
    QTest::mouseClick(shown<QLineEdit>(QStringLiteral("addItemUnit")), Qt::LeftButton);
    QCOMPARE(shown<UnitGrid>(QStringLiteral("unitGrid"))->markedIndex(), -1);
}

QTEST_MAIN(tst_AddItem)
#include "tst_additem.moc"
