// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <eventbus.h>
#include <kitpresenter.h>
#include <parentclass.h>
#include <selectitems.h>
#include <selectitemservice.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QScrollBar>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <optional>

namespace {

// Fills created_at and updated_at of every seeded item, so no result depends on the current time.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");

} // namespace

// Drives the item picker with real clicks and keys over items written straight to the local
// database. init() renews the environment, stores Sugar and Rice and records what is published
// under "addItems"; each test then opens the picker through openPicker() and compares three things
// that must agree: the fields, the list's geometry and the service's texts and totals.
class tst_ItemPickerPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aHalfTypedByKeysIsTakenAndSaved();
    void closingPublishesNothing_data();
    void closingPublishesNothing();
    void searchMatchingNothingShowsTheEmptyView();
    void tickedRowsShowTheirBoxesUnderOneEditor_data();
    void tickedRowsShowTheirBoxesUnderOneEditor();
    void headerScrollsWithTheList();
    void fieldsFollowTheRowWhileFocused();

private:
    SelectItems *openPicker(std::optional<QCoro::Task<>> &task);
    QListView *list(SelectItems *dialog);
    // row counts the items shown, not the model's rows: the model also holds the header as a row,
    // and indexOfRow() translates between the two.
    void clickRow(SelectItems *dialog, int row, bool firstLine);
    void clickBox(SelectItems *dialog, int row, bool rate);

    TestEnv m_env;
    QMainWindow *m_window = nullptr;
    // Ties the "addItems" subscription to one row: created in init(), deleted in cleanup().
    QObject *m_owner = nullptr;
    // Messages received under "addItems" since init(). Saving is expected to add exactly one,
    // closing none.
    QStringList m_published;
};

void tst_ItemPickerPane::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window);
    ParentClass::installItemPicker();
}

void tst_ItemPickerPane::init()
{
    // Closed before the environment is renewed, so that db() below opens a new database and does
    // not go on with the previous one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Must equal the bId of the items inserted below, since the picker lists the items of the
    // session's business.
    Session::businessId = QStringLiteral("1");
    // Both lists are static and would carry picks over from the previous test.
    ParentClass::selectedItems.clear();
    ParentClass::selectedItemsINOUt.clear();
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    QVERIFY(SQLHelper::db().isOpen());
    // The selling prices, 100 for Sugar and 60 for Rice, are the rates the tests expect in the
    // fields. The four placeholders are two timestamps for each of the two rows.
    QVERIFY(SqlExec::run(
        "INSERT INTO Items (id, bId, name, unit, costPrice, sellingPrice, fbId, created_at, "
        "updated_at) VALUES (1, 1, 'Sugar', 'kg', 80, 100, 'B1/Items/1', ?, ?), "
        "(2, 1, 'Rice', 'kg', 50, 60, 'B1/Items/2', ?, ?)",
        {kStamp, kStamp, kStamp, kStamp}));
    m_published.clear();
    m_owner = new QObject(this);
    EventBus::subscribe(QStringLiteral("addItems"), m_owner,
                        [this](const QString &message) { m_published << message; });
}

void tst_ItemPickerPane::cleanup()
{
    delete m_owner;
    EventBus::removeAll(QStringLiteral("addItems"));
    // Still there only when a test ended with the picker open. It goes before the database is
    // closed.
    if (auto *dialog = m_window->findChild<SelectItems *>())
        delete dialog;
    SQLHelper::closeForTesting();
}

SelectItems *tst_ItemPickerPane::openPicker(std::optional<QCoro::Task<>> &task)
{
    // The coroutine runs up to its first suspension within this call, so the dialog already exists
    // when it is looked up. Moving the task into QCoro::waitFor() later waits for the picker to
    // finish.
    task.emplace(ParentClass::neverSatisfied("new", "trans", "new", "out"));
    return m_window->findChild<SelectItems *>(QStringLiteral("selectItems"));
}

QListView *tst_ItemPickerPane::list(SelectItems *dialog)
{
    return dialog->findChild<QListView *>(QStringLiteral("selectItemsList"));
}

