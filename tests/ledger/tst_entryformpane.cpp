// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <counterpartydialog.h>
#include <entryformpane.h>
#include <homeclassservice.h>

#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <testenv.h>

#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QAccessible>
#include <QtTest>

namespace {

// Builds a contact row in which the remaining fields follow from the arguments: for id "1" and
// name "Ali Khan", fbId becomes "biz/Clients/1" and initials "A". Balance and last activity are
// the same for each contact, so tests can't tell rows apart by them.
ContactsModels contact(const QString &id, const QString &name, const QString &phone, qint64 type)
{
    ContactsModels entry;
    entry.id = id;
    entry.name = name;
    entry.phone = phone;
    entry.type = type;
    entry.fbId = QStringLiteral("biz/Clients/") + id;
    entry.initials = name.left(1).toUpper();
    entry.balanceText = QStringLiteral("Rs 0");
    entry.balanceColour = 0xFF9494B8;
    entry.lastActivity = QStringLiteral("Today • 09:05 AM");
    // Type 2 marks a bank account, the one kind that carries an icon. bankPickerSearchAndPick
    // expects this same path in formBankIcon after a pick, so the two strings must change
    // together.
    if (type == 2)
        entry.bankIcon = QStringLiteral("assets/bank/meezan.png");
    return entry;
}

} // namespace

// Drives the entry form through its real widgets and checks the result twice: in what the widgets
// show and in the service's form state behind them. init builds a new window, service and pane for
// each test, open loads the form for a side and party type, and the test then types or clicks on
// children found by object name. The object names are therefore part of the contract between the
// pane and these tests.
class tst_EntryFormPane : public QObject
{
    Q_OBJECT

private slots:
    // Loaded once for the whole run, not per test, so a test that switches language has to load
    // "en" again before it ends.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();

    void sidesAndPartyTypes_data();
    void sidesAndPartyTypes();
    void unmigratedAccountHidesItemsAndBill();
    void amountFieldTypedPastedAndSubmitted();
    void amountSetThroughAccessibility_data();
    void amountSetThroughAccessibility();
    void billNumberDropsOutsideCharacters();
    void invalidAmountRefusesSave();
    void closeAsksOnlyInEditMode();
    void bankPickerSearchAndPick();
    void partyPickerAddsNewCustomer();
    void photoBoxAndSuccessOverlay();
    void datePickerIsEnglishAndBounded();
    void rightToLeftKeepsTheAmountBoxLeftToRight();

private:
    // Searches all descendants of the window and gives null when no widget has the name. Callers
    // use the result unchecked, so renaming a widget in the pane means renaming it here too.
    QWidget *child(const QString &name) const { return m_window->findChild<QWidget *>(name); }
    // Returns the first visible descendant of type T, or null. Hidden ones are passed over, so a
    // dialog that has been closed but not yet destroyed counts as gone. Only dialogs parented
    // somewhere under the window can be found.
    template<typename T> T *dialog() const
    {
        const QList<T *> open = m_window->findChildren<T *>();
        for (T *candidate : open) {
            if (candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }
    void open(const QString &side, int type, const QString &mode = QStringLiteral("new"));
    void shoot(const QString &name);

    TestEnv m_env;
    // The one object cleanup deletes. Service and pane are both created with it as their parent
    // argument and are used only while it lives.
    QWidget *m_window = nullptr;
    EntryFormPane *m_pane = nullptr;
    HomeClassService *m_service = nullptr;
};

// Runs before each test and each data row. The environment and session are reset first, because a
// later reset could undo the session values set below.
void tst_EntryFormPane::init()
{
    m_env.renew();
    Session::reset();
    Session::isMigrated = true;
    Session::currencyPrefix = QStringLiteral("Rs ");
    // Freezes the form's time at 7 March 2024, 09:05. The expected "07 Mar, 2024" label, the
    // calendar's starting date and the "09:05" in the saved entry time all come from here.
    EntryFormState::clock = [] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0)); };
    ParentClass::selectedItems.clear();
    m_window = new QWidget;
    m_window->resize(560, 860);
    m_service = new HomeClassService(m_window);
    m_pane = new EntryFormPane(m_window);
    m_pane->setGeometry(0, 0, 560, 860);
    m_pane->setService(m_service);
    // One contact of each type, in an order the tests rely on: the party picker expects three rows
    // with the bank account at index 1, and the bank picker expects a single row.
    m_service->form.allPickParties = {contact("1", "Ali Khan", "923001234567", 0),
                                      contact("2", "Meezan Bank", "0099887", 2),
                                      contact("3", "Saliha", "923219876543", 1)};
    m_service->form.pickList = m_service->form.allPickParties;
    m_service->form.pickListBusinessId = Session::businessId;
    m_window->show();
    // Focus checks and simulated clicks need a window that is really on screen, so no test starts
    // before that.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_EntryFormPane::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// Loads the form for contact "1", whatever the type, so it is the type argument and not the
