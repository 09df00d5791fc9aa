// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockinoutservice.h>
#include <stockpartydialog.h>

#include <commonservice.h>
#include <recordingpresenter.h>
#include <s.h>
#include <uibridge.h>

#include <QAbstractButton>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPropertyAnimation>
#include <QtTest>

namespace {

// Tests the choice of a party for a stock entry, first on StockInOutService alone, then by driving
// StockPartyDialog with mouse and keys. Before each test init() builds a new service with the same
// four parties and counts its open and close requests in m_opened and m_closed. The dialog tests
// go through openDialog(), which installs the dialog on a window and only then asks the service to
// open it. The service holds the search text, the add mode and the chosen party, so tests drive
// the widgets and read the result from the service. Afterwards cleanup() takes the window down
// before the service.
ContactsModels contact(const QString &id, const QString &name, const QString &phone, qint64 type = 0)
{
    ContactsModels entry;
    entry.id = id;
    entry.name = name;
    entry.phone = phone;
    entry.type = type;
    entry.fbId = QStringLiteral("biz/Clients/") + id;
    entry.initials = name.left(1).toUpper();
    entry.balanceText = QStringLiteral("Rs 0");
    return entry;
}

// Keeps the order of the list, so comparing the result with a "shown" column checks the order of
// the parties as well as which ones are there.
QStringList names(const QList<ContactsModels> &parties)
{
    QStringList out;
    for (const ContactsModels &party : parties)
        out.append(party.name);
    return out;
}

} // namespace

// The stock entry form's "Select Party": its operations on the form's
// service, and the dialog driven as a user would.
class tst_StockParty : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts, such as "Name required!" and "No Customer Found", are the English ones,
    // so this language has to be loaded before the first test.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    // UiBridge holds a pointer to m_presenter, a member of this object, so it is taken back before
    // the object is destroyed.
    void cleanupTestCase() { UiBridge::setPresenter(nullptr); }

    void search_data();
    void search();
    void searchDeletedByHandKeepsTheClearButton();
    void openingStartsFromTheWholeListAndPakistan();
    void continueWithATypedParty_data();
    void continueWithATypedParty();
    void listedPartyReplacesATypedOne();

    void dialogWithoutParties();
    void dialogStaysOpenOnTheVeilAndFitsItsCard();
    void dialogTypedPartyAndListedRow();
    void looks_data();
    void looks();

private:
    StockPartyDialog *openDialog();

    RecordingPresenter m_presenter;
    // Declared before m_window, so if the members are destroyed without cleanup() the window still
    // goes first and the service outlives it.
    std::unique_ptr<StockInOutService> m_service;
    std::unique_ptr<QWidget> m_window;
    int m_opened = 0;
    int m_closed = 0;
};

void tst_StockParty::init()
{
    m_presenter.messages.clear();
    UiBridge::setPresenter(&m_presenter);
    // The dial code is static and outlives the service. Without this line the "+44" row of
    // continueWithATypedParty() would carry over into the next test.
    CommonService::dialCodeGlobal = QStringLiteral("+92");
    m_service = std::make_unique<StockInOutService>();
    // The four phones differ on purpose: figures only, none at all, a dial code with a hyphen, and
    // a bank number. The rows of search_data() and the index and id checks further down depend on
    // these values and on this order.
    m_service->partyList = {contact("1", "Ali Raza", "923001234567"), contact("2", "KHALID Stores", ""),
                            contact("3", "Noor Traders", "+92-3211112222", 1),
                            contact("4", "Meezan Bank", "0102-7788", 2)};
    m_service->filteredParties = m_service->partyList;
    m_opened = m_closed = 0;
    // The service is both sender and context object, so each connection ends with the service it
    // counts for, and a new service starts with its own pair.
    connect(m_service.get(), &StockInOutService::partyDialogRequested, m_service.get(),
            [this] { ++m_opened; });
    connect(m_service.get(), &StockInOutService::partyDialogCloseRequested, m_service.get(),
            [this] { ++m_closed; });
}

