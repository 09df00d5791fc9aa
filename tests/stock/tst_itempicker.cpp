// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <eventbus.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <selectitemservice.h>
#include <selectitemsmodel.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Tests SelectItemService, the picker with which an editor chooses items, quantities and rates for
// an entry. A test puts the entry's earlier lines into a ParentClass list, loads a service for a
// target such as trans, cash or invoice, then ticks rows and types into them as the view would.
// save() writes the lines back to the target's list, stores the sum in Session::pickedItemsTotal,
// emits closeRequested and publishes on the addItems topic. The lists and the session are shared
// by the whole process, so init() resets them and seeds the four items that the expected numbers
// rest on.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");

// Builds a line as an edited entry holds it. No name is set: the picker finds the item by its id
// and supplies the name, which the save tests check.
ItemModel storedLine(const QString &itemId, const QString &stockId, double qty, double rate,
                     double amount)
{
    ItemModel line;
    line.id = itemId;
    line.stockId = stockId;
    line.stockFbId = QStringLiteral("B1/Stock/") + stockId;
    line.pickedQty = qty;
    line.unitPrice = rate;
    line.value = amount;
    line.isSelected = true;
    return line;
}

// The shown row of the item named `name`, or -1.
int rowOf(const SelectItemService &service, const QString &name)
{
    // Compares whole names with case, so Sugar does not find brown sugar. The row counts within
    // the filtered list and is stale after the next search.
    for (int row = 0; row < service.shownCount(); ++row)
        if (service.shownItem(row).name == name)
            return row;
    return -1;
}

// The pointer leads into the list passed in, so it is good only while that list lives unchanged.
// Callers use it within the same expression.
const ItemModel *itemNamed(const QList<ItemModel> &items, const QString &name)
{
    for (const ItemModel &item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

// Types `text` one key at a time into the row's field, as the view hands it on.
void type(SelectItemService &service, int row, const QString &field, const QString &text)
{
    // Holds what the field would display. The service's answer replaces it after each key, so a
    // rejected text restarts the field: for 2x5 it goes 2, then empty at the x, then 5.
    QString shown;
    // Focus comes before the first key, as in the view. With an empty text, focusing the field is
    // all that happens.
    if (field == QLatin1String("qty"))
        service.qtyFocus(row);
    else
        service.edrateFocus(row);
    for (const QChar key : text) {
        shown += key;
        shown = field == QLatin1String("qty") ? service.qtyChanged(row, shown)
                                              : service.rateChanged(row, shown);
    }
}

// Clears the service and waits for its asynchronous load. The order of the arguments differs from
// getData(): here the mode comes first, there it comes last.
void load(SelectItemService &service, const QString &mode, const QString &entryMode,
          const QString &direction)
{
    service.resetData();
    QCoro::waitFor(service.getData(entryMode, direction, mode));
}

} // namespace

class tst_ItemPicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingPerTargetAndMode_data();
    void openingPerTargetAndMode();
    void typing_data();
    void typing();
    void searchKeepsTicksAndTotal();
    void listFollowsTheService();
    void untickedStoredLineIsReturnedRemoved();
    void saveRefusedWhileATickedLineIsIncomplete_data();
    void saveRefusedWhileATickedLineIsIncomplete();
    void emptyPickAndEmptyPicker();
    void selectionMessages_data();
    void selectionMessages();
    void saveNeedsWriteAccess_data();
    void saveNeedsWriteAccess();

private:
    TestEnv m_env;
    RecordingPresenter m_presenter;
    QStringList m_published;
    // Context object of the addItems listener. It is made new in init() and deleted in cleanup(),
    // so the subscription has an owner of its own in each test.
    QObject *m_owner = nullptr;
};