void tst_ItemPickerPane::clickRow(SelectItems *dialog, int row, bool firstLine)
{
    QListView *view = list(dialog);
    // The list may lay out its rows only after events have run, and until then the rectangle can
    // be empty. On a timeout the macro returns from this helper alone, without clicking.
    QTRY_VERIFY(view->visualRect(dialog->indexOfRow(row)).height() > 0);
    // Read again after the wait, because the layout may have changed meanwhile.
    const QRect box = view->visualRect(dialog->indexOfRow(row));
    // The name line, or the stock line under it.
    const QPoint at(box.center().x(), box.top() + (firstLine ? 10 : 44));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

void tst_ItemPickerPane::clickBox(SelectItems *dialog, int row, bool rate)
{
    // boxRect() is used here as a position in the viewport, the same coordinates as the list's
    // visualRect().
    QTest::mouseClick(list(dialog)->viewport(), Qt::LeftButton, {},
                      dialog->boxRect(row, rate).center());
}

void tst_ItemPickerPane::aHalfTypedByKeysIsTakenAndSaved()
{
    std::optional<QCoro::Task<>> task;
    SelectItems *dialog = openPicker(task);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto *save = dialog->findChild<QAbstractButton *>(QStringLiteral("selectItemsSave"));
    auto *qty = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsQty"));
    auto *rate = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsRate"));
    QCOMPARE(save->text(), QStringLiteral("RS 0"));

    // The order of the list is not assumed. With just two items, the other row is 1 - sugar, which
    // the rest of the test uses for Rice.
    int sugar = -1;
    for (int row = 0; row < dialog->service()->shownCount(); ++row)
        if (dialog->service()->shownItem(row).name == QLatin1String("Sugar"))
            sugar = row;
    clickRow(dialog, sugar, true);
    QVERIFY(dialog->service()->shownItem(sugar).isSelected);
    QCOMPARE(dialog->currentRow(), sugar);
    QTRY_VERIFY(qty->hasFocus());
    // The rate field starts from the item's selling price, 100, and not from its cost price, 80.
    QCOMPARE(rate->text(), QStringLiteral("100"));

    // Typed key by key because the text must survive each unfinished state. If "0." were
    // reformatted to "0" at once, the following 5 would give "05" instead of "0.5".
    QTest::keyClicks(qty, "0");
    QCOMPARE(qty->text(), QStringLiteral("0"));
    QTest::keyClicks(qty, ".");
    QCOMPARE(qty->text(), QStringLiteral("0."));
    QTest::keyClicks(qty, "5");
    QCOMPARE(qty->text(), QStringLiteral("0.5"));
    // 0.5 times 100 is 50. The button shows the caption in capitals, while the service's
    // totalCaption reads "Total  Rs".
    QCOMPARE(save->text(), QStringLiteral("TOTAL  RS 50 "));

    // The rate, then away from it: its text takes the stored form.
    rate->setFocus();
    QTRY_VERIFY(rate->hasFocus());
    // Selected first so that the typed rate replaces the 100 instead of being added to its digits.
    rate->selectAll();
    QTest::keyClicks(rate, "120.");
    QCOMPARE(rate->text(), QStringLiteral("120."));
    // "120." already counts as 120, so the total is 0.5 times 120, or 60, while the field still
    // shows the trailing point.
    QCOMPARE(save->text(), QStringLiteral("TOTAL  RS 60 "));
    qty->setFocus();
    QTRY_VERIFY(qty->hasFocus());
    QCOMPARE(rate->text(), QStringLiteral("120"));

    // A click on the second line of an unticked row ticks it too.
    clickRow(dialog, 1 - sugar, false);
    QVERIFY(dialog->service()->shownItem(1 - sugar).isSelected);
    QCOMPARE(dialog->currentRow(), 1 - sugar);
    QTest::mouseClick(save, Qt::LeftButton);
    // Rice lacks a quantity: the picker stays.
    QTRY_COMPARE(dialog->service()->errorCount, 1);
    QVERIFY(dialog->isVisible());
    // A click on the first line of a ticked row unticks it. That removes the pick without a
    // quantity, and the next save goes through.
    clickRow(dialog, 1 - sugar, true);
    QVERIFY(!dialog->service()->shownItem(1 - sugar).isSelected);

    // The dialog is deleted after closing, so it is watched through a QPointer; the plain pointer
    // must not be used from here on.
    const QPointer<SelectItems> guard(dialog);
    QTest::mouseClick(save, Qt::LeftButton);
    QCoro::waitFor(std::move(*task));
    QTRY_VERIFY(!guard);
    QCOMPARE(ParentClass::selectedItems.size(), 1);
    QCOMPARE(ParentClass::selectedItems.first().name, QStringLiteral("Sugar"));
    QCOMPARE(ParentClass::selectedItems.first().pickedQty.value_or(0), 0.5);
    // The total saved for the caller comes from Sugar alone: 0.5 times 120.
    QCOMPARE(Session::pickedItemsTotal, 60.0);
    // Waited for, since the message may arrive only after the picker has closed. Comparing the
    // whole list also rules out a second message.
    QTRY_COMPARE(m_published, QStringList{"true"});
}

void tst_ItemPickerPane::closingPublishesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close icon") << "icon";
    QTest::newRow("click outside") << "outside";
    QTest::newRow("escape") << "escape";
}