void tst_StockParty::cleanup()
{
    // The dialog is found as a child of the window and was installed with a pointer to the
    // service, so the window and its children go while the service is still alive.
    m_window.reset();
    m_service.reset();
}

void tst_StockParty::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // KHALID is found too, because "ali" sits inside "khalid" once case is ignored.
    QTest::newRow("part of a name in any case") << "ALI" << QStringList{"Ali Raza", "KHALID Stores"};
    // "3001" is found inside 923001234567, from its third figure on. The other phones do not hold
    // that run.
    QTest::newRow("a run of figures of the listed phones") << "3001" << QStringList{"Ali Raza"};
    QTest::newRow("figures common to two phones") << "92" << QStringList{"Ali Raza", "Noor Traders"};
    QTest::newRow("the phone as listed, hyphen included") << "+92-321" << QStringList{"Noor Traders"};
    QTest::newRow("a bank by its name") << "meezan" << QStringList{"Meezan Bank"};
    QTest::newRow("a bank by its number") << "7788" << QStringList{"Meezan Bank"};
    // The leading blank fits the one between "Ali" and "Raza". search() also expects
    // partySearchController to hold the text with its blank.
    QTest::newRow("the text is not trimmed") << " raza" << QStringList{"Ali Raza"};
    QTest::newRow("nothing matches") << "zzz" << QStringList{};
}

void tst_StockParty::search()
{
    QFETCH(QString, text);
    // The spy is attached before the call, so the count of 1 below means that one search sends one
    // change signal, not one for the text and another for the list.
    QSignalSpy changed(m_service.get(), &StockInOutService::changed);
    m_service->filterSearchResults(text);
    QTEST(names(m_service->filteredParties), "shown");
    QVERIFY(m_service->showClearSearch);
    QCOMPARE(m_service->partySearchController, text);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(m_service->partyList.size(), 4); // the loaded list itself is never filtered
}

void tst_StockParty::searchDeletedByHandKeepsTheClearButton()
{
    // "n" leaves two parties, Noor Traders and Meezan Bank, so the count of 4 after the empty
    // search shows that the list really came back.
    m_service->filterSearchResults(QStringLiteral("n"));
    m_service->filterSearchResults(QString());
    QCOMPARE(m_service->filteredParties.size(), 4);
    // An empty search text restores the list but leaves the clear button on show. clearSearch()
    // below restores the list and hides the button as well.
    QVERIFY(m_service->showClearSearch);

    m_service->filterSearchResults(QStringLiteral("noor"));
    m_service->clearSearch();
    QCOMPARE(m_service->filteredParties.size(), 4);
    QVERIFY(!m_service->showClearSearch);
    QCOMPARE(m_service->partySearchController, QString());
}

void tst_StockParty::openingStartsFromTheWholeListAndPakistan()
{
    // The first opening is followed by a search, add mode, a mobile and another country, so the
    // second opening has something to reset in each of the fields checked below.
    m_service->partyDialog({});
    m_service->filterSearchResults(QStringLiteral("noor"));
    m_service->AddClick();
    m_service->newPartyPhoneController = QStringLiteral("0300");
    QVERIFY(m_service->addPartyMode);
    CommonService().setCountryCode(QStringLiteral("+44"), QStringLiteral("GB"));

    m_service->partyDialog({});
    QCOMPARE(m_opened, 2);
    QVERIFY(!m_service->addPartyMode);
    QVERIFY(!m_service->showClearSearch);
    QCOMPARE(m_service->partySearchController, QString());
    QCOMPARE(m_service->filteredParties.size(), 4);
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));
    QCOMPARE(m_service->newPartyPhoneController, QStringLiteral("0300")); // the mobile stays
    QCOMPARE(m_closed, 0);
}

