// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <eventbus.h>
#include <itempicker.h>
#include <itempickerdialog.h>
#include <kitpresenter.h>
#include <parentclass.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Bound to both created_at and updated_at of every item that init() inserts.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");

// Builds a line as an earlier pick would have left it. It sets no name, so any name seen after
// confirm() did not come from here.
ItemModel storedLine(const QString &itemId, const QString &stockId, double qty, double rate)
{
    ItemModel line;
    line.id = itemId;
    line.stockId = stockId;
    line.stockFbId = QStringLiteral("B1/Stock/") + stockId;
    line.pickedQty = qty;
    line.unitPrice = rate;
    line.value = qty * rate;
    line.isSelected = true;
    return line;
}

// Returns -1 when no row has the name. The tests use the result as an index straight away, so they
// may ask only for items that init() inserts.
int rowOf(const ItemPicker &picker, const QString &name)
{
    for (int i = 0; i < picker.rows().size(); ++i)
        if (picker.rows().at(i).name == name)
            return i;
    return -1;
}

} // namespace

// Each test starts from three known items and an empty pick. The picker reads its starting ticks
// from ParentClass::selectedItems, and confirm() writes the result back there, to
// Session::pickedItemsTotal and to the "addItems" event. All of these outlive a test, so init()
// and cleanup() have to reset them.
class tst_ItemPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultRateFollowsTheDirection_data();
    void defaultRateFollowsTheDirection();
    void editStartsFromTheStoredLines();
    void confirmNeedsQuantityAndRateOnEveryTickedLine();
    void confirmWritesLinesRemovalMarksTotalAndMessage();
    void dialogRunsThroughTheInstalledHook();

private:
    TestEnv m_env;
    QMainWindow *m_window = nullptr;
    // Owner named in the event subscription. It lives as long as the test object, so cleanup() has
    // to end the subscription itself.
    QObject m_owner;
};

void tst_ItemPicker::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window);
    ParentClass::installItemPicker();
}

void tst_ItemPicker::init()
{
    // The database is closed before its environment is replaced, and db() is used again only after
    // that.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    // The list is static, so lines confirmed by one test would otherwise show up as stored lines
    // in the next.
    ParentClass::selectedItems.clear();
    QVERIFY(SQLHelper::db().isOpen());
    // Sugar's two prices differ so that the direction shows in the default rate. Salt has none,
    // which gives a row that starts with rate 0. The bId of 1 matches Session::businessId.
    QVERIFY(SqlExec::run(
        "INSERT INTO Items (id, bId, name, unit, costPrice, sellingPrice, fbId, created_at, "
        "updated_at) VALUES (1, 1, 'Sugar', 'kg', 80, 100, 'B1/Items/1', ?, ?), "
        "(2, 1, 'Rice', 'kg', 50, 60, 'B1/Items/2', ?, ?), "
        "(3, 1, 'Salt', 'kg', 0, 0, 'B1/Items/3', ?, ?)",
        {kStamp, kStamp, kStamp, kStamp, kStamp, kStamp}));
}

void tst_ItemPicker::cleanup()
{
    // The handler captures a local list of its test by reference, so it must be gone before
    // another test can send the event.
    EventBus::removeAll(QStringLiteral("addItems"));
    SQLHelper::closeForTesting();
}

void tst_ItemPicker::defaultRateFollowsTheDirection_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<double>("rate");
    QTest::newRow("in: cost price") << "in" << 80.0;
    QTest::newRow("out: selling price") << "out" << 100.0;
}

void tst_ItemPicker::defaultRateFollowsTheDirection()
{
    QFETCH(QString, direction);
    const ItemPicker picker("new", "trans", "new", direction);
    QCOMPARE(picker.rows().size(), 3);
    const int sugar = rowOf(picker, "Sugar");
    QTEST(picker.rows().at(sugar).unitPrice.toDouble(), "rate");
    QVERIFY(!picker.rows().at(sugar).isSelected);
}

void tst_ItemPicker::editStartsFromTheStoredLines()
{
    // The stored rate of 95 differs from Sugar's selling price of 100, so the checks below can
    // tell which one the picker took.
    ParentClass::selectedItems = {storedLine("1", "5", 2, 95)};
    const ItemPicker picker("edit", "trans", "edit", "out");
    const ItemModel &sugar = picker.rows().at(rowOf(picker, "Sugar"));
    QVERIFY(sugar.isSelected);
    QCOMPARE(sugar.stockId, QStringLiteral("5"));
    QCOMPARE(sugar.pickedQty.value_or(0), 2.0);
    QCOMPARE(sugar.unitPrice.toDouble(), 95.0);
    QVERIFY(!picker.rows().at(rowOf(picker, "Rice")).isSelected);

    // "new" starts empty whatever the lines hold.
    const ItemPicker fresh("new", "trans", "new", "out");
    QVERIFY(!fresh.rows().at(rowOf(fresh, "Sugar")).isSelected);
}

