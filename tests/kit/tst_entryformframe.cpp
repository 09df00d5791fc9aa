// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The frame the four entry forms are built on, through the real forms: the
// keys it gives each (Enter saves, Escape presses its close control), its
// texts again on a language change, the card forms' pages held to the
// pane's width; the shared amount field, typed or set by a screen reader,
// reaching the book's calculator; and the one party picker each form opens
// over the business's parties, filtered by typing, its pick in the form.
#include <cashinout.h>
#include <cashreportservice.h>
#include <entryformpane.h>
#include <homeclassservice.h>
#include <invoiceinout.h>
#include <stockinout.h>

#include <apptimer.h>
#include <eventbus.h>
#include <kitkeys.h>
#include <parentclass.h>
#include <partypickerdialog.h>
#include <recordingpresenter.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// Runs the same checks over several forms by naming each form and its controls in data rows, then
// finding the controls by object name in the real widget. open() builds a bare form, which is
// enough for keys, texts and widths; openWithService() goes on to load the ledger and cash forms,
// which the amount and party tests need. The forms read process-wide state (database, session,
// texts, timers, event bus), so init() sets it up before each row and cleanup() takes it down
// after.
class tst_EntryFormFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keys_data() { forms(); }
    void keys();
    void languageChange_data() { forms(); }
    void languageChange();
    void pageKeptToPaneWidth_data();
    void pageKeptToPaneWidth();
    void amountTypedOrSpoken_data();
    void amountTypedOrSpoken();
    void partyPicker_data();
    void partyPicker();

private:
    // One row per form: the form, its close and save controls, the field
    // that has the focus first and its details field.
    static void forms();
    // The caller owns the pane, and the controls found inside it die with it.
    std::unique_ptr<QWidget> open(const QString &form);
    // The form with its service loaded the way the app opens it.
    std::unique_ptr<QWidget> openWithService(const QString &form);
    // Gives null when no descendant has both this type and this object name, so a renamed control
    // shows up as a failed QVERIFY in the tests that check it.
    template<typename T>
    static T *child(QWidget *pane, const QString &name)
    {
        return pane->findChild<T *>(name);
    }

    TestEnv m_env;
    // UiBridge holds a plain pointer to this between init() and cleanup().
    RecordingPresenter m_presenter;
    // Id of the Sugar item that init() inserts, as text; the stock form is opened on it.
    QString m_itemId;
};

void tst_EntryFormFrame::initTestCase()
{
    KitKeys::install();
}

// Runs before each data row, not once per function. The order matters: the database is closed
// before the environment is renewed, and the session is reset before its fields are filled.
void tst_EntryFormFrame::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    S::load(QStringLiteral("en"));
    // Must be the id that insertBusiness() gives below. The items and parties the tests add are
    // filed under the same 1.
    Session::businessId = QStringLiteral("1");
    Session::currencyPrefix = QStringLiteral("Rs ");
    ParentClass::selectedItems.clear();
    ParentClass::selectedItemsINOUt.clear();
    // From here timers move only when AppTimer::advance() is called, so no row depends on real
    // time.
    AppTimer::setManual(true);
    UiBridge::setPresenter(&m_presenter);
    const QString business = QStringLiteral("biz");
    const QString stamp = QStringLiteral("2025-03-03 10:00:00");
    // The insert must return 1, the first id in a new database. Any other value would mean the
    // environment was not renewed, and the session would point at the wrong business.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), business, stamp, QStringLiteral("Rs"),
                                       QStringLiteral("b1")),
             1);
    // The path is put together from the business key, here biz/Items/sugar.
    m_itemId = QString::number(SQLHelper::insertItem(1, QStringLiteral("Sugar"), QStringLiteral("KG"), 0, 0,
                                                     business + QStringLiteral("/Items/sugar"), stamp,
                                                     QStringLiteral("sugar")));
}

