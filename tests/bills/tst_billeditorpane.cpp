// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <billinoutservice.h>
#include <billpartydialog.h>
#include <invoiceinout.h>

#include <appclock.h>
#include <eventbus.h>
#include <layoutdirections.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QtTest>

namespace {

// The rate is a QVariant so that a row can hold the text null as well as a number, as one of the
// itemLines cases does.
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

// Builds a party list entry without the database. The path ends in the id, so contact 3 gets
// biz/Clients/3.
ContactsModels contact(const QString &id, const QString &name)
{
    ContactsModels entry;
    entry.id = id;
    entry.name = name;
    entry.initials = name.left(1);
    entry.fbId = QStringLiteral("biz/Clients/") + id;
    entry.balanceText = QStringLiteral("Rs 0");
    entry.balanceColour = 0xFF9494B8;
    return entry;
}

// Types each character as a key press with its text, beyond Latin-1 too.
void typeText(QWidget *field, const QString &text)
{
    // One event pair for each QChar, which suits the letters used here as each fits in a single
    // UTF-16 unit.
    for (const QChar c : text) {
        // The key code is 0 and only the text is set, so a field has to filter by the text it
        // receives. sendEvent delivers at once, which is why the event may live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

} // namespace

// Puts a real InvoiceInOut pane in a shown window and works it from both ends: clicks and keys go
// in through the widgets and are checked in the service, or service fields are set and
// notifyListeners makes the pane show them. Widgets are found by object name, so renaming one in
// the pane breaks the lookups here.
class tst_BillEditorPane : public QObject
{
    Q_OBJECT

private slots:
    // English texts are compared literally, so the language is loaded before the first pane is
    // built.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    void cleanupTestCase();

    void itemLines_data();
    void itemLines();
    void photoBox();
    void filters_data();
    void filters();
    void enterAndInvalidAmount();
    void timePickedTakesTheClocksSecond();
    void datePickerRangeAndLocale();
    void partyBoxAndClearMark();
    void closePublishesCancel();
    void addItemOpensThePicker();
    void looks_data();
    void looks();

private:
    template<typename T>
    T *find(const QString &name) const
    {
        // Searches all levels below the window and gives null when no widget has both this name
        // and this type.
        return m_window->findChild<T *>(name);
    }
    QStringList cellTexts() const;

    TestEnv m_env;
    // Declared as a member because UiBridge keeps a pointer to it across tests; cleanupTestCase
    // takes that pointer back before the object goes.
    RecordingPresenter m_presenter;
    // Owns the pane as its child. m_pane and m_service are valid only until cleanup deletes the
    // window, and init sets them anew.
    QWidget *m_window = nullptr;
    InvoiceInOut *m_pane = nullptr;
    BillInOutService *m_service = nullptr;
};

void tst_BillEditorPane::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Set after the reset, which would otherwise undo it.
    Session::currencyPrefix = QStringLiteral("Rs ");
    ParentClass::selectedItemsINOUt.clear();
    // The topics are emptied before the pane is built, so nothing the new pane subscribes is lost.
    EventBus::removeAll(QStringLiteral("editBill"));
    EventBus::removeAll(QStringLiteral("cancelInout"));
    // The odd second, 9, is what the time picker test looks for in its result.
    AppClock::fixed = [] { return QDateTime(QDate(2025, 3, 3), QTime(10, 20, 9)); };
    // Tests compare the whole message list, so an entry from an earlier test would make them fail.
    m_presenter.messages.clear();
    UiBridge::setPresenter(&m_presenter);

    m_window = new QWidget;
    m_window->resize(520, 1000);
    m_pane = new InvoiceInOut(m_window);
    // The window has no layout, so the pane is given its size by hand; photoBox later compares the
    // saved mark with this rectangle.
    m_pane->setGeometry(0, 0, 520, 1000);
    m_service = m_pane->service();
    m_window->show();
    // Visibility, geometry and focus are only meaningful once the window is on screen, so each
    // test waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_BillEditorPane::cleanup()
{
    // Takes the pane and any dialog that is still open under the window with it.
    delete m_window;
    m_window = nullptr;
    // Some tests switch to Urdu; without this the next pane would be built with Urdu texts.
    S::load(QStringLiteral("en"));
}

void tst_BillEditorPane::cleanupTestCase()
{
    SQLHelper::closeForTesting();
    AppClock::fixed = nullptr;
    // The bridge must let go of the presenter before the test object, and the presenter inside it,
    // is destroyed.
    UiBridge::setPresenter(nullptr);
}

// Flattens the item table into one list, four texts to a line: name, quantity, rate and amount. A
// missing or extra row therefore shows up as a different length.
QStringList tst_BillEditorPane::cellTexts() const
{
    QStringList texts;
    for (QLabel *label : m_window->findChildren<QLabel *>(QStringLiteral("itemCell")))
        texts.append(label->text());
    return texts;
}

void tst_BillEditorPane::itemLines_data()
{
    QTest::addColumn<QList<ItemModel>>("lines");
    QTest::addColumn<bool>("heading");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("no lines: only Add Item") << QList<ItemModel>{} << false << QStringList{};
    // A name that is empty or reads null becomes item, and a quantity or rate of 0 or null leaves
    // its cell blank. Amounts are grouped and cut to three decimals: 1234.5 gives 1,234.5 and
    // 2.12345 gives 2.123.
    QTest::newRow("blank cells and the item name")
        << QList<ItemModel>{line(QStringLiteral("null"), 0.0, QStringLiteral("null"), 1234.5),
                            line(QString(), 1.0, 0.0, 2.12345)}
        << true << QStringList{"item", "", "", "1,234.5", "item", "1", "", "2.123"};
    // Oil carries the removed flag: it stays in the list but gets no cells, so two rows of four
    // remain.
    QTest::newRow("removed lines leave no row")
        << QList<ItemModel>{line(QStringLiteral("Rice"), 2.0, 10.0, 20), line(QStringLiteral("Oil"), 1.0, 5.0, 5, true),
                            line(QStringLiteral("Salt"), 3.0, 1.0, 3)}
        << true << QStringList{"Rice", "2", "10", "20", "Salt", "3", "1", "3"};
    // The heading depends on the list having entries, not on visible rows, so it stays here while
    // the cells are gone.
    QTest::newRow("every line removed: the heading alone")
        << QList<ItemModel>{line(QStringLiteral("Oil"), 1.0, 5.0, 5, true)} << true << QStringList{};
}

void tst_BillEditorPane::itemLines()
{
    QFETCH(QList<ItemModel>, lines);
    QFETCH(bool, heading);
    // The pane reads the static list when it is notified, so the list has to be set before
    // notifyListeners.
    ParentClass::selectedItemsINOUt = lines;
    m_service->notifyListeners();
    // Checked for every row of the table, because adding must be possible with and without lines.
    QVERIFY(find<QWidget>(QStringLiteral("invoiceAddItem"))->isVisible());
    QCOMPARE(find<QWidget>(QStringLiteral("itemLines"))->isVisible(), heading);
    // QTEST fetches the expected value from the named column itself, so cells needs no QFETCH.
    QTEST(cellTexts(), "cells");
}

void tst_BillEditorPane::photoBox()
{
    // Kept for the whole test: the notifications below change what the same widgets show and do
    // not replace them.
    auto *camera = find<QWidget>(QStringLiteral("photoCamera"));
    auto *word = find<QLabel>(QStringLiteral("photoWord"));
    QVERIFY(camera->isVisible());
    QVERIFY(word->isVisible());
    QCOMPARE(word->text(), QStringLiteral("Photo"));
    QVERIFY(!find<QWidget>(QStringLiteral("photoSlot1"))->isVisible());

    const QString file = m_env.path() + QStringLiteral("/1700000000000.jpg");
    // A real picture is written, so the slot has something it can load.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QVERIFY(picture.save(file));
    ImageModel photo;
    photo.localPath = file;

    // Three photos: no camera, no word, three slots; the missing files show
    // their download marks, slot 1 a spinner while a download runs.
    m_service->images = {photo, photo, photo};
    // Only slot 2 gets a file, so it alone offers to remove its photo; slots 1 and 3 count as not
    // yet fetched.
    m_service->file2 = file;
    // One flag for the whole service. Slot 1 turns its download mark into a spinner, while slot 3
    // keeps the mark.
    m_service->downloading = true;
    m_service->notifyListeners();
    QVERIFY(!camera->isVisible());
    QVERIFY(!word->isVisible());
    const auto slot = [this](int n) { return find<QWidget>(QStringLiteral("photoSlot%1").arg(n)); };
    for (int n = 1; n <= 3; ++n)
        QVERIFY(slot(n)->isVisible());
    QVERIFY(slot(1)->findChild<QWidget *>(QStringLiteral("spinner"))->isVisible());
    QVERIFY(!slot(1)->findChild<QWidget *>(QStringLiteral("download"))->isVisible());
    QVERIFY(slot(2)->findChild<QWidget *>(QStringLiteral("remove"))->isVisible());
    QVERIFY(slot(3)->findChild<QWidget *>(QStringLiteral("download"))->isVisible());
    QVERIFY(!slot(3)->findChild<QWidget *>(QStringLiteral("spinner"))->isVisible());

    m_service->isSaved = true;
    m_service->notifyListeners();
    auto *mark = find<QWidget>(QStringLiteral("invoiceSavedMark"));
    QVERIFY(mark->isVisible());
    // The mark lies over the whole pane. Its geometry is in the pane's coordinates, so it must
    // equal the pane's own rectangle.
    QCOMPARE(mark->geometry(), m_pane->rect());
}

void tst_BillEditorPane::filters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Plus, minus and the decimal point pass, as the field holds an expression and not just a
    // number.
    QTest::newRow("amount: an expression") << "amountField" << "12.5+3-1" << "12.5+3-1";
    QTest::newRow("amount: letters and blanks") << "amountField" << "1a 2B_3" << "123";
    QTest::newRow("amount: no times or divide sign") << "amountField" << "6×2÷3" << "623";
    // In ASCII the signs from the comma to the at sign lie side by side with the digits among
    // them, and all of them pass. The plus sign lies just before that range and is allowed as
    // well, as the first row shows.
    QTest::newRow("amount: the range comma to at") << "amountField" << ",-./:;<=>?@" << ",-./:;<=>?@";
    // The underscore is part of the _bill_ mark that divides stored details from the bill text, so
    // it is kept out of both fields; a blank is allowed.
    QTest::newRow("details: no underscore") << "invoiceDetailsField" << "Rice_bags 2" << "Ricebags 2";
    // Letters and a digit from outside Latin-1 must come through unchanged.
    QTest::newRow("details: Urdu letters") << "invoiceDetailsField" << "چاول ۲" << "چاول ۲";
    QTest::newRow("bill: no underscore") << "invoiceBillField" << "A_12" << "A12";
}

void tst_BillEditorPane::filters()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QWidget *widget = find<QWidget>(field);
    QVERIFY(widget);
    typeText(widget, typed);
    // The amount is a single-line field and the other two are plain text edits. The cast in the
    // other branch holds only as long as the data rows name just these three fields.
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        QTEST(line->text(), "kept");
        // The service must receive the filtered text too, not the raw keys.
        QTEST(m_service->amountController, "kept");
    } else {
        QTEST(static_cast<QPlainTextEdit *>(widget)->toPlainText(), "kept");
        QTEST(field == QLatin1String("invoiceBillField") ? m_service->billController
                                                         : m_service->detailsController,
              "kept");
    }
}

