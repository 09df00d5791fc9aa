// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <cashinout.h>
#include <cashpartydialog.h>
#include <cashreportservice.h>

#include <appclock.h>
#include <eventbus.h>
#include <layoutdirections.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <s.h>
#include <session.h>
#include <servicedialogs.h>
#include <sidefill.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Builds a party row as the service would hold it. The initials are the first character of the
// name, so "Ali" gives "A" and an empty name gives an empty string, and the fbId path ends in the
// id. An empty phone is allowed, as for "Storehouse".
ContactsModels contact(const QString &id, const QString &name, const QString &phone)
{
    ContactsModels entry;
    entry.id = id;
    entry.name = name;
    entry.phone = phone;
    entry.initials = name.left(1);
    entry.fbId = QStringLiteral("biz/Clients/") + id;
    entry.balanceText = QStringLiteral("Rs 0");
    entry.balanceColour = 0xFF9494B8;
    return entry;
}

// Builds one picked item. The rate is a QVariant so a row can carry either a number or the text
// "null", and the quantity is optional. Nothing is computed here: the amount is taken as given,
// even when it is not quantity times rate.
ItemModel line(const QString &name, std::optional<double> qty, const QVariant &rate, double amount,
               bool removed = false)
{
    ItemModel item;
    item.name = name;
    item.pickedQty = qty;
    item.unitPrice = rate;
    item.value = amount;
    item.isRemoved = removed;
    return item;
}

// Types each character as a key press with its text, beyond Latin-1 too.
void typeText(QWidget *field, const QString &text)
{
    // Each character goes out as a press and a release with key code 0, so the field can go only
    // by the event's text. sendEvent delivers at once and does not take ownership, which is why
    // the events can live on the stack and callers can check the field right after the call.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

} // namespace

// Drives the cash entry pane through its real widgets and checks the result both on screen and in
// the service behind it. Each test gets a new window, service and pane from init(), then calls
// open() to fill the service and refresh the pane. Widgets are looked up by object name, so those
// names are part of what the tests rely on. Session, ParentClass, EventBus, AppClock, UiBridge and
// ServiceDialogs hold process-wide state, which has to be put back between tests.
class tst_CashEditorPane : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts, such as "Cash In" and "Name required!", are English, so the language is
    // loaded once before any test runs.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    void cleanupTestCase();

    void colourGivesTitleAndSide_data();
    void colourGivesTitleAndSide();
    void amountFieldDrivesTheCalculator();
    void invalidAmountRefusesSave();
    void itemLines_data();
    void itemLines();
    void billFieldOnlyForMigratedAccounts();
    void partyPickedInTheDialog();
    void newPartyTypedInTheDialog();
    void addItemOpensThePickerAndListens();
    void timePickedKeepsTheDay();
    void photosAndSavedMark();
    void closeHidesTheEditor();
    void looks_data();
    void looks();

private:
    void open(const QString &colour);
    // Searches the window's whole tree, dialogs parented below it included, and gives null when no
    // child has both the name and the type T. A hidden widget is still found, so visibility needs
    // its own check.
    template<typename T>
    T *find(const QString &name) const
    {
        return m_window->findChild<T *>(name);
    }
    QStringList cellTexts() const;

    TestEnv m_env;
    // A member rather than a local, because UiBridge keeps its address from init() until
    // cleanupTestCase() clears it.
    RecordingPresenter m_presenter;
    // The service and the pane are constructed with this window, so cleanup() deletes only the
    // window and the other two pointers are set again by the next init().
    QWidget *m_window = nullptr;
    CashReportService *m_service = nullptr;
    CashInOut *m_pane = nullptr;
};