// contact that decides the layout. Side is "red" or "green", and mode is "new" unless a test asks
// for "edit".
void tst_EntryFormPane::open(const QString &side, int type, const QString &mode)
{
    m_service->selectedPartyType = type;
    m_service->formSide = side;
    // setData is a coroutine. waitFor runs the event loop until it finishes, so the caller can
    // check the widgets on the next line.
    QCoro::waitFor(m_service->setData(QStringLiteral("1"), QString(), side, QStringLiteral("home"), type,
                                      mode, QString(), m_pane));
}

// Pictures of the pane for a look by eye, when asked for.
void tst_EntryFormPane::shoot(const QString &name)
{
    // With the variable unset the folder is empty and nothing is saved. The result of save is
    // ignored, so an unwritable folder doesn't fail a test.
    const QString folder = qEnvironmentVariable("ENTRYFORM_SHOTS");
    if (!folder.isEmpty())
        m_window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Types 0 and 1 show the items block and offer a bank as second counter. Type 2 hides the items
// and offers a party instead, and the same two sides get other titles.
void tst_EntryFormPane::sidesAndPartyTypes_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("items");
    QTest::newRow("gave, customer") << "red" << 0 << S::of().gave12() << S::of().bank() << true;
    QTest::newRow("got, supplier") << "green" << 1 << S::of().got() << S::of().bank() << true;
    QTest::newRow("in, bank account") << "red" << 2 << S::of().iny() << S::of().party() << false;
    QTest::newRow("out, bank account") << "green" << 2 << S::of().out() << S::of().party() << false;
}

void tst_EntryFormPane::sidesAndPartyTypes()
{
    QFETCH(QString, side);
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(QString, second);
    QFETCH(bool, items);
    open(side, type);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("entryFormTitle"))->text(), title);
    QCOMPARE(child(QStringLiteral("itemsBlock"))->isVisible(), items);
    QCOMPARE(static_cast<KitButton *>(child(QStringLiteral("counter0")))->text(), S::of().cash());
    QCOMPARE(static_cast<KitButton *>(child(QStringLiteral("counter1")))->text(), second);
    QVERIFY(!child(QStringLiteral("counterBox"))->isVisible());
    QVERIFY(!child(QStringLiteral("calcRow"))->isVisible());
    QVERIFY(!child(QStringLiteral("invalidAmount"))->isVisible());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("dateText"))->text(), QStringLiteral("07 Mar, 2024"));
    // Focus arrives through the event loop, so this polls instead of checking once.
    QTRY_VERIFY(m_pane->amountField()->hasFocus());
    shoot(QStringLiteral("form-%1-%2").arg(side).arg(type));
}

void tst_EntryFormPane::unmigratedAccountHidesItemsAndBill()
{
    // Must be changed before open, as the form is loaded from it. The next init puts it back to
    // true.
    Session::isMigrated = false;
    open(QStringLiteral("red"), 0);
    QVERIFY(!child(QStringLiteral("itemsBlock"))->isVisible());
    QVERIFY(!m_pane->billNoField()->isVisible());
    QVERIFY(child(QStringLiteral("photoBox"))->isVisible());
}