void tst_ItemPicker::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    // Static lists that a previous test may have filled; a leftover line would be ticked by the
    // next test that opens in edit mode.
    ParentClass::selectedItems.clear();
    ParentClass::selectedItemsINOUt.clear();
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    QVERIFY(SQLHelper::db().isOpen());
    // Cost and selling price differ wherever they are set, so an expected rate shows which one was
    // used: Sugar 80 and 100, Rice 50 and 60, brown sugar 40 and 45. Salt has neither.
    QVERIFY(SqlExec::run(
        "INSERT INTO Items (id, bId, name, unit, costPrice, sellingPrice, fbId, created_at, "
        "updated_at) VALUES (1, 1, 'Sugar', 'kg', 80, 100, 'B1/Items/1', ?, ?), "
        "(2, 1, 'Rice', 'kg', 50, 60, 'B1/Items/2', ?, ?), "
        "(3, 1, 'Salt', 'kg', 0, 0, 'B1/Items/3', ?, ?), "
        "(4, 1, 'brown sugar', 'g', 40, 45, 'B1/Items/4', ?, ?)",
        {kStamp, kStamp, kStamp, kStamp, kStamp, kStamp, kStamp, kStamp}));
    // Sugar 3 on hand, Rice 6, Salt none, brown sugar -2.
    QVERIFY(SqlExec::run(
        "INSERT INTO ItemsDetail (itemId, entryDate, stockIN, stockOUT, created_at, updated_at) "
        "VALUES (1, ?, 5, 0, ?, ?), (1, ?, 0, 2, ?, ?), (2, ?, 6, 0, ?, ?), (4, ?, 0, 2, ?, ?)",
        {kStamp, kStamp, kStamp, kStamp, kStamp, kStamp, kStamp, kStamp, kStamp, kStamp, kStamp,
         kStamp}));
    m_published.clear();
    m_owner = new QObject(this);
    EventBus::subscribe(QStringLiteral("addItems"), m_owner,
                        [this](const QString &message) { m_published << message; });
}

void tst_ItemPicker::cleanup()
{
    delete m_owner;
    EventBus::removeAll(QStringLiteral("addItems"));
    // A picker subscribes to this topic in addItem(), so it is emptied along with the test's own.
    EventBus::removeAll(QStringLiteral("selection"));
    UiBridge::setPresenter(nullptr);
    SQLHelper::closeForTesting();
}

void tst_ItemPicker::openingPerTargetAndMode_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("entryMode");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<double>("sugarStock");
    QTest::addColumn<double>("riceRate");
    QTest::addColumn<QString>("caption");

    // The two stored lines add up to this: 2 Sugar at 50 is 100, and 1 Rice at 30 is 30.
    const QString total = QStringLiteral("Total  Rs 130 ");
    // On a new entry the direction picks the rate: in takes Rice's cost price of 50, out its
    // selling price of 60.
    QTest::newRow("trans new in") << "trans" << "new" << "new" << "in" << false << 3.0 << 50.0
                                  << "Rs 0";
    QTest::newRow("trans new out") << "trans" << "new" << "new" << "out" << false << 3.0
                                   << 60.0 << "Rs 0";
    // The entry being edited already took 2 Sugar out of stock, so the picker adds them back to
    // the 3 on hand and shows 5.
    QTest::newRow("trans edit out: own stock-out back") << "trans" << "edit" << "edit" << "out"
                                                        << true << 5.0 << 30.0 << total;
    // Editing a stock-in adds nothing back, so Sugar stays at 3. The rate of 30 is the stored
    // line's, not the item's price.
    QTest::newRow("trans edit in") << "trans" << "edit" << "edit" << "in" << true << 3.0 << 30.0
                                   << total;
    // The lines are still ticked because the mode is edit, but with entry mode new the stock is
    // left at 3.
    QTest::newRow("cash edit out, entry mode new") << "cash" << "edit" << "new" << "out" << true
                                                   << 3.0 << 30.0 << total;
    QTest::newRow("cash new in") << "cash" << "new" << "new" << "in" << false << 3.0 << 50.0
                                 << "Rs 0";
    QTest::newRow("invoice edit out") << "invoice" << "edit" << "" << "out" << true << 3.0
                                      << 30.0 << total;
    QTest::newRow("invoice new out") << "invoice" << "new" << "" << "out" << false << 3.0
                                     << 60.0 << "Rs 0";
}