// Runs after a failed row too, so a test that stops early does not leave its state to the next
// one.
void tst_EntryFormFrame::cleanup()
{
    // Lets timers still pending run out while the presenter is in place and time is still manual;
    // only then is the clock given back.
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    // The bus is global, so handlers left on these topics would still be there for the next row.
    for (const char *topic : {"editBill", "cancelInout", "newEntry", "cancelStockInout", "stockInOut"})
        EventBus::removeAll(QLatin1String(topic));
    // The bridge must not keep a pointer to the presenter once the test object is gone.
    UiBridge::setPresenter(nullptr);
    // languageChange() loads Urdu and does not put English back itself.
    S::load(QStringLiteral("en"));
}

// The columns hold object names, not captions, so the rows do not depend on the language. A test
// fetches just the columns it uses: keys() leaves out details, languageChange() leaves out close
// and first.
void tst_EntryFormFrame::forms()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("details");
    QTest::newRow("ledger") << "ledger" << "entryFormClose" << "entrySave" << "amountField" << "notesField";
    QTest::newRow("cash") << "cash" << "cashInOutClose" << "cashSave" << "amountField" << "cashDetailsField";
    QTest::newRow("bill") << "bill" << "invoiceClose" << "invoiceSave" << "amountField" << "invoiceDetailsField";
    // The stock form starts on a quantity, so its first field is not the shared amountField.
    QTest::newRow("stock") << "stock" << "stockFormClose" << "stockFormSave" << "stockFormQty"
                           << "stockFormDetails";
}

// A name other than ledger, cash or bill gives the stock form, so a misspelt row would test that
// one without a warning.
std::unique_ptr<QWidget> tst_EntryFormFrame::open(const QString &form)
{
    std::unique_ptr<QWidget> pane;
    if (form == QLatin1String("ledger"))
        pane = std::make_unique<EntryFormPane>();
    else if (form == QLatin1String("cash"))
        pane = std::make_unique<CashInOut>();
    else if (form == QLatin1String("bill"))
        pane = std::make_unique<InvoiceInOut>();
    else
        pane = std::make_unique<StockInOut>(QString(), QStringLiteral("Sugar"), m_itemId, QString(),
                                            QStringLiteral("green"), QStringLiteral("0"), QStringLiteral("0"),
                                            QStringLiteral("new"));
    pane->resize(420, 720);
    pane->show();
    // A widget gets the keyboard focus only in the active window; without this the setFocus()
    // calls in the tests might have no effect.
    QApplication::setActiveWindow(pane.get());
    return pane;
}

// Picks the set-up by the pane's real type. The bill and stock forms match neither branch and come
// back just as open() made them.
std::unique_ptr<QWidget> tst_EntryFormFrame::openWithService(const QString &form)
{
    auto pane = open(form);
    if (auto *ledger = qobject_cast<EntryFormPane *>(pane.get())) {
        // The pane is the service's parent, so the service is deleted with it.
        auto *service = new HomeClassService(ledger);
        ledger->setService(service);
        // A bank account's entry: its counter party is a party.
        service->selectedPartyType = 2;
        service->formSide = QStringLiteral("red");
        // setData() is a coroutine; waitFor() runs the event loop until it finishes, so the form
        // is loaded when this function returns.
        QCoro::waitFor(service->setData(QStringLiteral("9"), QString(), QStringLiteral("red"), QStringLiteral("home"),
                                        2, QStringLiteral("new"), QString(), ledger));
    } else if (auto *cash = qobject_cast<CashInOut *>(pane.get())) {
        auto *service = new CashReportService(cash);
        cash->setService(service);
        // Set before setData(), so the service is already in editing state while it loads.
        service->showEditor = true;
        QCoro::waitFor(service->setData(QString(), QStringLiteral("1"), QStringLiteral("green"), QStringLiteral("new"),
                                        QStringLiteral("2025-03-03"), cash));
    }
    return pane;
}