void tst_ItemPicker::confirmNeedsQuantityAndRateOnEveryTickedLine()
{
    ItemPicker picker("new", "trans", "new", "out");
    QVERIFY(picker.canConfirm()); // nothing ticked
    const int rice = rowOf(picker, "Rice");
    const int salt = rowOf(picker, "Salt");
    picker.setTicked(rice, true);
    QVERIFY(!picker.canConfirm()); // no quantity yet
    // Rice brings its selling price of 60 along, so a quantity is all it lacks.
    picker.setQuantity(rice, 3);
    QVERIFY(picker.canConfirm());
    picker.setTicked(salt, true);
    picker.setQuantity(salt, 1);
    QVERIFY(!picker.canConfirm()); // Salt has no price: rate 0
    // A refused confirm() must leave no trace: no lines are written, and the total stays at the -1
    // that stands before any pick.
    QVERIFY(!picker.confirm());
    QVERIFY(ParentClass::selectedItems.isEmpty());
    QCOMPARE(Session::pickedItemsTotal, -1.0);
    picker.setRate(salt, 7.5);
    QVERIFY(picker.canConfirm());
    // A quantity of 0 blocks the confirmation just as a missing one does.
    picker.setQuantity(rice, 0);
    QVERIFY(!picker.canConfirm());
}

void tst_ItemPicker::confirmWritesLinesRemovalMarksTotalAndMessage()
{
    // Sugar stays as stored, Rice is unticked and Salt is added below, so one confirm() covers a
    // kept, a removed and a new line.
    ParentClass::selectedItems = {storedLine("1", "5", 2, 100), storedLine("2", "6", 1, 60)};
    QStringList messages;
    EventBus::subscribe(QStringLiteral("addItems"), &m_owner,
                        [&](const QString &message) { messages << message; });
    ItemPicker picker("edit", "trans", "edit", "out");
    picker.setTicked(rowOf(picker, "Rice"), false); // a stored line taken off
    const int salt = rowOf(picker, "Salt");
    picker.setTicked(salt, true);
    picker.setQuantity(salt, 4);
    picker.setRate(salt, 2.5);
    QVERIFY(picker.confirm());

    const QList<ItemModel> &lines = ParentClass::selectedItems;
    QCOMPARE(lines.size(), 3);
    QStringList shape;
    for (const ItemModel &line : lines)
        shape << QStringLiteral("%1:%2:%3").arg(line.name, line.isRemoved ? "removed" : "picked",
                                                 line.value.toString());
    // Sorted because the order of the written lines is not part of what is checked.
    shape.sort();
    QCOMPARE(shape, (QStringList{"Rice:removed:60", "Salt:picked:10", "Sugar:picked:200"}));
    // Sugar gives 2 x 100 = 200 and Salt 4 x 2.5 = 10. Rice keeps its value of 60 in its line but,
    // being removed, does not count.
    QCOMPARE(Session::pickedItemsTotal, 210.0);
    QTRY_COMPARE(messages, QStringList{"true"});
}

void tst_ItemPicker::dialogRunsThroughTheInstalledHook()
{
    QVERIFY(bool(ParentClass::neverSatisfied));
    // The dialog is already up when the call returns. The task must be kept until waitFor(),
    // because it finishes only after Save.
    auto task = ParentClass::neverSatisfied("new", "trans", "new", "in");
    auto *dialog = m_window->findChild<ItemPickerDialog *>("itemPickerDialog");
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto *save = dialog->findChild<QPushButton *>("itemPickerSave");
    auto *quantity = dialog->findChild<QLineEdit *>("itemPickerQuantity");
    const int rice = rowOf(*dialog->picker(), "Rice");
    dialog->tapRow(rice);
    QCOMPARE(dialog->currentRow(), rice);
    // The tap ticks the row, but without a quantity the pick cannot be confirmed yet.
    QVERIFY(!save->isEnabled());
    QTest::keyClicks(quantity, "3");
    QVERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    QCoro::waitFor(std::move(task));
    QCOMPARE(ParentClass::selectedItems.size(), 1);
    QCOMPARE(ParentClass::selectedItems.first().name, QStringLiteral("Rice"));
    // Direction "in" takes Rice's cost price, so the total is 3 x 50 = 150.
    QCOMPARE(Session::pickedItemsTotal, 150.0);
    // Retried, since the dialog may go away only in a later turn of the event loop.
    QTRY_VERIFY(!m_window->findChild<ItemPickerDialog *>("itemPickerDialog"));
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_ItemPicker)
#include "tst_itempicker.moc"