// Qt Test runs this before each test function and again before each data row. Process-wide state
// is reset first, so that the new service and pane start from known values.
void tst_CashEditorPane::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    // The bill field shows only for migrated accounts, so this is the default and one test
    // switches it off for itself.
    Session::isMigrated = true;
    ParentClass::selectedItems.clear();
    // Listeners sit in the bus and not in the window. Starting from none is what lets a test
    // expect a count of exactly 1 after one click.
    EventBus::removeAll(QStringLiteral("addItems"));
    // Freezes the clock at 14:07 on 1 March 2024, the same day open() passes to the service. The
    // time picker test expects to see this time first.
    AppClock::fixed = [] { return QDateTime(QDate(2024, 3, 1), QTime(14, 7, 0)); };
    // The presenter is shared by all tests, and they compare the whole message list, so messages
    // left from an earlier test would fail a later one.
    m_presenter.messages.clear();
    UiBridge::setPresenter(&m_presenter);

    m_window = new QWidget;
    m_window->resize(520, 900);
    m_service = new CashReportService(m_window);
    m_pane = new CashInOut(m_window);
    m_pane->setGeometry(0, 0, 520, 900);
    m_pane->setService(m_service);
    m_window->show();
    // isVisible() is true only when every ancestor is shown as well, so the checks in the tests
    // need a window that is really up.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_CashEditorPane::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// Clears the presenter pointer before this object, which holds the presenter, is destroyed.
void tst_CashEditorPane::cleanupTestCase()
{
    SQLHelper::closeForTesting();
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
}

// Puts the editor in its starting state for a new entry on the given side. The fields and the
// party lists are written straight into the service, and the closing notify makes the pane show
// them. A test may call it again in the same window to reopen the editor.
void tst_CashEditorPane::open(const QString &colour)
{
    m_service->editorColour = colour;
    m_service->showEditor = true;
    m_service->setData(QString(), QString(), colour, QStringLiteral("new"), QStringLiteral("2024-03-01"),
                       m_pane);
    // Two names contain "store" in different case and one does not, so a search can be seen to
    // keep two of three. "Ali" must stay at row 2 for the test that clicks that row.
    m_service->allParties = {contact("1", "Corner Store", "923001234567"), contact("2", "Storehouse", ""),
                             contact("3", "Ali", "923211112222")};
    m_service->shownParties = m_service->allParties;
    m_service->notifyListeners();
}

// Collects the item cells as one flat list, four texts to a line: name, quantity, rate, amount.
// findChildren ignores visibility, so a hidden cell would be listed too.
QStringList tst_CashEditorPane::cellTexts() const
{
    QStringList texts;
    for (QLabel *label : m_window->findChildren<QLabel *>(QStringLiteral("itemCell")))
        texts.append(label->text());
    return texts;
}

void tst_CashEditorPane::colourGivesTitleAndSide_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("green");
    QTest::newRow("green") << "green" << "Cash In" << true;
    QTest::newRow("red") << "red" << "Cash Out" << false;
    // Only "green" means Cash In. An empty or unknown colour is expected to fall to the Cash Out
    // side.
    QTest::newRow("empty") << "" << "Cash Out" << false;
    QTest::newRow("other") << "blue" << "Cash Out" << false;
}

void tst_CashEditorPane::colourGivesTitleAndSide()
{
    QFETCH(QString, colour);
    open(colour);
    QTEST(find<QLabel>(QStringLiteral("cashInOutTitle"))->text(), "title");
    QTEST(find<SideFill>(QStringLiteral("cashInOutHeader"))->isGreen(), "green");
    QTEST(find<SideFill>(QStringLiteral("cashSave"))->isGreen(), "green");
    QCOMPARE(find<QLabel>(QStringLiteral("cashPartyLabel"))->text(), QStringLiteral("Select Party"));
    // Opening the editor puts the cursor in the amount field, so the user can type at once.
    QVERIFY(find<QLineEdit>(QStringLiteral("amountField"))->hasFocus());
}