void tst_EntryFormFrame::keys()
{
    QFETCH(QString, form);
    QFETCH(QString, close);
    QFETCH(QString, save);
    QFETCH(QString, first);
    const auto pane = open(form);
    auto *closeButton = child<QAbstractButton>(pane.get(), close);
    auto *saveButton = child<QAbstractButton>(pane.get(), save);
    QVERIFY(closeButton);
    QVERIFY(saveButton);
    // Enter is not pressed in this test; only the button KitKeys names for it is compared. Escape
    // is really pressed below.
    QCOMPARE(KitKeys::defaultButton(pane.get()), saveButton);
    QCOMPARE(KitKeys::closeButton(pane.get()), closeButton);

    auto *field = child<QLineEdit>(pane.get(), first);
    QVERIFY(field);
    field->setFocus();
    // Watching clicked() shows that Escape goes through the close button itself, so whatever is
    // connected to that button runs as it would for a mouse click.
    QSignalSpy closed(closeButton, &QAbstractButton::clicked);
    // Sent to the focused field, not to the pane, so it also shows that the line edit does not
    // swallow the key.
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
}

void tst_EntryFormFrame::languageChange()
{
    QFETCH(QString, form);
    QFETCH(QString, save);
    QFETCH(QString, details);
    const auto pane = open(form);
    auto *saveButton = child<QAbstractButton>(pane.get(), save);
    auto *field = child<QPlainTextEdit>(pane.get(), details);
    QVERIFY(field);
    const QString english = saveButton->text();
    QCOMPARE(english, S::of().save());

    // The new texts must be loaded before the event is sent, because the form reads them while
    // handling it.
    S::load(QStringLiteral("ur"));
    QEvent change(QEvent::LanguageChange);
    // sendEvent() returns after the form has handled the event, so the texts can be compared at
    // once and the event can live on the stack.
    QCoreApplication::sendEvent(pane.get(), &change);
    QCOMPARE(saveButton->text(), S::of().save());
    // If the load had quietly kept English, the comparison above would still hold; this line rules
    // that out.
    QVERIFY(saveButton->text() != english);
    // The form's own texts too.
    QCOMPARE(field->placeholderText(), S::of().enter_details());
}

// The card forms' pages; the plain ones scroll sideways as they did.
void tst_EntryFormFrame::pageKeptToPaneWidth_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("bill") << "bill";
    QTest::newRow("stock") << "stock";
}

void tst_EntryFormFrame::pageKeptToPaneWidth()
{
    QFETCH(QString, form);
    const auto pane = open(form);
    // Narrower than the rows would like: the page narrows with the pane
    // instead of scrolling sideways.
    pane->resize(200, 720);
    // Delivers the layout requests posted by the resize, so the widths below are the settled ones.
    QCoreApplication::sendPostedEvents();
    // Only a direct child is taken, so a scroll area deeper in the form is not mistaken for the
    // one that holds the page.
    auto *scroll = pane->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(scroll);
    // The width is checked as well as the scroll bar, since a bar can be switched off while the
    // page is still cut off at the side.
    QVERIFY2(scroll->widget()->width() <= scroll->viewport()->width(),
             qPrintable(QStringLiteral("the page is %1 px in a viewport of %2 px")
                            .arg(scroll->widget()->width())
                            .arg(scroll->viewport()->width())));
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
}

void tst_EntryFormFrame::amountTypedOrSpoken_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<bool>("spoken"); // set through the accessibility interface, else typed
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the field after Enter
    QTest::addColumn<bool>("invalid");
    // The typed sum tells whether multiplication goes first: 100+50*2 is 200, while working from
    // left to right would give 300. The spoken one, 40*3, gives 120.
    for (const char *book : {"ledger", "cash", "bill"}) {
        const QString name = QString::fromLatin1(book);
        QTest::newRow(qPrintable(name + QStringLiteral(": typed, then Enter"))) << name << false << "100+50*2"
                                                                              << "200" << false;
        QTest::newRow(qPrintable(name + QStringLiteral(": spoken, then Enter"))) << name << true << "40*3"
                                                                               << "120" << false;
    }
    // Each book's own bound on what is typed.
    QTest::newRow("cash: spoken past the bound") << "cash" << true << "123456789" << "123456789" << true;
    // The result has nine digits, like the amount that the cash row above marks invalid, yet the
    // bill takes it.
    QTest::newRow("bill: an expression bounded once evaluated") << "bill" << true << "99999999+1"
                                                                << "100000000" << false;
}