void tst_ItemPickerPane::closingPublishesNothing()
{
    QFETCH(QString, how);
    ParentClass::selectedItems = {};
    std::optional<QCoro::Task<>> task;
    SelectItems *dialog = openPicker(task);
    QVERIFY(dialog);
    // A ticked item with a quantity gives the picker something it could wrongly keep; with nothing
    // picked, the checks below would hold trivially.
    clickRow(dialog, 0, true);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsQty")), "2");
    const QPointer<SelectItems> guard(dialog);
    if (how == QLatin1String("icon"))
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("selectItemsClose")),
                          Qt::LeftButton);
    else if (how == QLatin1String("outside"))
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    QCoro::waitFor(std::move(*task));
    QTRY_VERIFY(!guard);
    QVERIFY(ParentClass::selectedItems.isEmpty());
    // Still the value that stands before any save, so closing has not written a total of its own.
    QCOMPARE(Session::pickedItemsTotal, -1.0);
    // Delivers messages that are still queued. Without it, an unwanted message could arrive after
    // the check and go unnoticed.
    QCoreApplication::processEvents();
    QCOMPARE(m_published, QStringList());
}

void tst_ItemPickerPane::searchMatchingNothingShowsTheEmptyView()
{
    std::optional<QCoro::Task<>> task;
    SelectItems *dialog = openPicker(task);
    QVERIFY(dialog);
    auto *empty = dialog->findChild<QWidget *>(QStringLiteral("selectItemsEmpty"));
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsSearch"));
    QCOMPARE(search->placeholderText(), QStringLiteral("Search"));
    QVERIFY(!empty->isVisible());
    QTest::keyClicks(search, "zz");
    QCOMPARE(dialog->service()->shownCount(), 0);
    // Only the header row is left, so the search can still be cleared.
    QCOMPARE(list(dialog)->model()->rowCount(), 1);
    QVERIFY(empty->isVisible());
    QVERIFY(search->isVisible());
    QVERIFY(empty->geometry().top() >= search->mapTo(list(dialog)->viewport(), QPoint()).y());
    // Clearing the field filters again at once, so both items are back without another key.
    search->clear();
    QCOMPARE(dialog->service()->shownCount(), 2);
    QVERIFY(!empty->isVisible());
}