void tst_BillEditorPane::enterAndInvalidAmount()
{
    auto *amount = find<QLineEdit>(QStringLiteral("amountField"));
    // The amount takes the focus when the pane opens, without a click.
    QVERIFY(amount->hasFocus());
    QTest::keyClicks(amount, QStringLiteral("12+3*2"));
    QTest::keyClick(amount, Qt::Key_Return);
    // Multiplication goes first: 12+3*2 is 12+6, so 18; working from left to right would give 30.
    QCOMPARE(amount->text(), QStringLiteral("18"));
    // The cursor stands behind the two digits of the result, so typing goes on from there.
    QCOMPARE(amount->cursorPosition(), 2);
    QCOMPARE(m_service->resultController, QStringLiteral("18"));

    amount->clear();
    // Nine digits are too many, and the mark appears while typing, before any attempt to save.
    QTest::keyClicks(amount, QStringLiteral("123456789"));
    QVERIFY(find<QLabel>(QStringLiteral("invalidAmount"))->isVisible());
    // Saving stops at the invalid amount: one message is shown and neither isSaving nor isSaved is
    // set.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceSave")), Qt::LeftButton);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Invalid Amount")});
    QVERIFY(!m_service->isSaving);
    QVERIFY(!m_service->isSaved);

    // An operator lifts the mark while typing.
    QTest::keyClicks(amount, QStringLiteral("+1"));
    QVERIFY(!find<QLabel>(QStringLiteral("invalidAmount"))->isVisible());

    // The history line and the backspace icon.
    m_service->historyController = QStringLiteral("150");
    // The icon shortens the history text and copies it to the field: 150 becomes 15, although the
    // field itself held 123456789+1.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("amountBackspace")), Qt::LeftButton);
    QCOMPARE(amount->text(), QStringLiteral("15"));
    QVERIFY(find<QWidget>(QStringLiteral("calcRow"))->isVisible());
    QCOMPARE(find<QLabel>(QStringLiteral("calcExpression"))->text(), QStringLiteral("15"));
}