// Each editor keeps an edited entry's lines in its own list; the picker ticks
// them, and a save replaces only that list.
void tst_ItemPicker::openingPerTargetAndMode()
{
    QFETCH(QString, target);
    QFETCH(QString, mode);
    QFETCH(QString, entryMode);
    QFETCH(QString, direction);
    QFETCH(bool, ticked);

    const QList<ItemModel> previous = {storedLine("1", "11", 2, 50, 100),
                                       storedLine("2", "12", 1, 30, 30)};
    // Sits in the list of the other editor and has to survive the save unchanged.
    const ItemModel untouched = storedLine("9", "99", 1, 1, 1);
    // linesOf() returns a reference to the target's own list. Comparing its address with
    // selectedItems tells which of the two lists is the other one.
    QList<ItemModel> &own = SelectItemService::linesOf(target);
    QList<ItemModel> &other = &own == &ParentClass::selectedItems
        ? ParentClass::selectedItemsINOUt
        : ParentClass::selectedItems;
    // Filled before the load, which is when the picker reads the earlier lines.
    own = previous;
    other = {untouched};

    SelectItemService service(target);
    load(service, mode, entryMode, direction);
    QCOMPARE(service.shownCount(), 4);
    const int sugar = rowOf(service, "Sugar");
    const int rice = rowOf(service, "Rice");
    QCOMPARE(service.shownItem(sugar).isSelected, ticked);
    QCOMPARE(service.shownItem(rice).isSelected, ticked);
    QTEST(service.shownItem(sugar).qty.toDouble(), "sugarStock");
    QTEST(service.shownItem(rice).unitPrice.toDouble(), "riceRate");
    QTEST(service.totalCaption, "caption");
    QCOMPARE(service.qtyText(sugar), ticked ? QStringLiteral("2") : QString());
    // An unticked row already shows the price for its direction, Sugar's 100 or 80, while its
    // quantity and amount stay empty.
    QCOMPARE(service.rateText(sugar), ticked ? QStringLiteral("50") : QStringLiteral("%1").arg(direction == "out" ? 100 : 80));
    QCOMPARE(service.amountText(sugar), ticked ? QStringLiteral("Rs 100") : QString());
    QCOMPARE(service.amountText(rice), ticked ? QStringLiteral("Rs 30") : QString());

    QSignalSpy closed(&service, &SelectItemService::closeRequested);
    QCOMPARE(service.save(target), SelectItemService::SaveOutcome::Saved);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), true);
    // Saving with nothing ticked is valid and empties the target's list.
    QCOMPARE(own.size(), ticked ? 2 : 0);
    if (ticked) {
        // The stock ids come back with the lines, so they still point to the same stored movements
        // after the save.
        QCOMPARE(own.at(0).stockId, QStringLiteral("11"));
        QCOMPARE(own.at(1).stockId, QStringLiteral("12"));
        QCOMPARE(own.at(0).name, QStringLiteral("Sugar"));
    }
    QCOMPARE(other.size(), 1);
    QCOMPARE(other.first().id, QStringLiteral("9"));
    QCOMPARE(Session::pickedItemsTotal, ticked ? 130.0 : 0.0);
    // The message arrives through the event loop, so it is waited for. Exactly one is expected.
    QTRY_COMPARE(m_published, QStringList{"true"});
}