void tst_ItemPickerPane::tickedRowsShowTheirBoxesUnderOneEditor_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void tst_ItemPickerPane::tickedRowsShowTheirBoxesUnderOneEditor()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set on the window before the picker opens, so that the dialog is built under the direction
    // being tested.
    m_window->setLayoutDirection(direction);
    std::optional<QCoro::Task<>> task;
    SelectItems *dialog = openPicker(task);
    QVERIFY(dialog);
    QListView *view = list(dialog);
    SelectItemService *service = dialog->service();
    const int sugar = service->shownItem(0).name == QLatin1String("Sugar") ? 0 : 1;
    const int rice = 1 - sugar;
    auto *editor = dialog->findChild<QWidget *>(QStringLiteral("selectItemsEditor"));
    auto *qty = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsQty"));
    auto *rate = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsRate"));
    // The height of an unticked block, the measure for every later check that a block has grown or
    // shrunk back.
    const int plain = view->visualRect(dialog->indexOfRow(sugar)).height();
    QVERIFY(!editor->isVisible());

    // Sugar ticked and given 2: its block grows by its boxes, the fields lie on them.
    clickRow(dialog, sugar, true);
    QTRY_VERIFY(qty->hasFocus());
    QTest::keyClicks(qty, "2");
    QVERIFY(view->visualRect(dialog->indexOfRow(sugar)).height() > plain);
    QVERIFY(editor->isVisible());
    // Taken again after the tick, because the block has grown and an earlier rectangle would be
    // too short to hold the editor.
    const QRect sugarBlock = view->visualRect(dialog->indexOfRow(sugar));
    QVERIFY(sugarBlock.contains(editor->geometry()));
    // The field's frame is placed relative to the editor. Shifting it by the editor's position
    // gives viewport coordinates, where it must cover the row's quantity box exactly.
    QCOMPARE(qty->parentWidget()->geometry().translated(editor->pos()), dialog->boxRect(sugar, false));
    // "Qty" leads: on the right when the dialog reads right to left.
    const bool qtyFirst = dialog->boxRect(sugar, false).x() < dialog->boxRect(sugar, true).x();
    QCOMPARE(qtyFirst, direction == Qt::LeftToRight);

    // Rice ticked: both blocks are tall, and the one pair of fields moved to Rice.
    clickRow(dialog, rice, true);
    QCOMPARE(dialog->currentRow(), rice);
    QVERIFY(view->visualRect(dialog->indexOfRow(rice)).height() > plain);
    QVERIFY(view->visualRect(dialog->indexOfRow(sugar)).height() > plain);
    QVERIFY(view->visualRect(dialog->indexOfRow(rice)).contains(editor->geometry()));
    QCOMPARE(dialog->findChildren<QLineEdit *>(QStringLiteral("selectItemsQty")).size(), 1);
    // The shared fields now hold Rice's values: no quantity yet and its selling price of 60.
    // Sugar's 2 must not stay behind in them.
    QCOMPARE(qty->text(), QString());
    QCOMPARE(rate->text(), QStringLiteral("60"));
    // Sugar's boxes keep its own texts, formatted once its field was left.
    QCOMPARE(service->qtyText(sugar), QStringLiteral("2"));
    QCOMPARE(service->rateText(sugar), QStringLiteral("100"));

    // A click on Sugar's rate box edits Sugar's rate.
    clickBox(dialog, sugar, true);
    QCOMPARE(dialog->currentRow(), sugar);
    QTRY_VERIFY(rate->hasFocus());
    QCOMPARE(rate->text(), QStringLiteral("100"));
    rate->selectAll();
    QTest::keyClicks(rate, "90");
    QCOMPARE(service->shownItem(sugar).unitPrice.toDouble(), 90.0);
    // 2 times 90. Rice is ticked too but has no quantity yet, so it adds nothing to the total of
    // 180 below.
    QCOMPARE(service->amountText(sugar), QStringLiteral("Rs 180"));
    QCOMPARE(service->totalCaption, QStringLiteral("Total  Rs 180 "));
    // And a click on Rice's quantity box, Rice's quantity.
    clickBox(dialog, rice, false);
    QCOMPARE(dialog->currentRow(), rice);
    QTRY_VERIFY(qty->hasFocus());
    QTest::keyClicks(qty, "3");
    // 3 times 60, which happens to equal Sugar's amount; the quantity typed must have gone to Rice
    // for this to hold.
    QCOMPARE(service->amountText(rice), QStringLiteral("Rs 180"));

    // Unticking Sugar shrinks its block; the fields stay with Rice.
    clickRow(dialog, sugar, true);
    // Sugar is not the row being edited here, so unticking it must not take the fields away from
    // Rice.
    QVERIFY(!service->shownItem(sugar).isSelected);
    QCOMPARE(view->visualRect(dialog->indexOfRow(sugar)).height(), plain);
    QVERIFY(view->visualRect(dialog->indexOfRow(rice)).contains(editor->geometry()));
    // With the last ticked row gone there is nothing to edit, and the editor hides.
    clickRow(dialog, rice, true);
    QVERIFY(!editor->isVisible());
    m_window->setLayoutDirection(Qt::LeftToRight);
}