void tst_EntryFormPane::amountFieldTypedPastedAndSubmitted()
{
    open(QStringLiteral("green"), 0);
    QLineEdit *amount = m_pane->amountField();
    // The letter is dropped as it is typed, leaving "12.5+3". The result field holds the same
    // unevaluated text until Return turns it into 15.5.
    QTest::keyClicks(amount, QStringLiteral("1a2.5+3"));
    QCOMPARE(amount->text(), QStringLiteral("12.5+3"));
    QCOMPARE(m_service->form.amountController.text, QStringLiteral("12.5+3"));
    QCOMPARE(m_service->form.resultController.text, QStringLiteral("12.5+3"));
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(amount->text(), QStringLiteral("15.5"));
    QCOMPARE(m_service->form.resultController.text, QStringLiteral("15.5"));

    amount->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("9x9 + 1"));
    amount->paste();
    // Some platforms refuse clipboard access, so the paste is judged only if the clipboard reads
    // back what was set. Then the x and both spaces are dropped: "9x9 + 1" becomes "99+1".
    if (QGuiApplication::clipboard()->text() == QLatin1String("9x9 + 1"))
        QCOMPARE(amount->text(), QStringLiteral("99+1"));
    amount->selectAll();
    // insert replaces the selection without any key event, which shows that filtering doesn't
    // depend on typing.
    amount->insert(QStringLiteral("7kg"));
    QCOMPARE(amount->text(), QStringLiteral("7"));
    QCOMPARE(m_service->form.amountController.text, QStringLiteral("7"));
}

// A screen reader, an on-screen keyboard or dictation sets the text through
// the field's accessible interface: the form takes it as typed text.
void tst_EntryFormPane::amountSetThroughAccessibility_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("amount");
    QTest::newRow("the value, whole") << "value" << "250";
    QTest::newRow("a calculation, whole") << "value" << "200+50";
    QTest::newRow("text inserted") << "insert" << "1250";
    QTest::newRow("text replaced") << "replace" << "75";
    QTest::newRow("text deleted") << "delete" << "";
}

// Each row starts from a typed "12" and changes it by one road: inserting "50" at position 2 gives
// "1250", replacing positions 0 to 2 gives "75", and deleting them leaves nothing. The outcome is
// then compared with that of plain typing.
void tst_EntryFormPane::amountSetThroughAccessibility()
{
    QFETCH(QString, road);
    QFETCH(QString, amount);
    open(QStringLiteral("red"), 0);
    QLineEdit *field = m_pane->amountField();
    QTest::keyClicks(field, QStringLiteral("12"));
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(field);
    QVERIFY(access && access->editableTextInterface());
    QAccessibleEditableTextInterface *editable = access->editableTextInterface();
    if (road == QLatin1String("value"))
        access->setText(QAccessible::Value, amount);
    else if (road == QLatin1String("insert"))
        editable->insertText(2, QStringLiteral("50"));
    else if (road == QLatin1String("replace"))
        editable->replaceText(0, 2, amount);
    else
        editable->deleteText(0, 2);
    QCOMPARE(field->text(), amount);
    QCOMPARE(m_service->form.amountController.text, amount);
    // Result text and row visibility are kept here because retyping below overwrites both. Typing
    // serves as the reference, so no expected result has to be written into the data rows.
    const QString result = m_service->form.resultController.text;
    const bool row = child(QStringLiteral("calcRow"))->isVisible();

    // The same text typed gives the same form.
    field->selectAll();
    // Empties the field first. For the deleted row the amount is empty, so nothing more is typed
    // and the field stays blank.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, amount);
    QCOMPARE(m_service->form.amountController.text, amount);
    QCOMPARE(result, m_service->form.resultController.text);
    QCOMPARE(row, child(QStringLiteral("calcRow"))->isVisible());
}