void tst_EntryFormFrame::amountTypedOrSpoken()
{
    QFETCH(QString, book);
    QFETCH(bool, spoken);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, invalid);
    const auto pane = openWithService(book);

    auto *field = pane->findChild<QLineEdit *>(QStringLiteral("amountField"));
    QVERIFY(field);
    field->setFocus();
    if (spoken) {
        // The interface a screen reader would use; without one for the field the row fails here.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible);
        // Replaces the whole text in one step with no key events, so a form that listened only to
        // keys would miss it.
        accessible->setText(QAccessible::Value, text);
    } else {
        QTest::keyClicks(field, text);
    }
    // Before Enter the field still shows the expression itself; it is worked out only on the key
    // below.
    QCOMPARE(field->text(), text);
    QTest::keyClick(field, Qt::Key_Return);
    // Retried, because the result may reach the field in a later turn of the event loop.
    QTRY_COMPARE(field->text(), shown);
    QCOMPARE(pane->findChild<QLabel *>(QStringLiteral("invalidAmount"))->isVisible(), invalid);
}

void tst_EntryFormFrame::partyPicker_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("opener"); // the form's control that opens the picker
    QTest::addColumn<QString>("label");  // where the form shows the chosen party
    QTest::newRow("ledger") << "ledger" << "counter1" << "counterLabel";
    QTest::newRow("cash") << "cash" << "cashPartyLine" << "cashPartyLabel";
    QTest::newRow("bill") << "bill" << "invoiceCredit" << "invoicePartyLabel";
    QTest::newRow("stock") << "stock" << "stockFormParty" << "stockFormPartyText";
}

void tst_EntryFormFrame::partyPicker()
{
    QFETCH(QString, book);
    QFETCH(QString, opener);
    QFETCH(QString, label);
    const QString stamp = QStringLiteral("2025-03-03 10:00:00");
    // One party of each type, 0 and 1, added before the form is opened so that they are there when
    // it loads. A positive result is the id of the new row.
    for (const auto &[name, type] : {std::pair{QStringLiteral("Corner Store"), 0}, {QStringLiteral("Ali Traders"), 1}})
        QVERIFY(SQLHelper::insertClient(QStringLiteral("1"), type, name, QStringLiteral("biz/Clients/") + name, stamp,
                                        QStringLiteral("+92-3001234567"), name)
                > 0);
    const auto pane = openWithService(book);

    auto *open = pane->findChild<QAbstractButton *>(opener);
    QVERIFY(open);
    QTest::mouseClick(open, Qt::LeftButton);
    // Found by type, as a descendant of the form. The QPointer turns null when the picker is
    // deleted, which is waited for after the pick.
    QPointer<PartyPickerDialog> picker = pane->findChild<PartyPickerDialog *>();
    QVERIFY(picker);
    QTRY_VERIFY(picker->isVisible());
    QListView *list = picker->listView();
    // Both parties are offered, so the picker does not narrow the list to one type.
    QCOMPARE(list->model()->rowCount(), 2);

    // Capitals against "Ali Traders" show that case does not matter; "Corner Store" has no such
    // part and drops out.
    QTest::keyClicks(picker->searchField(), QStringLiteral("TRAD"));
    // The ledger's picker filters once per event-loop turn.
    QTRY_COMPARE(list->model()->rowCount(), 1);

    // Row 0 of the filtered list. The click goes to the viewport, whose coordinates visualRect()
    // uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QTRY_VERIFY(!picker);
    const auto *shown = pane->findChild<QLabel *>(label);
    QVERIFY(shown);
    // The form may fill in its label after the picker has gone, hence the retry.
    QTRY_COMPARE(shown->text(), QStringLiteral("Ali Traders"));
}

QTEST_MAIN(tst_EntryFormFrame)
#include "tst_entryformframe.moc"