void tst_ItemPickerPane::headerScrollsWithTheList()
{
    QVariantList values;
    QStringList rows;
    // Ids 3 to 42 follow the two items from init(), giving 42 rows, enough to make the list
    // scroll.
    for (int n = 3; n < 43; ++n) {
        rows << QStringLiteral("(%1, 1, ?, 'kg', 10, 12, ?, ?, ?)").arg(n);
        // Four values for each row, in the order of its placeholders: name, fbId, created_at,
        // updated_at. The id is written into the text by arg() and takes no placeholder.
        values << QStringLiteral("Item %1").arg(n) << QStringLiteral("B1/Items/%1").arg(n) << kStamp
               << kStamp;
    }
    QVERIFY(SqlExec::run(QStringLiteral("INSERT INTO Items (id, bId, name, unit, costPrice, "
                                        "sellingPrice, fbId, created_at, updated_at) VALUES ")
                             + rows.join(u','),
                         values));
    std::optional<QCoro::Task<>> task;
    SelectItems *dialog = openPicker(task);
    QVERIFY(dialog);
    QListView *view = list(dialog);
    auto *header = dialog->findChild<QWidget *>(QStringLiteral("selectItemsHeader"));
    // As a child of the viewport the header is clipped with the rows, and its geometry can be
    // compared directly with their rectangles.
    QCOMPARE(header->parentWidget(), view->viewport());
    QCOMPARE(header->geometry().top(), 0);
    QCOMPARE(view->visualRect(dialog->indexOfRow(0)).top(), header->height());

    QScrollBar *scroll = view->verticalScrollBar();
    // The scroll range is known only once the rows are laid out. It must exceed the value set
    // next, because a scroll bar clamps values beyond its maximum and the positions below would
    // then be off.
    QTRY_VERIFY(scroll->maximum() > header->height() + 100);
    scroll->setValue(header->height() + 100);
    // QRect::bottom() is top plus height minus 1. With a header of height h scrolled by h + 100,
    // the top is at -(h + 100) and the bottom at -101; the first row, which starts at h, moves to
    // -100.
    QCOMPARE(header->geometry().bottom(), -101);
    QCOMPARE(view->visualRect(dialog->indexOfRow(0)).top(), -100);
    scroll->setValue(30);
    QCOMPARE(header->geometry().top(), -30);

    // The search field keeps working from the header.
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsSearch"));
    scroll->setValue(0);
    // Typed in lower case against names that start with a capital, so the search has to ignore
    // case.
    QTest::keyClicks(search, "item 4");
    QCOMPARE(dialog->service()->shownCount(), 4); // Item 4, Item 40 to 42
    QCOMPARE(header->geometry().top(), 0);
    QVERIFY(search->isVisible());
}

void tst_ItemPickerPane::fieldsFollowTheRowWhileFocused()
{
    std::optional<QCoro::Task<>> task;
    SelectItems *dialog = openPicker(task);
    QVERIFY(dialog);
    SelectItemService *service = dialog->service();
    const int sugar = service->shownItem(0).name == QLatin1String("Sugar") ? 0 : 1;
    const int rice = 1 - sugar;
    auto *qty = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsQty"));
    // Called directly instead of through a mouse click, which would take the focus away from the
    // quantity field.
    dialog->clickFirstLine(sugar);
    QTRY_VERIFY(qty->hasFocus());
    // Left half typed on purpose: moving to another row has to finish this text even though the
    // field never loses the focus.
    QTest::keyClicks(qty, "2.");
    // Ticked without a click on the list, so the quantity field keeps the
    // focus: the next keys are Rice's, and Sugar's text took its stored form.
    dialog->clickFirstLine(rice);
    QVERIFY(qty->hasFocus());
    QCOMPARE(service->qtyText(sugar), QStringLiteral("2"));
    QTest::keyClicks(qty, "3");
    QCOMPARE(service->qtyText(rice), QStringLiteral("3"));
    QCOMPARE(service->amountText(rice), QStringLiteral("Rs 180"));
    // 2 times 100 for Sugar and 3 times 60 for Rice, together the 380 of the caption. Had the 3
    // gone to Sugar, neither amount would match.
    QCOMPARE(service->amountText(sugar), QStringLiteral("Rs 200"));
    QCOMPARE(service->totalCaption, QStringLiteral("Total  Rs 380 "));
}

QTEST_MAIN(tst_ItemPickerPane)
#include "tst_itempickerpane.moc"