void tst_EntryFormPane::billNumberDropsOutsideCharacters()
{
    open(QStringLiteral("red"), 0);
    QPlainTextEdit *bill = m_pane->billNoField();
    bill->setFocus();
    QTest::keyClicks(bill, QStringLiteral("A%7_"));
    QCOMPARE(bill->toPlainText(), QStringLiteral("A7"));
    QCOMPARE(m_service->form.billNoController.text, QStringLiteral("A7"));
    // Of these two digits only the second is kept, so the accepted set is not simply every digit.
    // The text is inserted without key events, so the filter has to act on the document's content.
    bill->insertPlainText(QStringLiteral("۷۸"));
    QCOMPARE(bill->toPlainText(), QStringLiteral("A7۸"));
}

void tst_EntryFormPane::invalidAmountRefusesSave()
{
    open(QStringLiteral("red"), 0);
    // Nine digits are refused while typing, before any save.
    QTest::keyClicks(m_pane->amountField(), QStringLiteral("123456789"));
    QVERIFY(child(QStringLiteral("invalidAmount"))->isVisible());
    m_pane->amountField()->clear();
    // A division by zero raises no message while it is typed. Only the click on save marks the
    // amount as invalid, in the form state and on screen.
    QTest::keyClicks(m_pane->amountField(), QStringLiteral("5/0"));
    QVERIFY(!child(QStringLiteral("invalidAmount"))->isVisible());
    QTest::mouseClick(child(QStringLiteral("entrySave")), Qt::LeftButton);
    QVERIFY(m_service->form.invalidAmount);
    QVERIFY(child(QStringLiteral("invalidAmount"))->isVisible());
    shoot(QStringLiteral("form-invalid"));
}

// A new entry closes at once with no question. In edit mode the close button opens a dialog first:
// cancel keeps the form, and OK closes it.
void tst_EntryFormPane::closeAsksOnlyInEditMode()
{
    open(QStringLiteral("red"), 0);
    m_service->applyPane(PaneOp::NewEntry);
    QTest::mouseClick(child(QStringLiteral("entryFormClose")), Qt::LeftButton);
    QVERIFY(!m_service->flags.entryFormVisible);
    QVERIFY(!dialog<OverlayDialog>());

    open(QStringLiteral("red"), 0, QStringLiteral("edit"));
    m_service->applyPane(PaneOp::DetailsEditEntry);
    QTest::mouseClick(child(QStringLiteral("entryFormClose")), Qt::LeftButton);
    OverlayDialog *exit = dialog<OverlayDialog>();
    QVERIFY(exit);
    QCOMPARE(exit->objectName(), QStringLiteral("exitDialog"));
    QTest::mouseClick(exit->findChild<QPushButton *>(QStringLiteral("dialogCancel")), Qt::LeftButton);
    QVERIFY(m_service->flags.entryFormVisible);
    QTest::mouseClick(child(QStringLiteral("entryFormClose")), Qt::LeftButton);
    // Looked up again, since the second click on close brings up a question of its own and the
    // earlier pointer belongs to the cancelled one.
    exit = dialog<OverlayDialog>();
    QVERIFY(exit);
    QTest::mouseClick(exit->findChild<QPushButton *>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(!m_service->flags.entryFormVisible);
}

void tst_EntryFormPane::bankPickerSearchAndPick()
{
    open(QStringLiteral("red"), 0);
    QTest::mouseClick(child(QStringLiteral("counter1")), Qt::LeftButton);
    CounterPartyDialog *picker = dialog<CounterPartyDialog>();
    QVERIFY(picker);
    QCOMPARE(picker->objectName(), QStringLiteral("bankPicker"));
    // The accent title bar carries the title alone.
    const KitAppBar *bar = picker->findChild<KitAppBar *>();
    QVERIFY(bar->isAccent());
    QCOMPARE(bar->title(), S::of().select_bank());
    QVERIFY(!bar->closeButton()->isVisible());
    // Only bank accounts take a place in "Select Bank".
    QCOMPARE(picker->listView()->model()->rowCount(), 1);
    shoot(QStringLiteral("bank-picker"));

    QTest::keyClicks(picker->searchField(), QStringLiteral("meezan"));
    // Filtering is delayed: right after six keystrokes it has not run yet, and then it runs once
    // for all of them. Filtering on each key would fail here. The lower-case text still finds
    // "Meezan Bank".
    QCOMPARE(picker->filterRuns(), 0);
    QTRY_COMPARE(picker->filterRuns(), 1);
    QCOMPARE(m_service->form.pickList.size(), 1);
    QVERIFY(picker->findChild<QToolButton *>(QStringLiteral("pickerSearchClear"))->isVisible());

    // List rows are not widgets, so the click goes to the viewport at the centre of the row's
    // rectangle.
    const QRect row = picker->listView()->visualRect(picker->listView()->model()->index(0, 0));
    QTest::mouseClick(picker->listView()->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_VERIFY(!dialog<CounterPartyDialog>());
    QVERIFY(child(QStringLiteral("counterBox"))->isVisible());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("counterLabel"))->text(), QStringLiteral("Meezan Bank"));
    QVERIFY(child(QStringLiteral("counterClear"))->isVisible());
    QCOMPARE(m_service->formBankIcon, QStringLiteral("assets/bank/meezan.png"));
    shoot(QStringLiteral("form-bank-picked"));

    QTest::mouseClick(child(QStringLiteral("counterClear")), Qt::LeftButton);
    QVERIFY(!child(QStringLiteral("counterBox"))->isVisible());
    // Clearing the picked bank also releases its button, leaving neither counter chosen.
    QCOMPARE(m_service->form.counterToggles, (std::array<bool, 2>{false, false}));
}