void tst_BillEditorPane::timePickedTakesTheClocksSecond()
{
    // Midnight is chosen so that a picker opened on the stored time would show 00:00 and be told
    // apart from the clock's 10:20:09.
    m_service->pickedDate = QDateTime(QDate(2025, 3, 3), QTime(0, 0));
    // The click returns while the dialog is still open, so the test can go on to find and use its
    // widgets.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceTime")), Qt::LeftButton);
    auto *time = find<QTimeEdit>(QStringLiteral("timeEdit"));
    QVERIFY(time);
    QCOMPARE(time->time(), QTime(10, 20, 9)); // now, not the time shown
    // The time set has no seconds. The result ends in 09 because the second is taken from the
    // fixed clock, and the day comes from pickedDate.
    time->setTime(QTime(7, 5));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QCOMPARE(m_service->time, QStringLiteral("07:05:09"));
    QCOMPARE(m_service->entryDate, QStringLiteral("2025-03-03 07:05:09"));
    QCOMPARE(m_service->dateLabel, QStringLiteral("03 Mar, 2025"));
    QCOMPARE(m_service->date, QStringLiteral("2025-03-03"));
    QCOMPARE(find<QLabel>(QStringLiteral("invoiceDateText"))->text(), QStringLiteral("03 Mar, 2025"));
    // The label uses the short English form of the time without seconds, while the stored time
    // keeps them.
    QCOMPARE(find<QLabel>(QStringLiteral("invoiceTimeText"))->text(),
             QLocale(QLocale::English).toString(QTime(7, 5), QLocale::ShortFormat));

    // A cancelled picker changes nothing.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceTime")), Qt::LeftButton);
    // Cancelled straight away, so the entry must still hold 07:05:09 from the first round.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("dialogCancel")), Qt::LeftButton);
    QCOMPARE(m_service->entryDate, QStringLiteral("2025-03-03 07:05:09"));
}