void tst_CashEditorPane::amountFieldDrivesTheCalculator()
{
    open(QStringLiteral("green"));
    auto *amount = find<QLineEdit>(QStringLiteral("amountField"));
    // Letters and the Urdu five are dropped as typed; the point passes.
    typeText(amount, QStringLiteral("12a.5۵0"));
    QCOMPARE(amount->text(), QStringLiteral("12.50"));
    QCOMPARE(m_service->resultController, QStringLiteral("12.50"));

    amount->clear();
    // Multiplication goes before addition: 2+3*4 is 2+12 = 14, where plain left to right would
    // give 20.
    QTest::keyClicks(amount, QStringLiteral("2+3*4"));
    QTest::keyClick(amount, Qt::Key_Return);
    QCOMPARE(amount->text(), QStringLiteral("14"));
    // The cursor lands after the result, and "14" has two characters.
    QCOMPARE(amount->cursorPosition(), 2);
    QCOMPARE(m_service->resultController, QStringLiteral("14"));

    // The history row and the backspace icon.
    m_service->historyController = QStringLiteral("1500");
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("amountBackspace")), Qt::LeftButton);
    QCOMPARE(amount->text(), QStringLiteral("150"));
    QVERIFY(find<QWidget>(QStringLiteral("calcRow"))->isVisible());
    QCOMPARE(find<QLabel>(QStringLiteral("calcExpression"))->text(), QStringLiteral("150"));
    QCOMPARE(find<QLabel>(QStringLiteral("calcResult"))->text(), QStringLiteral("= 150"));
}

// Checks both sides of the size limit: 100000000 is refused, and one backspace makes it 10000000,
// which is accepted again.
void tst_CashEditorPane::invalidAmountRefusesSave()
{
    open(QStringLiteral("red"));
    auto *amount = find<QLineEdit>(QStringLiteral("amountField"));
    QTest::keyClicks(amount, QStringLiteral("100000000"));
    QVERIFY(find<QLabel>(QStringLiteral("invalidAmount"))->isVisible());
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashSave")), Qt::LeftButton);
    // Comparing the whole list also proves that the click gave just one message.
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Invalid Amount")});
    QVERIFY(!m_service->saving);

    QTest::keyClick(amount, Qt::Key_Backspace);
    QVERIFY(!find<QLabel>(QStringLiteral("invalidAmount"))->isVisible());
}

void tst_CashEditorPane::itemLines_data()
{
    QTest::addColumn<QList<ItemModel>>("lines");
    QTest::addColumn<QStringList>("cells");
    // The text "null" counts as missing: as a name it becomes "item", as a rate it leaves the cell
    // blank, and so does a quantity of 0. The amount is grouped by thousands, 1234.5 to "1,234.5".
    QTest::newRow("blank cells and the item name")
        << QList<ItemModel>{line(QStringLiteral("null"), 0.0, QStringLiteral("null"), 1234.5)}
        << QStringList{"item", "", "", "1,234.5"};
    QTest::newRow("quantity, rate and amount")
        << QList<ItemModel>{line(QStringLiteral("Rice"), 2.5, 120.0, 300)}
        << QStringList{"Rice", "2.5", "120", "300"};
    // A removed line stays in the list but gets no cells, so the expected list is empty.
    QTest::newRow("only removed lines") << QList<ItemModel>{line(QStringLiteral("Oil"), 1.0, 10.0, 10, true)}
                                        << QStringList{};
}

void tst_CashEditorPane::itemLines()
{
    QFETCH(QList<ItemModel>, lines);
    open(QStringLiteral("green"));
    ParentClass::selectedItems = lines;
    m_service->notifyListeners();
    // The four column headings are there in every row of the data, also when no line is left to
    // show.
    QCOMPARE(m_window->findChildren<QLabel *>(QStringLiteral("itemHeading")).size(), 4);
    QTEST(cellTexts(), "cells");
}

void tst_CashEditorPane::billFieldOnlyForMigratedAccounts()
{
    open(QStringLiteral("green"));
    auto *bill = find<QPlainTextEdit>(QStringLiteral("cashBillField"));
    QVERIFY(bill->isVisible());
    // The bill field filters differently from the amount field: "#" is dropped, while the letter,
    // the space and the Urdu seven are kept.
    typeText(bill, QStringLiteral("A#۷ 1"));
    QCOMPARE(bill->toPlainText(), QStringLiteral("A۷ 1"));
    QCOMPARE(m_service->billNoController, QStringLiteral("A۷ 1"));

    Session::isMigrated = false;
    open(QStringLiteral("green"));
    QVERIFY(!find<QWidget>(QStringLiteral("cashBillBox"))->isVisible());
    // The first half left "A۷ 1" here, so the empty value shows that reopening clears the old bill
    // number.
    QCOMPARE(m_service->billNoController, QString());
}

