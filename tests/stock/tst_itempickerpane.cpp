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
#include <QStackedWidget>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <optional>

namespace {

const QString kStamp = QStringLiteral("2024-01-01 00:00:00");

} // namespace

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

private:
    SelectItems *openPicker(std::optional<QCoro::Task<>> &task);
    QListView *list(SelectItems *dialog);
    void clickRow(SelectItems *dialog, int row, bool firstLine);

    TestEnv m_env;
    QMainWindow *m_window = nullptr;
    QObject *m_owner = nullptr;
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
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    ParentClass::selectedItems.clear();
    ParentClass::selectedItemsINOUt.clear();
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    QVERIFY(SQLHelper::db().isOpen());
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
    if (auto *dialog = m_window->findChild<SelectItems *>())
        delete dialog;
    SQLHelper::closeForTesting();
}

SelectItems *tst_ItemPickerPane::openPicker(std::optional<QCoro::Task<>> &task)
{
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
    QTRY_VERIFY(view->visualRect(view->model()->index(row, 0)).height() > 0);
    const QRect box = view->visualRect(view->model()->index(row, 0));
    const QPoint at(box.center().x(), firstLine ? box.top() + 10 : box.bottom() - 10);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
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

    int sugar = -1;
    for (int row = 0; row < dialog->service()->shownCount(); ++row)
        if (dialog->service()->shownItem(row).name == QLatin1String("Sugar"))
            sugar = row;
    clickRow(dialog, sugar, true);
    QVERIFY(dialog->service()->shownItem(sugar).isSelected);
    QCOMPARE(dialog->currentRow(), sugar);
    QTRY_VERIFY(qty->hasFocus());
    QCOMPARE(rate->text(), QStringLiteral("100"));

    QTest::keyClicks(qty, "0");
    QCOMPARE(qty->text(), QStringLiteral("0"));
    QTest::keyClicks(qty, ".");
    QCOMPARE(qty->text(), QStringLiteral("0."));
    QTest::keyClicks(qty, "5");
    QCOMPARE(qty->text(), QStringLiteral("0.5"));
    QCOMPARE(save->text(), QStringLiteral("TOTAL  RS 50 "));

    // The rate, then away from it: its text takes the stored form.
    rate->setFocus();
    QTRY_VERIFY(rate->hasFocus());
    rate->selectAll();
    QTest::keyClicks(rate, "120.");
    QCOMPARE(rate->text(), QStringLiteral("120."));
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
    clickRow(dialog, 1 - sugar, true);
    QVERIFY(!dialog->service()->shownItem(1 - sugar).isSelected);

    const QPointer<SelectItems> guard(dialog);
    QTest::mouseClick(save, Qt::LeftButton);
    QCoro::waitFor(std::move(*task));
    QTRY_VERIFY(!guard);
    QCOMPARE(ParentClass::selectedItems.size(), 1);
    QCOMPARE(ParentClass::selectedItems.first().name, QStringLiteral("Sugar"));
    QCOMPARE(ParentClass::selectedItems.first().pickedQty.value_or(0), 0.5);
    QCOMPARE(Session::pickedItemsTotal, 60.0);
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
    QCOMPARE(Session::pickedItemsTotal, -1.0);
    QCoreApplication::processEvents();
    QCOMPARE(m_published, QStringList());
}

void tst_ItemPickerPane::searchMatchingNothingShowsTheEmptyView()
{
    std::optional<QCoro::Task<>> task;
    SelectItems *dialog = openPicker(task);
    QVERIFY(dialog);
    auto *stack = dialog->findChild<QStackedWidget *>();
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("selectItemsSearch"));
    QCOMPARE(search->placeholderText(), QStringLiteral("Search"));
    QCOMPARE(stack->currentWidget(), list(dialog));
    QTest::keyClicks(search, "zz");
    QCOMPARE(list(dialog)->model()->rowCount(), 0);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("selectItemsEmpty"));
    search->clear();
    QCOMPARE(list(dialog)->model()->rowCount(), 2);
    QCOMPARE(stack->currentWidget(), list(dialog));
}

QTEST_MAIN(tst_ItemPickerPane)
#include "tst_itempickerpane.moc"