void tst_BillEditorPane::datePickerRangeAndLocale()
{
    S::load(QStringLiteral("ur"));
    // A default QLocale copies the application's current default, which is compared again at the
    // end.
    const QLocale before;
    m_service->pickedDate = QDateTime(QDate(2025, 3, 3), QTime(0, 0));
    // Choosing a date has to keep this time: it returns unchanged in the entryDate checked below.
    m_service->time = QStringLiteral("07:05:09");

    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceDate")), Qt::LeftButton);
    auto *calendar = find<QCalendarWidget>(QStringLiteral("dateCalendar"));
    QVERIFY(calendar);
    QCOMPARE(calendar->minimumDate(), QDate(2017, 1, 1));
    QCOMPARE(calendar->maximumDate(), QDate(2100, 1, 1));
    QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 3));
    calendar->setSelectedDate(QDate(2016, 5, 5)); // clamped to the range
    QCOMPARE(calendar->selectedDate(), QDate(2017, 1, 1));
    // The clamped date 2017-01-01 is still selected in the calendar at this point, but cancelling
    // must not pass it on.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("dialogCancel")), Qt::LeftButton);
    QCOMPARE(m_service->pickedDate.date(), QDate(2025, 3, 3));

    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceDate")), Qt::LeftButton);
    // Looked up again, because the second click opens the picker anew and the pointer from the
    // cancelled round must not be used.
    calendar = find<QCalendarWidget>(QStringLiteral("dateCalendar"));
    calendar->setSelectedDate(QDate(2024, 12, 9));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("dialogOk")), Qt::LeftButton);
    // The choice may reach the service only after further events, so the check is repeated until
    // it holds or times out.
    QTRY_COMPARE(m_service->entryDate, QStringLiteral("2024-12-09 07:05:09"));
    QCOMPARE(m_service->day, QStringLiteral("09"));
    QCOMPARE(m_service->month, QStringLiteral("12"));
    // The month name is English although Urdu is loaded; day and month above keep their leading
    // zero.
    QCOMPARE(m_service->dateLabel, QStringLiteral("09 Dec, 2024"));
    // The picker leaves the application's locale alone.
    QCOMPARE(QLocale(), before);
}