void tst_CashEditorPane::partyPickedInTheDialog()
{
    open(QStringLiteral("green"));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashPartyLine")), Qt::LeftButton);
    // The click returns while the dialog is still open, so the test can go on working with it
    // here.
    auto *dialog = find<CashPartyDialog>(QStringLiteral("cashPartyDialog"));
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(!find<QWidget>(QStringLiteral("pickerSearchClear"))->isVisible());

    // The search ignores case and matches anywhere in the name: "STORE" finds both "Corner Store"
    // and "Storehouse".
    QTest::keyClicks(dialog->searchField(), QStringLiteral("STORE"));
    QCOMPARE(dialog->listView()->model()->rowCount(), 2);
    QVERIFY(find<QWidget>(QStringLiteral("pickerSearchClear"))->isVisible());
    // This is added to the text already there, giving "STOREzzz", which matches nobody and brings
    // up the empty notice.
    QTest::keyClicks(dialog->searchField(), QStringLiteral("zzz"));
    QVERIFY(find<QWidget>(QStringLiteral("pickerEmpty"))->isVisible());
    QVERIFY(find<QWidget>(QStringLiteral("pickerAddNew"))->isVisible());
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("pickerSearchClear")), Qt::LeftButton);
    QCOMPARE(dialog->searchField()->text(), QString());
    QCOMPARE(dialog->listView()->model()->rowCount(), 3);

    // A QPointer turns null when its object is destroyed. The dialog may go away only on a later
    // turn of the event loop, so the test waits on this pointer and does not touch the raw one
    // again.
    const QPointer<CashPartyDialog> watched(dialog);
    QListView *list = dialog->listView();
    const QRect row = list->visualRect(list->model()->index(2, 0));
    // visualRect() is in viewport coordinates, so the click has to go to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_VERIFY(!watched);
    QCOMPARE(m_service->selectedPartyId, QStringLiteral("3"));
    QVERIFY(!m_service->newParty);
    QCOMPARE(find<QLabel>(QStringLiteral("cashPartyLabel"))->text(), QStringLiteral("Ali"));
}

void tst_CashEditorPane::newPartyTypedInTheDialog()
{
    open(QStringLiteral("red"));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashPartyLine")), Qt::LeftButton);
    auto *dialog = find<CashPartyDialog>(QStringLiteral("cashPartyDialog"));
    // Switches the same dialog from picking to adding: the list gives way to the mobile field, and
    // the search field now takes the new party's name.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("pickerAddNew")), Qt::LeftButton);
    QVERIFY(dialog->mobileField()->isVisible());
    QVERIFY(!dialog->listView()->isVisible());

    // Without a name the dialog stays.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("pickerContinue")), Qt::LeftButton);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Name required!")});
    QVERIFY(dialog->isVisible());

    const QPointer<CashPartyDialog> watched(dialog);
    // The spaces around the name are trimmed, so the label reads "Rashid".
    QTest::keyClicks(dialog->searchField(), QStringLiteral(" Rashid "));
    QTest::keyClicks(dialog->mobileField(), QStringLiteral("03001234567"));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("pickerContinue")), Qt::LeftButton);
    QTRY_VERIFY(!watched);
    QVERIFY(m_service->newParty);
    // The leading 0 is replaced by the country code: 03001234567 becomes +92-3001234567.
    QCOMPARE(m_service->selectedPartyPhone, QStringLiteral("+92-3001234567"));
    QCOMPARE(find<QLabel>(QStringLiteral("cashPartyLabel"))->text(), QStringLiteral("Rashid"));
}