void tst_EntryFormPane::partyPickerAddsNewCustomer()
{
    // For a bank account the second counter is a party, so the same button opens the party picker,
    // which lists all three contacts.
    open(QStringLiteral("green"), 2);
    QTest::mouseClick(child(QStringLiteral("counter1")), Qt::LeftButton);
    CounterPartyDialog *picker = dialog<CounterPartyDialog>();
    QVERIFY(picker);
    QCOMPARE(picker->objectName(), QStringLiteral("partyPicker"));
    QVERIFY(picker->findChild<KitAppBar *>()->isAccent());
    QCOMPARE(picker->findChild<KitAppBar *>()->title(), S::of().selectParty());
    QCOMPARE(picker->listView()->model()->rowCount(), 3);
    // A bank account is titled by its account number.
    QCOMPARE(picker->listView()->model()->index(1, 0).data().toString(), QStringLiteral("0099887"));
    shoot(QStringLiteral("party-picker"));

    QTest::keyClicks(picker->searchField(), QStringLiteral("zzz"));
    // Polls because the empty notice appears only after the delayed filter has run.
    QTRY_VERIFY(picker->findChild<QLabel *>(QStringLiteral("pickerEmpty"))->isVisible());

    QVERIFY(!picker->mobileField()->isVisible());
    QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerAddNew")), Qt::LeftButton);
    QVERIFY(picker->mobileField()->isVisible());
    QVERIFY(!picker->findChild<QWidget *>(QStringLiteral("pickerAddNew"))->isVisible());
    // The search field doubles as the name field for the new customer, so the failed search text
    // has to go before the name is typed.
    picker->searchField()->clear();
    QTest::keyClicks(picker->searchField(), QStringLiteral("Nadia"));
    QTest::keyClicks(picker->mobileField(), QStringLiteral("03001234567"));
    shoot(QStringLiteral("party-picker-add"));
    QTest::mouseClick(picker->findChild<QWidget *>(QStringLiteral("pickerContinue")), Qt::LeftButton);
    QTRY_VERIFY(!dialog<CounterPartyDialog>());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("counterLabel"))->text(), QStringLiteral("Nadia"));
    // Unlike a picked bank, a newly added party comes without the clear button.
    QVERIFY(!child(QStringLiteral("counterClear"))->isVisible());
    // The leading zero is replaced by the country prefix: "03001234567" becomes "+92-3001234567".
    QCOMPARE(m_service->form.counterPartyPhone, QStringLiteral("+92-3001234567"));
}