void tst_ItemPicker::typing_data()
{
    QTest::addColumn<QString>("start");   // "fresh": ticked now; "line": previous pick, rate 0, amount 100
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownWhileTyping");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("label");

    // Rice comes in at 60 ("out"); Salt has no price.
    QTest::newRow("3 at 60") << "fresh" << "qty" << "3" << "3" << "3" << 3.0 << 60.0 << 180.0
                             << "Rs 180";
    QTest::newRow("a half can be typed") << "fresh" << "qty" << "0.5" << "0.5" << "0.5" << 0.5
                                         << 60.0 << 30.0 << "Rs 30";
    // The 0 has to stay while typing, or 0.5 could never be entered; only leaving the field
    // empties it.
    QTest::newRow("0 stays while typed") << "fresh" << "qty" << "0" << "0" << "" << 0.0 << 60.0
                                         << 0.0 << "";
    // The unfinished 12. already counts as 12, giving 12 x 60 = 720, and loses its point when the
    // field is left.
    QTest::newRow("a trailing point stays while typed") << "fresh" << "qty" << "12." << "12."
                                                        << "12" << 12.0 << 60.0 << 720.0
                                                        << "Rs 720";
    // Each letter empties the field in turn, which sets the rate to 0 rather than bringing back
    // the price of 60.
    QTest::newRow("letters in a rate empty it") << "fresh" << "rate" << "abc" << "" << "" << 0.0
                                                << 0.0 << 0.0 << "";
    // Typed key by key: the letter or the second point empties the field and
    // the next figure starts afresh.
    QTest::newRow("a letter empties it") << "fresh" << "qty" << "2x5" << "5" << "5" << 5.0 << 60.0
                                         << 300.0 << "Rs 300";
    // The field goes 1, then 1. and 1.2, is emptied by the second point, and ends with 3, so the
    // amount is 3 x 60 = 180.
    QTest::newRow("a second point empties it") << "fresh" << "qty" << "1.2.3" << "3" << "3" << 3.0
                                               << 60.0 << 180.0 << "Rs 180";
    QTest::newRow("a rate with no quantity sets it to 0") << "fresh" << "rate" << "7.5" << "7.5"
                                                          << "7.5" << 0.0 << 7.5 << 0.0 << "";
    // The stored line has an amount of 100 but no rate. Typing a quantity of 4 keeps the amount
    // and works out the rate as 100 / 4 = 25.
    QTest::newRow("line without a rate: rate from the amount") << "line" << "qty" << "4" << "4"
                                                               << "4" << 4.0 << 25.0 << 100.0
                                                               << "Rs 100";
}

void tst_ItemPicker::typing()
{
    QFETCH(QString, start);
    QFETCH(QString, field);
    QFETCH(QString, typed);

    if (start == QLatin1String("line"))
        ParentClass::selectedItems = {storedLine("2", "12", 1, 0, 100)};
    SelectItemService service(QStringLiteral("trans"));
    // The line case needs edit mode to pick up the stored line, but keeps entry mode new. Both
    // cases go out, so Rice starts from its selling price.
    load(service, start == QLatin1String("line") ? "edit" : "new", "new", "out");
    const int rice = rowOf(service, "Rice");
    if (start == QLatin1String("fresh")) {
        service.toggle(rice);
        // Ticking alone sets no quantity; the field stays empty and only the rate is filled.
        QCOMPARE(service.qtyText(rice), QString());
        QCOMPARE(service.rateText(rice), QStringLiteral("60"));
    }
    type(service, rice, field, typed);
    const QString text = field == QLatin1String("qty") ? service.qtyText(rice)
                                                       : service.rateText(rice);
    QTEST(text, "shownWhileTyping");
    const ItemModel &item = service.shownItem(rice);
    // No row expects -1, so a quantity that was never set fails here instead of passing as 0.
    QTEST(item.pickedQty.value_or(-1), "qty");
    QTEST(item.unitPrice.toDouble(), "rate");
    QTEST(item.value.toDouble(), "amount");
    QTEST(service.amountText(rice), "label");
    // Compared with the amount column because Rice is the only ticked row in this test.
    QTEST(service.pickTotal, "amount");

    // Leaving the field tidies its text only. The amount checked below must be the same as before.
    service.fieldDone(rice);
    const QString after = field == QLatin1String("qty") ? service.qtyText(rice)
                                                        : service.rateText(rice);
    QTEST(after, "shownAfter");
    QTEST(service.shownItem(rice).value.toDouble(), "amount");
}