void tst_CashEditorPane::addItemOpensThePickerAndListens()
{
    open(QStringLiteral("red"));
    QStringList opened;
    // Stands in for the real picker and records its arguments. It holds a reference to a local,
    // which works because cleanup() deletes the pane before another test could click.
    m_pane->openItemPicker = [&opened](QString mode, QString target, QString second, QString direction) {
        opened = {mode, target, second, direction};
    };
    // Changed after open() set up a new entry, so "edit" in the recorded arguments shows that the
    // mode is read at the moment of the click. The last argument, "out", follows from the red
    // side.
    m_service->editorMode = QStringLiteral("edit");
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashAddItem")), Qt::LeftButton);
    QCOMPARE(opened, (QStringList{"edit", "cash", "new", "out"}));
    QCOMPARE(EventBus::listenerCount(QStringLiteral("addItems")), 1);

    // The lines and their total (2 x 10 = 20) must be in place before the event is published,
    // since the event carries only "true" and the pane takes the values from here.
    ParentClass::selectedItems = {line(QStringLiteral("Rice"), 2.0, 10.0, 20)};
    Session::pickedItemsTotal = 20;
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("true"));
    // Retries while the event loop runs, as the pane may handle the event on a later turn.
    QTRY_COMPARE(find<QLineEdit>(QStringLiteral("amountField"))->text(), QStringLiteral("20"));
    QCOMPARE(cellTexts(), (QStringList{"Rice", "2", "10", "20"}));
}

void tst_CashEditorPane::timePickedKeepsTheDay()
{
    open(QStringLiteral("green"));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashTimeBox")), Qt::LeftButton);
    auto *time = find<QTimeEdit>(QStringLiteral("timeEdit"));
    QVERIFY(time);
    QCOMPARE(time->time(), QTime(14, 7));
    // Only the time part may change: the entry keeps 2024-03-01 and gets 07:03 with the seconds at
    // 00.
    time->setTime(QTime(7, 3));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QCOMPARE(m_service->entryDateTime, QStringLiteral("2024-03-01 07:03:00"));
    QCOMPARE(m_service->entryTime, QTime(7, 3));
    // The expected text is built with the same locale call and not written out, because the short
    // time format depends on the locale data of the Qt in use.
    QCOMPARE(find<QLabel>(QStringLiteral("cashTimeText"))->text(),
             QLocale(QLocale::English).toString(QTime(7, 3), QLocale::ShortFormat));

    // A cancelled picker changes nothing.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashTimeBox")), Qt::LeftButton);
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("dialogCancel")), Qt::LeftButton);
    QCOMPARE(m_service->entryDateTime, QStringLiteral("2024-03-01 07:03:00"));
}

void tst_CashEditorPane::photosAndSavedMark()
{
    open(QStringLiteral("green"));
    auto *camera = find<QWidget>(QStringLiteral("photoCamera"));
    auto *word = find<QLabel>(QStringLiteral("photoWord"));
    QVERIFY(camera->isVisible());
    QVERIFY(word->isVisible());
    QCOMPARE(word->text(), QStringLiteral("Photos"));

    const QString file = m_env.path() + QStringLiteral("/1700000000000.jpg");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // A real image file is written, so slot 1 has something on disk to show.
    QVERIFY(picture.save(file));
    ImageModel photo;
    photo.localPath = file;
    m_service->editorImages = {photo};
    m_service->photoFile1 = file;
    // Slot 2 gets only the server mark and no local file, which is why it offers a download where
    // slot 1 offers a remove button.
    m_service->serverPhoto2 = true;
    m_service->notifyListeners();
    QVERIFY(camera->isVisible());
    QVERIFY(!word->isVisible());
    auto *slot1 = find<QWidget>(QStringLiteral("photoSlot1"));
    auto *slot2 = find<QWidget>(QStringLiteral("photoSlot2"));
    QVERIFY(slot1->isVisible());
    QVERIFY(slot1->findChild<QWidget *>(QStringLiteral("remove"))->isVisible());
    QVERIFY(slot2->isVisible());
    QVERIFY(slot2->findChild<QWidget *>(QStringLiteral("download"))->isVisible());
    QVERIFY(!find<QWidget>(QStringLiteral("photoSlot3"))->isVisible());

    // Remove asks first; download marks its slot as fetching.
    int asked = 0;
    // Answers every question with no and counts them, so the photo must still be there afterwards.
    // The handler is process-wide and refers to a local, so it has to be reset before this test
    // returns.
    ServiceDialogs::setConfirm([&asked](QObject *, const QString &, const QString &, const QString &,
                                        std::function<void(bool)> answer) {
        ++asked;
        answer(false);
    });
    bool fetching = false;
    // The loading flag may be on for only a moment, so it is sampled at each change signal and
    // kept once seen. Checking it after the click could miss it.
    auto watch = connect(m_service, &CashReportService::changed, this,
                         [&] { fetching = fetching || m_service->photoLoading2; });
    QTest::mouseClick(slot1->findChild<QAbstractButton *>(QStringLiteral("remove")), Qt::LeftButton);
    QTest::mouseClick(slot2->findChild<QAbstractButton *>(QStringLiteral("download")), Qt::LeftButton);
    disconnect(watch);
    ServiceDialogs::setConfirm({});
    QCOMPARE(asked, 1);
    QCOMPARE(m_service->editorImages.first().localPath, file);
    QVERIFY(fetching);

    // With three images all slots are taken, so the camera button goes away.
    m_service->editorImages = {photo, photo, photo};
    m_service->notifyListeners();
    QVERIFY(!camera->isVisible());

    m_service->showSavedMark = true;
    m_service->notifyListeners();
    auto *mark = find<QWidget>(QStringLiteral("cashSavedMark"));
    QVERIFY(mark->isVisible());
    // The saved mark covers the whole pane, not just a part of it.
    QCOMPARE(mark->geometry(), m_pane->rect());
}