void tst_BillEditorPane::partyBoxAndClearMark()
{
    // Given to the service directly, so the dialog has parties to list without a database row.
    m_service->allParties = {contact("1", "Corner Store"), contact("3", "Ali")};
    m_service->shownParties = m_service->allParties;
    QVERIFY(!find<QWidget>(QStringLiteral("invoicePartyBox"))->isVisible());

    // Choosing credit without a party opens the party dialog first; the box in the pane appears
    // once a party has been picked.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceCredit")), Qt::LeftButton);
    auto *dialog = find<BillPartyDialog>(QStringLiteral("billPartyDialog"));
    QVERIFY(dialog && dialog->isVisible());
    // Becomes null by itself when the dialog is destroyed, which lets the test wait for that
    // without touching a dead pointer.
    const QPointer<BillPartyDialog> watched(dialog);
    QListView *list = dialog->listView();
    // Row 1 is the second entry, Ali, so the label check would notice a fixed choice of the first
    // row.
    const QRect row = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_VERIFY(!watched);
    QVERIFY(find<QWidget>(QStringLiteral("invoicePartyBox"))->isVisible());
    QCOMPARE(find<QLabel>(QStringLiteral("invoicePartyLabel"))->text(), QStringLiteral("Ali"));
    auto *clear = find<QAbstractButton>(QStringLiteral("invoicePartyClear"));
    QVERIFY(clear->isVisible());
    // Clearing the party also switches credit off: both flags are false again and the box is
    // hidden.
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(!find<QWidget>(QStringLiteral("invoicePartyBox"))->isVisible());
    QCOMPARE(m_service->cashCredit, (std::array<bool, 2>{false, false}));

    // A typed customer has no clear mark; an empty label reads "Select Party".
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceCredit")), Qt::LeftButton);
    dialog = find<BillPartyDialog>(QStringLiteral("billPartyDialog"));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("pickerAddNew")), Qt::LeftButton);
    // Continue with an empty name shows the message and keeps the dialog open, so the same dialog
    // can be used for the second try.
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("pickerContinue")), Qt::LeftButton);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Name required!")});
    QVERIFY(dialog->isVisible());
    const QPointer<BillPartyDialog> typed(dialog);
    QTest::keyClicks(dialog->searchField(), QStringLiteral("Rashid"));
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("pickerContinue")), Qt::LeftButton);
    QTRY_VERIFY(!typed);
    // A typed name counts as a new party, unlike one picked from the list.
    QVERIFY(m_service->isNewParty);
    QVERIFY(!find<QWidget>(QStringLiteral("invoicePartyClear"))->isVisible());
    // The fallback text comes from the pane; the service's label really is empty here.
    m_service->partyLabel.clear();
    m_service->notifyListeners();
    QCOMPARE(find<QLabel>(QStringLiteral("invoicePartyLabel"))->text(), QStringLiteral("Select Party"));
}

void tst_BillEditorPane::closePublishesCancel()
{
    QStringList cancelled;
    QObject owner;
    EventBus::subscribe(QStringLiteral("cancelInout"), &owner,
                        [&cancelled](const QString &message) { cancelled.append(message); });
    // A listener that has nothing to do with the pane; closing must remove it as well, since the
    // whole topic is emptied.
    EventBus::subscribe(QStringLiteral("editBill"), &owner, [](const QString &) {});
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceClose")), Qt::LeftButton);
    // Compared as a complete list, so a second cancel message that had arrived by then would fail
    // too.
    QTRY_COMPARE(cancelled, QStringList{QStringLiteral("true")});
    QCOMPARE(EventBus::listenerCount(QStringLiteral("editBill")), 0);
}