void tst_StockParty::continueWithATypedParty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("phone");
    // For refused rows the last column is not compared, since the test reads "phone" only when
    // "taken" is true.
    QTest::newRow("blank name") << "   " << "03001234567" << "+92" << false << "";
    QTest::newRow("empty name") << "" << "" << "+92" << false << "";
    // The leading 0 is dropped and the dial code put in front with a hyphen: 03001234567 becomes
    // +92-3001234567. The blanks round the name go as well.
    QTest::newRow("trimmed name, eleven figures from 03") << "  Rerod  " << "03001234567" << "+92" << true
                                                          << "+92-3001234567";
    QTest::newRow("no mobile") << "Rerod" << "" << "+92" << true << "";
    QTest::newRow("mobile of blanks") << "Rerod" << "   " << "+92" << true << "";
    // The 92 at the front is taken as the dial code and not repeated: 923001234567 gives
    // +92-3001234567, the same result as the form that starts with 03.
    QTest::newRow("the number already with 92") << "Rerod" << "923001234567" << "+92" << true
                                                << "+92-3001234567";
    QTest::newRow("no figures: kept as typed") << "Rerod" << " abc " << "+92" << true << "abc";
    QTest::newRow("another country's dial code") << "Rerod" << "7700900123" << "+44" << true
                                                 << "+44-7700900123";
}

void tst_StockParty::continueWithATypedParty()
{
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    QFETCH(QString, dialCode);
    QFETCH(bool, taken);
    // A listed party chosen earlier: a refused Continue keeps it.
    m_service->UserSelected(QStringLiteral("Noor Traders"), QStringLiteral("3"), QStringLiteral("biz/Clients/3"),
                            QStringLiteral("+92-3211112222"));
    // UserSelected() asks for the dialog to close too, so the count goes back to 0 and the check
    // below sees the request of Continue alone.
    m_closed = 0;
    m_service->AddClick();
    // In add mode the search field doubles as the name field, so the typed name is handed over in
    // partySearchController.
    m_service->partySearchController = name;
    m_service->newPartyPhoneController = mobile;
    CommonService::dialCodeGlobal = dialCode;

    QCOMPARE(m_service->continueNewParty(), taken);

    QCOMPARE(m_presenter.messages, taken ? QStringList() : QStringList{QStringLiteral("Name required!")});
    QCOMPARE(m_closed, taken ? 1 : 0);
    QCOMPARE(m_service->isNewParty, taken);
    QCOMPARE(m_service->partyName, taken ? name.trimmed() : QStringLiteral("Noor Traders"));
    QCOMPARE(m_service->partyFieldText, m_service->partyName);
    // A typed party has neither id nor fbId, so those of the earlier choice must be emptied, or
    // the entry would still point at Noor Traders.
    QCOMPARE(m_service->partyId, taken ? QString() : QStringLiteral("3"));
    QCOMPARE(m_service->partyFbId, taken ? QString() : QStringLiteral("biz/Clients/3"));
    if (taken)
        QTEST(m_service->partyPhone, "phone");
}

void tst_StockParty::listedPartyReplacesATypedOne()
{
    m_service->partySearchController = QStringLiteral("Rerod");
    QVERIFY(m_service->continueNewParty());
    QVERIFY(m_service->isNewParty);

    QSignalSpy changed(m_service.get(), &StockInOutService::changed);
    const ContactsModels &bank = m_service->partyList.at(3);
    m_service->UserSelected(bank.name, bank.id, bank.fbId, bank.phone);
    QVERIFY(!m_service->isNewParty);
    QCOMPARE(m_service->partyId, QStringLiteral("4"));
    QCOMPARE(m_service->partyFbId, QStringLiteral("biz/Clients/4"));
    QCOMPARE(m_service->partyPhone, QStringLiteral("0102-7788"));
    QCOMPARE(m_service->partyName, QStringLiteral("Meezan Bank"));
    QCOMPARE(m_service->partyFieldText, QStringLiteral("Meezan Bank"));
    // One close request came from continueNewParty() and one from UserSelected().
    QCOMPARE(m_closed, 2);
    // The spy was made after Continue, so it counts the signal of the selection only.
    QCOMPARE(changed.size(), 1);
}