// Opened on the red side on purpose: green after closing then shows that the colour was reset and
// not merely left alone. The details view is closed along with the editor.
void tst_CashEditorPane::closeHidesTheEditor()
{
    open(QStringLiteral("red"));
    m_service->showDetails = true;
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashInOutClose")), Qt::LeftButton);
    QVERIFY(!m_service->showEditor);
    QVERIFY(!m_service->showDetails);
    QCOMPARE(m_service->editorColour, QStringLiteral("green"));
}

void tst_CashEditorPane::looks_data()
{
    // The rows must provide a column named "direction", which looks() fetches.
    addLayoutDirections();
}

// The amount box reads left to right in both directions; a picture of each
// when CASHEDITOR_SHOTS names a folder.
void tst_CashEditorPane::looks()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set on the window before the editor opens. Child widgets inherit the direction unless they
    // set their own, as the amount box does.
    m_window->setLayoutDirection(direction);
    open(QStringLiteral("red"));
    m_service->amountController = QStringLiteral("1500");
    m_service->historyController = QStringLiteral("1500");
    m_service->resultController = QStringLiteral("1500");
    m_service->showHistory = true;
    m_service->detailsController = QStringLiteral("Rice and oil for the shop");
    m_service->billNoController = QStringLiteral("12");
    m_service->partyLabel = QStringLiteral("Corner Store");
    // The lines add up to the amount shown above: 5 x 200 = 1000 and 2 x 250 = 500 make 1500.
    ParentClass::selectedItems = {line(QStringLiteral("Rice"), 5.0, 200.0, 1000),
                                  line(QStringLiteral("Oil"), 2.0, 250.0, 500)};
    m_service->notifyListeners();
    QCOMPARE(find<QWidget>(QStringLiteral("amountBox"))->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(m_pane->layoutDirection(), direction);
    const auto *prefix = find<QWidget>(QStringLiteral("amountPrefix"));
    const auto *amount = find<QWidget>(QStringLiteral("amountField"));
    // The currency prefix stays to the left of the number, in a right-to-left window too.
    QVERIFY(prefix->geometry().left() < amount->geometry().left());

    const QString folder = qEnvironmentVariable("CASHEDITOR_SHOTS");
    // An unset variable reads as empty, so a normal run writes no pictures. With a folder set,
    // each direction gives two: the editor alone and the editor with the party dialog open.
    if (!folder.isEmpty()) {
        QCoreApplication::processEvents(); // rows added to a shown layout show a turn later
        const QString name = direction == Qt::LeftToRight ? QStringLiteral("editor-ltr")
                                                          : QStringLiteral("editor-rtl");
        m_window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        QTest::mouseClick(find<QAbstractButton>(QStringLiteral("cashPartyLine")), Qt::LeftButton);
        QCoreApplication::processEvents();
        m_window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("-party.png"));
    }
}

// Supplies main() with an application object and runs the class. The moc include after it is
// needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_CashEditorPane)
#include "tst_casheditorpane.moc"