void tst_ItemPicker::searchKeepsTicksAndTotal()
{
    SelectItemService service(QStringLiteral("cash"));
    load(service, "new", "new", "out");
    const int rice = rowOf(service, "Rice");
    service.toggle(rice);
    type(service, rice, "qty", "2");
    QCOMPARE(service.pickTotal, 120.0);

    // Hides the ticked Rice row; its 120 has to stay in the total.
    service.filterSearchResults(QStringLiteral("SUG"));
    QStringList shown;
    for (int row = 0; row < service.shownCount(); ++row)
        shown << service.shownItem(row).name;
    QCOMPARE(shown, (QStringList{"Sugar", "brown sugar"}));

    // An edit through a filtered row lands on that row's own item.
    const int brown = rowOf(service, "brown sugar");
    // The row number is now one of the filtered list. Adding 1 at 45 takes the total from 120 to
    // 165, and the check on Sugar shows that no neighbour was ticked by mistake.
    service.toggle(brown);
    type(service, brown, "qty", "1");
    QCOMPARE(service.pickTotal, 165.0);
    QCOMPARE(service.totalCaption, QStringLiteral("Total  Rs 165 "));
    QVERIFY(!itemNamed(service.allItems(), "Sugar")->isSelected);

    service.filterSearchResults(QStringLiteral("nothing like it"));
    QCOMPARE(service.shownCount(), 0);
    QCOMPARE(service.pickTotal, 165.0);
    // Saving works from the full list, so it succeeds even though the search leaves no row on
    // show.
    QCOMPARE(service.save("cash"), SelectItemService::SaveOutcome::Saved);
    QStringList saved;
    for (const ItemModel &line : std::as_const(ParentClass::selectedItems))
        saved << line.name;
    // In the order of the full list, the hidden lines too.
    QCOMPARE(saved, (QStringList{"Rice", "brown sugar"}));
    QCOMPARE(Session::pickedItemsTotal, 165.0);

    service.filterSearchResults(QString());
    QCOMPARE(service.shownCount(), 4);
}

void tst_ItemPicker::listFollowsTheService()
{
    SelectItemService service(QStringLiteral("cash"));
    load(service, "new", "new", "out");
    const SelectItemsModel &model = *service.listModel();
    QCOMPARE(model.rowCount(), 5); // the header, then the four items
    QVERIFY(model.index(0).data(SelectItemsModel::HeaderRole).toBool());
    // Connected after the load, so the counts start at 0 and cover only what the edits cause.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    // A tick and typing repaint the edited row alone.
    const int rice = rowOf(service, "Rice");
    service.toggle(rice);
    type(service, rice, "qty", "2");
    QCOMPARE(resets.count(), 0);
    QVERIFY(!changes.isEmpty());
    for (const QList<QVariant> &change : std::as_const(changes)) {
        // The header takes model row 0, so a shown row n is model row n + 1. Both ends of the
        // changed range must lie on the edited row.
        QCOMPARE(change.at(0).toModelIndex().row(), rice + 1);
        QCOMPARE(change.at(1).toModelIndex().row(), rice + 1);
    }
    QVERIFY(model.index(rice + 1).data(SelectItemsModel::TickRole).toBool());
    QCOMPARE(model.index(rice + 1).data(SelectItemsModel::QtyTextRole).toString(), QStringLiteral("2"));

    // A search shows its rows in one reset; an added item is inserted at the end.
    service.filterSearchResults(QStringLiteral("Ri"));
    QCOMPARE(resets.count(), 1);
    // The header and Rice; a search never hides the header.
    QCOMPARE(model.rowCount(), 2);
    // Starts the listening on the selection topic, so it has to come before the publish.
    service.addItem();
    EventBus::publish(QStringLiteral("selection"),
                      QStringLiteral(R"({"id":"7","name":"Tea","unit":"kg","costPrice":5,"sellingPrice":6})"));
    QTRY_COMPARE(inserts.count(), 1);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    // Tea is listed right after Rice although it does not match the search text.
    QCOMPARE(model.index(2).data().toString(), QStringLiteral("Tea"));
}