// Returns null when no dialog appears or the window is not exposed in time, so callers check the
// pointer first. A second call replaces the window, and the old one goes with its children.
StockPartyDialog *tst_StockParty::openDialog()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 700);
    m_window->show();
    // The dialog is opened by a signal of the service, so it must be installed before
    // partyDialog() sends that signal.
    StockPartyDialog::install(m_service.get(), m_window.get());
    m_service->partyDialog({});
    auto *dialog = m_window->findChild<StockPartyDialog *>(QStringLiteral("stockPartyDialog"));
    if (dialog && !QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return dialog;
}

void tst_StockParty::dialogWithoutParties()
{
    // init() fills the two lists separately, so both are emptied here.
    m_service->partyList.clear();
    m_service->filteredParties.clear();
    StockPartyDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto *addNew = dialog->findChild<QWidget *>(QStringLiteral("pickerAddNew"));
    auto *empty = dialog->findChild<QWidget *>(QStringLiteral("pickerEmpty"));
    QVERIFY(addNew && addNew->isVisible());
    QVERIFY(empty && empty->isVisible());
    QCOMPARE(empty->property("text").toString(), QStringLiteral("No Customer Found"));
    QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("pickerSearchClear"))->isVisible());
}

void tst_StockParty::dialogStaysOpenOnTheVeilAndFitsItsCard()
{
    QPointer<StockPartyDialog> dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->card()->width(), StockPartyDialog::kCardWidth);
    // A point near the corner of the dialog lies off the card. The QPointer would turn null if
    // this click deleted the dialog, and the next check would see it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(m_service->partyFieldText, QString());

    // A narrow window keeps a margin round the card.
    m_window->resize(420, 600);
    // 420 less a margin of 16 on each side gives a card of 388. The check is repeated for a while
    // because the layout may follow the resize later.
    QTRY_COMPARE(dialog->card()->width(), 420 - 2 * 16);
}

void tst_StockParty::dialogTypedPartyAndListedRow()
{
    QPointer<StockPartyDialog> dialog = openDialog();
    QVERIFY(dialog);
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("pickerSearchField"));
    auto *list = dialog->findChild<QListView *>(QStringLiteral("pickerList"));
    QVERIFY(search && list);
    QTest::keyClicks(search, QStringLiteral("ali"));
    QCOMPARE(list->model()->rowCount(), 2);
    QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("pickerSearchClear"))->isVisible());

    // Add mode: the search text is the name; Continue without a name refuses.
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("pickerAddNew")), Qt::LeftButton);
    QVERIFY(m_service->addPartyMode);
    auto *mobile = dialog->findChild<QLineEdit *>(QStringLiteral("pickerMobileField"));
    QVERIFY(mobile && mobile->isVisible());
    QVERIFY(!list->isVisible());
    // Twelve characters leave room for a number with its country figures, such as 923001234567.
    QCOMPARE(mobile->maxLength(), 12);
    auto *next = dialog->findChild<QAbstractButton *>(QStringLiteral("pickerContinue"));
    // The field still holds "ali" from the search, which would count as a name, so it is emptied
    // before Continue is tried.
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Name required!")});
    QVERIFY(dialog && dialog->isVisible());

    QTest::keyClicks(search, QStringLiteral(" Rerod "));
    QTest::keyClicks(mobile, QStringLiteral("03001234567"));
    QTest::mouseClick(next, Qt::LeftButton);
    // The dialog may be deleted some time after the click, so the test waits for the QPointer to
    // turn null.
    QTRY_VERIFY(!dialog);
    QVERIFY(m_service->isNewParty);
    QCOMPARE(m_service->partyFieldText, QStringLiteral("Rerod"));
    QCOMPARE(m_service->partyPhone, QStringLiteral("+92-3001234567"));

    // Reopened: list mode, the whole list; a row click takes that party.
    dialog = openDialog();
    QVERIFY(dialog);
    list = dialog->findChild<QListView *>(QStringLiteral("pickerList"));
    QCOMPARE(list->model()->rowCount(), 4);
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("pickerSearchField"))->text(), QString());
    // Opening resets the search but not newPartyPhoneController, so the mobile typed for Rerod is
    // shown again.
    QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("pickerMobileField"))->text(),
             QStringLiteral("03001234567"));
    list->scrollToTop();
    // Index 2 is the third party, Noor Traders with id "3". The list was scrolled to the top so
    // that the row's rectangle lies inside the viewport when it is clicked.
    const QRect third = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTRY_VERIFY(!dialog);
    QVERIFY(!m_service->isNewParty);
    QCOMPARE(m_service->partyId, QStringLiteral("3"));
    QCOMPARE(m_service->partyFieldText, QStringLiteral("Noor Traders"));
}