void tst_BillEditorPane::addItemOpensThePicker()
{
    QStringList opened;
    // Replaces the static hook that opens the item picker with one that only records its
    // arguments. They are taken by value, so the coroutine owns its copies.
    ParentClass::neverSatisfied = [&opened](QString mode, QString target, QString second,
                                            QString direction) -> QCoro::Task<> {
        opened = {mode, target, second, direction};
        co_return;
    };
    // The mode is handed on from the service, so it must turn up as the first argument.
    m_service->types = QStringLiteral("edit");
    QTest::mouseClick(find<QAbstractButton>(QStringLiteral("invoiceAddItem")), Qt::LeftButton);
    // Taken back before the comparison: a failed check leaves the function at once, and the hook
    // would then still refer to the list that has gone out of scope.
    ParentClass::neverSatisfied = nullptr;
    QCOMPARE(opened, (QStringList{"edit", "invoice", "", "out"}));
}

void tst_BillEditorPane::looks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("en") << "en" << Qt::LeftToRight;
    QTest::newRow("ur") << "ur" << Qt::RightToLeft;
}

// The title is fixed and the amount box reads left to right in both
// directions; a picture of each when BILLEDITOR_SHOTS names a folder.
void tst_BillEditorPane::looks()
{
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    // The language and the direction are set separately, since loading the language is not relied
    // on to turn the window.
    S::load(language);
    // Delivers what the language change has posted before the direction is set, so it cannot
    // interfere later.
    QCoreApplication::sendPostedEvents();
    // Set on the window alone; the pane must inherit it, while the amount box keeps its own
    // direction.
    m_window->setLayoutDirection(direction);
    m_service->amountController = QStringLiteral("1500");
    m_service->historyController = QStringLiteral("1500");
    m_service->resultController = QStringLiteral("1500");
    m_service->showCalc = true;
    m_service->detailsController = QStringLiteral("Rice and oil for the shop");
    m_service->billController = QStringLiteral("12");
    // Credit on, with a party name and path, so that the pictures show the party box too.
    m_service->cashCredit = {false, true};
    m_service->showParty = true;
    m_service->partyLabel = QStringLiteral("Corner Store");
    m_service->partyPath = QStringLiteral("biz/Clients/1");
    m_service->dateLabel = QStringLiteral("03 Mar, 2025");
    ParentClass::selectedItemsINOUt = {line(QStringLiteral("Rice"), 5.0, 200.0, 1000),
                                       line(QStringLiteral("Oil"), 2.0, 250.0, 500)};
    m_service->notifyListeners();

    // The same English title is expected for both rows, also with Urdu loaded.
    QCOMPARE(find<QLabel>(QStringLiteral("invoiceTitle"))->text(), QStringLiteral("Create new bill"));
    QCOMPARE(find<QWidget>(QStringLiteral("amountBox"))->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(m_pane->layoutDirection(), direction);
    const auto *prefix = find<QWidget>(QStringLiteral("amountPrefix"));
    const auto *amount = find<QWidget>(QStringLiteral("amountField"));
    // The currency prefix stays to the left of the number even when the rest of the pane is
    // mirrored.
    QVERIFY(prefix->geometry().left() < amount->geometry().left());
    // The pane row mirrors: Cash stands at the leading side.
    const auto *cash = find<QWidget>(QStringLiteral("invoiceCash"));
    const auto *credit = find<QWidget>(QStringLiteral("invoiceCredit"));
    // Left to right, cash has the smaller x; right to left, credit has. Comparing the result with
    // the direction covers both rows in one check.
    QCOMPARE(cash->geometry().left() < credit->geometry().left(), direction == Qt::LeftToRight);

    const QString folder = qEnvironmentVariable("BILLEDITOR_SHOTS");
    // Without the variable the test ends here with its checks done. The folder has to exist
    // already, since save does not create it.
    if (!folder.isEmpty()) {
        QCoreApplication::processEvents();
        m_window->grab().save(folder + QStringLiteral("/editor-") + language + QStringLiteral(".png"));
        m_service->seletedCash(1, m_pane); // credit on: clears, then again for the dialog
        m_service->seletedCash(1, m_pane);
        QCoreApplication::processEvents();
        m_window->grab().save(folder + QStringLiteral("/editor-") + language + QStringLiteral("-party.png"));
    }
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(tst_BillEditorPane)
#include "tst_billeditorpane.moc"