// A stored line that is unticked is handed back marked as removed instead of being left out, so
// its stock id is not lost to the editor. The mark has to survive reopening and saving again.
void tst_ItemPicker::untickedStoredLineIsReturnedRemoved()
{
    ParentClass::selectedItems = {storedLine("1", "11", 2, 50, 100),
                                  storedLine("2", "12", 1, 30, 30)};
    SelectItemService service(QStringLiteral("trans"));
    load(service, "edit", "edit", "out");
    service.toggle(rowOf(service, "Sugar"));        // a stored line taken off
    const int salt = rowOf(service, "Salt");
    // A row with no stored line behind it leaves no trace when unticked: it gets no removed mark
    // and is not among the saved lines.
    service.toggle(salt);                            // a new row ticked and taken off again
    service.toggle(salt);
    QVERIFY(!service.shownItem(salt).isRemoved);
    // The unticked Sugar line no longer counts, so only Rice's 30 remains.
    QCOMPARE(service.pickTotal, 30.0);
    // The amount label stays with the unticked line.
    QCOMPARE(service.amountText(rowOf(service, "Sugar")), QStringLiteral("Rs 100"));
    QCOMPARE(service.save("trans"), SelectItemService::SaveOutcome::Saved);

    // A copy, so the checks do not depend on the shared list, which the later save replaces.
    const QList<ItemModel> lines = ParentClass::selectedItems;
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).name, QStringLiteral("Sugar"));
    QVERIFY(lines.at(0).isRemoved);
    QVERIFY(!lines.at(0).isSelected);
    QCOMPARE(lines.at(0).stockId, QStringLiteral("11"));
    QCOMPARE(lines.at(1).name, QStringLiteral("Rice"));
    QVERIFY(!lines.at(1).isRemoved);
    QCOMPARE(Session::pickedItemsTotal, 30.0);

    // Opened again before the entry is saved: the line stays off, still marked.
    SelectItemService again(QStringLiteral("trans"));
    // Reads the list that the first picker saved, including the line marked as removed.
    load(again, "edit", "edit", "out");
    const ItemModel &sugar = again.shownItem(rowOf(again, "Sugar"));
    QVERIFY(!sugar.isSelected);
    QVERIFY(sugar.isRemoved);
    QCOMPARE(again.pickTotal, 30.0);
    QCOMPARE(again.save("trans"), SelectItemService::SaveOutcome::Saved);
    QVERIFY(itemNamed(ParentClass::selectedItems, "Sugar")->isRemoved);
    // Ticked again, it is a line once more.
    SelectItemService third(QStringLiteral("trans"));
    load(third, "edit", "edit", "out");
    third.toggle(rowOf(third, "Sugar"));
    QVERIFY(!third.shownItem(rowOf(third, "Sugar")).isRemoved);
    // Ticking restores the stored line with its own quantity and rate, so its 100 joins Rice's 30
    // again.
    QCOMPARE(third.pickTotal, 130.0);
}

void tst_ItemPicker::saveRefusedWhileATickedLineIsIncomplete_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // Typing nothing leaves the ticked row with no quantity at all, which is a different state
    // from the 0 in the next row.
    QTest::newRow("no quantity") << "Rice" << "qty" << "";
    QTest::newRow("quantity 0") << "Rice" << "qty" << "0";
    // The quantity is fine here, but Salt has no price to take a rate from.
    QTest::newRow("no rate: item without prices") << "Salt" << "qty" << "3";
    QTest::newRow("rate typed, no quantity") << "Rice" << "rate" << "5";
}

void tst_ItemPicker::saveRefusedWhileATickedLineIsIncomplete()
{
    QFETCH(QString, item);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    const QList<ItemModel> before = {storedLine("9", "99", 1, 1, 1)};
    ParentClass::selectedItems = before;
    // A value no pick can add up to, so any write by the refused save would show.
    Session::pickedItemsTotal = -1;

    SelectItemService service(QStringLiteral("trans"));
    load(service, "new", "new", "out");
    const int sugar = rowOf(service, "Sugar");
    // A complete line, 1 Sugar at 100. It must not be saved on its own while the other ticked line
    // is incomplete.
    service.toggle(sugar);
    type(service, sugar, "qty", "1");
    const int row = rowOf(service, item);
    service.toggle(row);
    type(service, row, field, typed);

    QSignalSpy closed(&service, &SelectItemService::closeRequested);
    QCOMPARE(service.save("trans"), SelectItemService::SaveOutcome::Refused);
    // The refusal is reported through this counter alone: no message goes to the presenter and the
    // picker stays open.
    QCOMPARE(service.errorCount, 1);
    QCOMPARE(closed.size(), 0);
    QCOMPARE(ParentClass::selectedItems.size(), 1);
    QCOMPARE(ParentClass::selectedItems.first().id, QStringLiteral("9"));
    QCOMPARE(Session::pickedItemsTotal, -1.0);
    QCOMPARE(m_presenter.messages, QStringList());
    QVERIFY(service.shownItem(row).isSelected);
    // Gives a message published by mistake the chance to arrive before the list is checked for
    // being empty.
    QCoreApplication::processEvents();
    QCOMPARE(m_published, QStringList());
}