void tst_StockParty::looks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("en") << "en" << Qt::LeftToRight;
    QTest::newRow("ur") << "ur" << Qt::RightToLeft;
}

// The card mirrors with the language but the mobile row reads left to right;
// a picture of each mode when STOCKPARTY_SHOTS names a folder.
void tst_StockParty::looks()
{
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    S::load(language);
    QCoreApplication::sendPostedEvents();
    for (ContactsModels &party : m_service->partyList)
        party.lastActivity = QStringLiteral("Today • 10:15 AM");
    m_service->partyList[0].balanceText = QStringLiteral("Rs 1,250");
    m_service->partyList[0].balanceColour = 0xFFF00000;
    // filteredParties is a separate copy, so the changes made to partyList above have to be copied
    // over before the dialog opens.
    m_service->filteredParties = m_service->partyList;
    QPointer<StockPartyDialog> dialog = openDialog();
    QVERIFY(dialog);
    m_window->setLayoutDirection(direction);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(dialog->card()->width(), StockPartyDialog::kCardWidth);
    auto *search = dialog->findChild<QLineEdit *>(QStringLiteral("pickerSearchField"));
    QTest::keyClicks(search, QStringLiteral("a"));
    auto *clear = dialog->findChild<QWidget *>(QStringLiteral("pickerSearchClear"));
    QVERIFY(clear->isVisible());
    // Both positions are mapped to the dialog, since x values relative to different parents could
    // not be compared.
    const auto xIn = [dialog](QWidget *w) { return w->mapTo(dialog.data(), QPoint(0, 0)).x(); };
    // Left to right, the clear button stands to the right of the field's left edge; right to left,
    // it must not.
    QCOMPARE(xIn(clear) > xIn(search), direction == Qt::LeftToRight);

    const QString folder = qEnvironmentVariable("STOCKPARTY_SHOTS");
    if (!folder.isEmpty()) {
        // Animations in the card are moved to their end, so the picture shows the final layout and
        // not a moment of the slide.
        for (QPropertyAnimation *slide : dialog->card()->findChildren<QPropertyAnimation *>())
            slide->setCurrentTime(slide->duration());
        m_window->grab().save(folder + QStringLiteral("/party-") + language + QStringLiteral(".png"));
    }
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("pickerAddNew")), Qt::LeftButton);
    auto *mobile = dialog->findChild<QLineEdit *>(QStringLiteral("pickerMobileField"));
    QTest::keyClicks(mobile, QStringLiteral("03001234567"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(mobile->parentWidget()->layoutDirection(), Qt::LeftToRight);
    if (!folder.isEmpty())
        m_window->grab().save(folder + QStringLiteral("/party-") + language + QStringLiteral("-add.png"));
    // Puts back the language that initTestCase() loads once for the whole run.
    S::load(QStringLiteral("en"));
}

QTEST_MAIN(tst_StockParty)
#include "tst_stockparty.moc"