void tst_EntryFormPane::photoBoxAndSuccessOverlay()
{
    open(QStringLiteral("red"), 0);
    QVERIFY(child(QStringLiteral("photoWord"))->isVisible());
    QVERIFY(child(QStringLiteral("photoCamera"))->isVisible());
    // State is set directly on the service, and the pane redraws only on notifyListeners. Each
    // change therefore needs its own call before the checks.
    m_service->photos.picOneRemote = true;
    m_service->notifyListeners();
    QVERIFY(!child(QStringLiteral("photoWord"))->isVisible());
    // With the remote picture already set, three more fill the box, so the camera button goes
    // away.
    m_service->photos.imageList = {ImageModel(), ImageModel(), ImageModel()};
    m_service->notifyListeners();
    QVERIFY(!child(QStringLiteral("photoCamera"))->isVisible());
    QVERIFY(child(QStringLiteral("photoSlot3"))->isVisible());

    m_service->saveState.saveSuccessVisible = true;
    m_service->notifyListeners();
    QVERIFY(child(QStringLiteral("saveSuccess"))->isVisible());
    shoot(QStringLiteral("form-success"));
}

void tst_EntryFormPane::datePickerIsEnglishAndBounded()
{
    open(QStringLiteral("green"), 0);
    QTest::mouseClick(child(QStringLiteral("dateBox")), Qt::LeftButton);
    OverlayDialog *picker = dialog<OverlayDialog>();
    QVERIFY(picker);
    auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("dateCalendar"));
    QCOMPARE(calendar->locale().language(), QLocale::English);
    QCOMPARE(calendar->minimumDate(), QDate(2017, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 7));
    // Selecting a date only moves the calendar; the click on OK hands it to the form.
    calendar->setSelectedDate(QDate(2023, 12, 25));
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("dateText"))->text(), QStringLiteral("25 Dec, 2023"));
    // Picking a date keeps the time of day. The prefix stops before the seconds, so those are left
    // unchecked.
    QVERIFY(m_service->form.entryDateTime.startsWith(QStringLiteral("2023-12-25 09:05:")));
}

void tst_EntryFormPane::rightToLeftKeepsTheAmountBoxLeftToRight()
{
    // Layout direction and loaded strings are shared by the whole process, so both are set back at
    // the end for the tests that expect English.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    S::load(QStringLiteral("ur"));
    // The pane was built in init, before the switch, so it is given the new direction itself.
    m_pane->setLayoutDirection(Qt::RightToLeft);
    open(QStringLiteral("red"), 0);
    m_service->form.counterToggles = {true, false};
    m_service->notifyListeners();
    QWidget *amountBox = child(QStringLiteral("amountBox"));
    QCOMPARE(amountBox->layoutDirection(), Qt::LeftToRight);
    // The currency prefix stays before the figures.
    QVERIFY(child(QStringLiteral("amountPrefix"))->x() < m_pane->amountField()->x());
    QCOMPARE(child(QStringLiteral("dateBox"))->layoutDirection(), Qt::RightToLeft);
    // Lets pending layout work finish, as the positions compared next are not final until then.
    QCoreApplication::processEvents();
    QVERIFY(child(QStringLiteral("dateBox"))->x() > child(QStringLiteral("timeBox"))->x());
    shoot(QStringLiteral("form-urdu"));
    QTest::mouseClick(child(QStringLiteral("counter1")), Qt::LeftButton);
    shoot(QStringLiteral("bank-picker-urdu"));
    S::load(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Supplies main and runs the private slots as tests. The moc output is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_EntryFormPane)
#include "tst_entryformpane.moc"