void tst_ItemPicker::emptyPickAndEmptyPicker()
{
    ParentClass::selectedItemsINOUt = {storedLine("9", "99", 1, 1, 1)};
    SelectItemService service(QStringLiteral("invoice"));
    load(service, "new", "", "out");
    // Nothing is ticked, yet this is a real save: the earlier line is dropped, the total becomes 0
    // and the message goes out.
    QCOMPARE(service.save("invoice"), SelectItemService::SaveOutcome::Saved);
    QVERIFY(ParentClass::selectedItemsINOUt.isEmpty());
    QCOMPARE(Session::pickedItemsTotal, 0.0);
    QTRY_COMPARE(m_published, QStringList{"true"});

    // A business without items: the save closes with no result.
    m_published.clear();
    ParentClass::selectedItemsINOUt = {storedLine("9", "99", 1, 1, 1)};
    Session::pickedItemsTotal = -1;
    // No items are seeded for business 2. It must be set before the load, which reads the items of
    // the current business.
    Session::businessId = QStringLiteral("2");
    SelectItemService empty(QStringLiteral("invoice"));
    load(empty, "new", "", "out");
    QCOMPARE(empty.shownCount(), 0);
    QCOMPARE(empty.totalCaption, QStringLiteral("Rs 0"));
    QSignalSpy closed(&empty, &SelectItemService::closeRequested);
    // With no items to pick from, save() only closes: the signal carries false, and the list, the
    // total and the topic are left alone.
    QCOMPARE(empty.save("invoice"), SelectItemService::SaveOutcome::Closed);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), false);
    QCOMPARE(ParentClass::selectedItemsINOUt.size(), 1);
    QCOMPARE(Session::pickedItemsTotal, -1.0);
    QCoreApplication::processEvents();
    QCOMPARE(m_published, QStringList());
}

void tst_ItemPicker::selectionMessages_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("added");
    QTest::addColumn<double>("rate");

    // A template with two places for the prices, cost first. The quotes are not part of it, so a
    // row can pass a price as a number or as a text.
    const QString json = QStringLiteral(
        R"({"id":"7","name":"Tea","unit":"kg","fbId":"B1/Items/7","updated_at":"2024-02-02 10:00:00","costPrice":%1,"sellingPrice":%2})");
    QTest::newRow("out: selling price") << "out" << json.arg("12.5", "15") << true << 15.0;
    QTest::newRow("in: cost price") << "in" << json.arg("12.5", "15") << true << 12.5;
    QTest::newRow("prices as texts") << "in" << json.arg("\"8\"", "\"9\"") << true << 8.0;
    // Only the cost price is unreadable, and that is the one needed for in; the item is refused
    // rather than added at 0.
    QTest::newRow("a price that does not read") << "in" << json.arg("\"abc\"", "9") << false
                                                << 0.0;
    QTest::newRow("no prices") << "in" << QStringLiteral(R"({"id":"7","name":"Tea"})") << false
                               << 0.0;
    QTest::newRow("not JSON") << "in" << QStringLiteral("true") << false << 0.0;
}

void tst_ItemPicker::selectionMessages()
{
    QFETCH(QString, direction);
    QFETCH(QString, message);
    QFETCH(bool, added);

    SelectItemService service(QStringLiteral("trans"));
    load(service, "new", "new", direction);
    const int rice = rowOf(service, "Rice");
    service.toggle(rice);
    type(service, rice, "qty", "1");
    // Kept to show that an added item, which arrives unticked, does not change the total.
    const double total = service.pickTotal;
    // The new item joins even while a search hides everything else.
    service.filterSearchResults(QStringLiteral("Ri"));
    service.addItem(); // the add-item dialog is the items section's; here only the topic counts
    EventBus::publish(QStringLiteral("selection"), message);
    // Sent twice on purpose: the second message has an id that is already listed and must not add
    // another row.
    EventBus::publish(QStringLiteral("selection"), message); // the same item again
    QTRY_COMPARE(service.allItems().size(), added ? 5 : 4);
    // The wait above ends as soon as the size fits, which may be before the second message is
    // handled. This lets it through, and the size is then checked again.
    QCoreApplication::processEvents();
    QCOMPARE(service.allItems().size(), added ? 5 : 4);
    // Rice matches the search and Tea is shown regardless, which makes two; when the message is
    // refused only Rice is left.
    QCOMPARE(service.shownCount(), added ? 2 : 1);
    QCOMPARE(service.pickTotal, total);
    if (!added)
        return;
    const int last = service.shownCount() - 1;
    const ItemModel &tea = service.shownItem(last);
    QCOMPARE(tea.name, QStringLiteral("Tea"));
    QCOMPARE(tea.id, QStringLiteral("7"));
    QCOMPARE(tea.unit, QStringLiteral("kg"));
    QCOMPARE(tea.fbId, QStringLiteral("B1/Items/7"));
    QVERIFY(!tea.isSelected);
    QCOMPARE(tea.qty.toDouble(), 0.0);
    QTEST(tea.unitPrice.toDouble(), "rate");
    // Unset rather than 0: nobody has entered a quantity for the new item yet.
    QVERIFY(!tea.pickedQty.has_value());

    // A second add from the same picker listens once, and adds once more.
    service.addItem();
    // The quotes are part of the search text, so only the id turns into 8 and the 7 at the end of
    // fbId stays.
    EventBus::publish(QStringLiteral("selection"), QString(message).replace("\"7\"", "\"8\""));
    // The four seeded items plus one from each addItem() call. A listener left over from the first
    // call must not add the item twice.
    QTRY_COMPARE(service.allItems().size(), 6);
    QCOMPARE(service.allItems().last().id, QStringLiteral("8"));
}

// Saving needs both letters of rw; a further letter does no harm, while r alone or no setting is
// refused.
void tst_ItemPicker::saveNeedsWriteAccess_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("saves");
    QTest::newRow("read only") << "r" << false;
    QTest::newRow("unset") << "" << false;
    QTest::newRow("rw") << "rw" << true;
    QTest::newRow("rwd") << "rwd" << true;
}

void tst_ItemPicker::saveNeedsWriteAccess()
{
    QFETCH(QString, access);
    QFETCH(bool, saves);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    SelectItemService service(QStringLiteral("trans"));
    load(service, "new", "new", "in");
    const int rice = rowOf(service, "Rice");
    service.toggle(rice);
    type(service, rice, "qty", "2");
    QSignalSpy closed(&service, &SelectItemService::closeRequested);
    // Goes through saveClick(), as the other tests do not: they call save() directly, and the
    // refusal message is expected here. It is a coroutine, so it is waited for before the checks.
    QCoro::waitFor(service.saveClick());
    QCOMPARE(closed.size(), saves ? 1 : 0);
    QCOMPARE(m_presenter.messages,
             saves ? QStringList() : QStringList{QStringLiteral("Access Denied")});
    QCOMPARE(ParentClass::selectedItems.size(), saves ? 1 : 0);
    // A save stores 2 x 50 = 100, the cost price because the direction is in. When access is
    // denied the total keeps the -1 that it has after Session::reset().
    QCOMPARE(Session::pickedItemsTotal, saves ? 100.0 : -1.0);
    // The busy flag has to be down after a refusal as well as after a save.
    QVERIFY(!service.isSaving);
}

// The picker is tested without widgets, so a core application is enough; it still provides the
// event loop that the waits rely on.
QTEST_GUILESS_MAIN(tst_ItemPicker)
#include "tst_itempicker.moc"
