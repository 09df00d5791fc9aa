// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <deletecurrentbusinessdialog.h>
#include <moreservice.h>

#include <addbusiness.h>
#include <firebasedata.h>
#include <sqlhelper.h>

#include <navigator.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <databaselock.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <messagesall.h>
#include <s.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>
#include <testrows.h>
#include <uibridge.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

constexpr auto kPhone = "923001234567";
// The one instant the application clock reports during the run. A row changed by a deletion can
// therefore be compared with this exact text, and it differs from the 2024-01-01 stamps that
// business() writes.
constexpr auto kNow = "2024-03-05 14:20:00";

// The characters as read: the marks that keep the quoted name in its own
// direction take no room.
QString readAs(QString text)
{
    // U+2066 to U+2069 are the four Unicode isolate characters (LRI, RLI, FSI, PDI). Other
    // invisible marks, such as U+200F, are kept and would make a comparison fail. The argument is
    // a copy, so the label's own text is not touched.
    text.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
    return text;
}

} // namespace

// The More section's "Delete Business": the typed name, the soft delete and
// the switch to the first business left, or to the add-business screen.
class tst_DeleteBusiness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wrongNameKeepsTheDialog_data();
    void wrongNameKeepsTheDialog();
    void firstRemainingBusinessBecomesCurrent();
    void emptyUsernameMatchesAnEmptyField();
    void lastBusinessOpensAddBusiness();
    void nextBusinessSymbol_data();
    void nextBusinessSymbol();
    void databaseFailureEndsSilently();
    void dialogLook_data();
    void dialogLook();
    void joinedSentences_data();
    void joinedSentences();

private:
    // A live, uploaded business; its row id as text.
    QString business(const QString &name, const QString &currency, const QString &offlineId);
    // Writes the current business to both places where it is kept, the session and the
    // preferences, because the tests check that a deletion moves or clears the two together.
    void makeCurrent(const QString &id, const QString &name);
    // The dialog as the More screen opens it.
    DeleteCurrentBusinessDialog *openDialog();
    // Reads the database afresh on every call, which is what lets QTRY_COMPARE poll a column until
    // a background upload has changed it. The id is text, as in the session, and becomes a number
    // only here.
    QVariantMap row(const QString &id) { return TestRows::row(QStringLiteral("Business"), id.toLongLong()); }

    TestEnv m_env;
    StandInService m_service;
    RecordingPresenter m_presenter;
    // Owns the pages and is the parent under which the tests look for the dialog. It is also the
    // receiver of the service's signals, so it is rebuilt together with m_more for each test.
    std::unique_ptr<Navigator> m_window;
    std::unique_ptr<MoreService> m_more;
    // Counts calls of ParentClass::showHomeScreen. A count, not a flag, shows that a switch goes
    // to the home screen exactly once.
    int m_homeShown = 0;
};

void tst_DeleteBusiness::initTestCase()
{
    // The service is started once for the run; init() only resets what it holds.
    QVERIFY(m_service.start());
    // Stays set from here on, since cleanup() does not touch it. The lambda needs no capture
    // because kNow is a constant at namespace scope.
    AppClock::fixed = [] { return QDateTime::fromString(QString::fromLatin1(kNow), Qt::ISODate); };
}

void tst_DeleteBusiness::init()
{
    // The database is closed before the environment is renewed, so a connection opened by the
    // previous test is not carried into the new one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    QString token;
    // The service fills in the token, and the same value then goes into the session and the
    // preferences below. A token that differed between them would leave the upload at the end of a
    // deletion with the wrong credentials.
    QVERIFY(m_service.seedAccount(QJsonObject{{"phone", kPhone}, {"userId", 77}}, &token));
    Session::phone = QString::fromLatin1(kPhone);
    Session::userId = 77;
    Session::loginToken = token;
    Session::isMigrated = true;
    AppSharedPref::saveInfo("LoginToken", token);
    AppSharedPref::saveInfo("LoginId", "77");
    AppSharedPref::saveInfo("deviceId", "dev-12-34");
    // Fixes the answer to "online", so the result does not depend on the machine's network. The
    // upload part of firstRemainingBusinessBecomesCurrent() relies on it.
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    // The list is static and outlives a test. Since the tests compare it as a whole or expect it
    // to be empty, steps left from an earlier test would break them.
    FirebaseData::startedSteps.clear();
    m_homeShown = 0;
    // The callback is static but captures this fixture, which is why cleanup() sets it back to
    // null.
    ParentClass::showHomeScreen = [this] { ++m_homeShown; };

    m_window = std::make_unique<Navigator>();
    m_window->resize(900, 640);
    GlobalKey::setNavigator(m_window.get());
    // A plain page as the starting point: top() is an AddBusiness only if the tested code opened
    // one.
    m_window->pushAndRemoveAll(new QWidget);
    m_window->show();
    // The dialog tests click, type and look at the focus widget, which needs a window that is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_more = std::make_unique<MoreService>();
    // The service only asks for a dialog by signal; these two connections do the opening in place
    // of the More screen. Without them showBusinessDialog() would finish with nothing shown, and
    // openDialog() would return null. The first signal argument is not needed, because the window
    // is known here.
    connect(m_more.get(), &MoreService::businessDialogRequested, m_window.get(),
            [this](QPointer<QObject>, const QString &name) {
                DeleteCurrentBusinessDialog::open(m_window.get(), m_more.get(), name);
            });
    connect(m_more.get(), &MoreService::showAddBusiness, m_window.get(),
            &DeleteCurrentBusinessDialog::openAddBusiness);
}

void tst_DeleteBusiness::cleanup()
{
    // The service goes first and takes its connections with it, so no signal of its own can reach
    // a window that is being destroyed.
    m_more.reset();
    m_window.reset();
    ParentClass::showHomeScreen = nullptr;
    // An empty optional removes the override, whereas false would mean "offline".
    HelperFunctions::setConnectivityOverride(std::nullopt);
    UiBridge::setPresenter(nullptr);
    // dialogLook() changes the session language and the layout direction, joinedSentences() the
    // loaded texts. They are restored here and not in those tests because a failed check returns
    // from the test at once, while cleanup() still runs.
    Session::languageCode = QStringLiteral("en");
    S::load(QStringLiteral("en"));
    qApp->setLayoutDirection(Qt::LeftToRight);
    SQLHelper::closeForTesting();
}

QString tst_DeleteBusiness::business(const QString &name, const QString &currency,
                                     const QString &offlineId)
{
    // The row starts as not deleted and already synced, so isDeleted 1 and isSynced 0 can only
    // come from the deletion. Insertion order matters too: it decides which business is the first
    // one left. The offlineId is the key under which the service later lists an uploaded row.
    const qint64 id = TestRows::insert(
        "Business", {{"user_id", 77}, {"name", name}, {"currency", currency}, {"offlineId", offlineId},
                     {"fb_id", "Users/x/Business/" + offlineId}, {"isDeleted", 0}, {"isSynced", 1},
                     {"isEdited", 0}, {"created_at", "2024-01-01 09:00:00"},
                     {"updated_at", "2024-01-01 09:00:00"}});
    return QString::number(id);
}

void tst_DeleteBusiness::makeCurrent(const QString &id, const QString &name)
{
    Session::businessId = id;
    // Not empty on purpose of the checks that follow: the tests expect a deletion to clear it.
    Session::currentRecord = QStringLiteral("business");
    AppSharedPref::saveInfo("business_id", id);
    AppSharedPref::saveInfo("username", name);
}

// QVERIFY can only be used in a function that returns void, so an unmet expectation is reported as
// a null pointer and each caller verifies the result. The dialog belongs to the window, not to the
// caller.
DeleteCurrentBusinessDialog *tst_DeleteBusiness::openDialog()
{
    // Leftover text from an earlier opening. The check below then proves that opening clears it,
    // which an already empty string could not show.
    m_more->businessNameController = QStringLiteral("left from before");
    // Runs an event loop until the coroutine has finished. The signal connected in init() is
    // emitted on the way, so the dialog can be looked up right after it.
    QCoro::waitFor(m_more->showBusinessDialog(m_window.get()));
    auto *dialog = m_window->findChild<DeleteCurrentBusinessDialog *>();
    if (!dialog || !dialog->isVisible())
        return nullptr;
    // Every opening starts from an empty field, with the focus in it.
    if (!m_more->businessNameController.isEmpty() || !dialog->field()->text().isEmpty()
        || dialog->window()->focusWidget() != dialog->field())
        return nullptr;
    return dialog;
}

void tst_DeleteBusiness::wrongNameKeepsTheDialog_data()
{
    // Each row differs from "Shop A" in one respect. Together they fix the comparison as exact:
    // case counts, blanks are not trimmed and a prefix is not enough.
    QTest::addColumn<QString>("typed");
    QTest::newRow("other letter case") << "shop a";
    QTest::newRow("leading blank") << " Shop A";
    QTest::newRow("trailing blank") << "Shop A ";
    QTest::newRow("part of the name") << "Shop";
    QTest::newRow("nothing typed") << "";
}

void tst_DeleteBusiness::wrongNameKeepsTheDialog()
{
    QFETCH(QString, typed);
    const QString a = business("Shop A", "Pakistan Rupee-₨", "1700000000001");
    business("Shop B", "United States Dollar-$", "1700000000002");
    makeCurrent(a, "Shop A");
    auto *dialog = openDialog();
    QVERIFY(dialog);
    // For the empty row this sends no key at all, so the button is pressed on an untouched field.
    QTest::keyClicks(dialog->field(), typed);
    QTest::mouseClick(dialog->findChild<QPushButton *>("deleteBusinessOk"), Qt::LeftButton);

    // Comparing the whole list also rules out a second message.
    QCOMPARE(m_presenter.messages, QStringList{"Incorrect Name!"});
    QVERIFY(dialog->isVisible());
    // The refused text stays in the field, so the user can correct it instead of typing it again.
    QCOMPARE(dialog->field()->text(), typed);
    QCOMPARE(row(a).value("isDeleted").toInt(), 0);
    QCOMPARE(Session::businessId, a);
    QCOMPARE(m_homeShown, 0);

    // Cancel closes without a change.
    QTest::mouseClick(dialog->findChild<QPushButton *>("deleteBusinessCancel"), Qt::LeftButton);
    // Retried because the dialog object may outlive the click that closes it until the event loop
    // has run.
    QTRY_VERIFY(!m_window->findChild<DeleteCurrentBusinessDialog *>());
    QCOMPARE(row(a).value("isDeleted").toInt(), 0);
}

// The current business is the middle one of three: the first left in table
// order takes over, not the one after it.
void tst_DeleteBusiness::firstRemainingBusinessBecomesCurrent()
{
    // The three currencies differ, so the stored symbol tells which business took over: "$" means
    // Shop A, while "€" would mean Shop C, the one after the deleted row.
    const QString a = business("Shop A", "United States Dollar-$", "1700000000001");
    const QString b = business("Shop B", "Pakistan Rupee-₨", "1700000000002");
    business("Shop C", "Euro-€", "1700000000003");
    makeCurrent(b, "Shop B");
    // Both preferences start with a value other than the expected one, "₨" against "$" and false
    // against true, so the checks below fail if the switch does not write them.
    AppSharedPref::saveInfo("currency", "₨");
    AppSharedPref::savebollInfo("showDialog", false);

    auto *dialog = openDialog();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->field(), "Shop B");
    // The service compares its own copy of the name, so the typed text has to have reached it
    // before the dialog is confirmed.
    QCOMPARE(m_more->businessNameController, QString("Shop B"));
    // Return in the field confirms just as the Delete button does.
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());

    // Taken once, as a snapshot, before the waiting check further down lets the upload finish. By
    // then isSynced has gone from 0 back to 1, and reading it late would miss the pending state.
    const QVariantMap deleted = row(b);
    QCOMPARE(deleted.value("isDeleted").toInt(), 1);
    QCOMPARE(deleted.value("isSynced").toInt(), 0);
    // A deletion marks the row as unsynced but not as edited; the two flags are independent.
    QCOMPARE(deleted.value("isEdited").toInt(), 0);
    QCOMPARE(deleted.value("updated_at").toString(), QString(kNow));
    QCOMPARE(AppSharedPref::getInfo("username"), QString("Shop A"));
    QCOMPARE(AppSharedPref::getInfo("business_id"), a);
    QCOMPARE(AppSharedPref::getInfo("currency"), QString("$"));
    QVERIFY(AppSharedPref::getboll("showDialog"));
    QCOMPARE(Session::businessId, a);
    QCOMPARE(Session::currentRecord, QString());
    QVERIFY(Session::businessSwitched);
    QCOMPARE(m_homeShown, 1);
    QVERIFY(m_presenter.messages.isEmpty());

    // The business pass takes the deleted row to the service with its flag.
    QCOMPARE(FirebaseData::startedSteps, QStringList{"sendBusinessToFirebase"});
    QTRY_COMPARE(row(b).value("isSynced").toInt(), 1);
    // The result is keyed by offlineId. One entry is expected, since Shop A and Shop C were
    // inserted as already synced and have nothing to send.
    const auto stored = m_service.uploadedRows("business");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.value("1700000000002").value("record").toObject().value("deleted").toInt(), 1);
}

void tst_DeleteBusiness::emptyUsernameMatchesAnEmptyField()
{
    // makeCurrent() is left out here, so after init() there is neither a stored username nor a
    // current business id.
    business("Shop A", "Pakistan Rupee-₨", "1700000000001");
    auto *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(readAs(dialog->findChild<QLabel *>("deleteBusinessWarning")->text()),
             QString("You are going to delete '' Are you sure?"));
    QCOMPARE(readAs(dialog->field()->placeholderText()), QString("Type ''"));
    // The untouched field equals the empty username, so the name check passes and the dialog
    // closes. The refusal comes one step later, from the deletion, which finds no row to change.
    QTest::mouseClick(dialog->findChild<QPushButton *>("deleteBusinessOk"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // No business has the empty id.
    QTRY_COMPARE(m_presenter.messages, QStringList{"Business not deleted."});
    QCOMPARE(m_homeShown, 0);
    QVERIFY(!qobject_cast<AddBusiness *>(m_window->top()));
    // The existing business is still listed, so an empty id does not fall back to some other row.
    QCOMPARE(SQLHelper::getAllBusiness().size(), 1);
}

void tst_DeleteBusiness::lastBusinessOpensAddBusiness()
{
    const QString a = business("Shop A", "United States Dollar-$", "1700000000001");
    makeCurrent(a, "Shop A");
    AppSharedPref::saveInfo("currency", "$");
    // Calls the deletion directly, without the dialog and its name check, and waits until the
    // coroutine is done. The checks below need no retry for that reason.
    QCoro::waitFor(m_more->DeleteBusinessSingle(a));

    QCOMPARE(row(a).value("isDeleted").toInt(), 1);
    QVERIFY(qobject_cast<AddBusiness *>(m_window->top()));
    // The add-business screen is the only page left, so there is no screen of the deleted business
    // to go back to.
    QCOMPARE(m_window->pages().size(), 1);
    QCOMPARE(AppSharedPref::getInfo("username"), QString());
    QCOMPARE(AppSharedPref::getInfo("business_id"), QString());
    // The name and id are cleared, but the currency symbol is kept.
    QCOMPARE(AppSharedPref::getInfo("currency"), QString("$"));
    QCOMPARE(Session::businessId, QString());
    QCOMPARE(Session::currentRecord, QString());
    QCOMPARE(m_homeShown, 0);
    // The deleted row waits for the next pass.
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    QCOMPARE(row(a).value("isSynced").toInt(), 0);
}

void tst_DeleteBusiness::nextBusinessSymbol_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("symbol");
    // The symbol is the part after the last hyphen. "Guinea-Bissau Franc-XOF" gives "XOF", where
    // cutting at the first hyphen would give "Bissau Franc-XOF". Text without a hyphen is used
    // whole, and an empty currency falls back to "Rs".
    QTest::newRow("rupee") << "Pakistan Rupee-₨" << "₨";
    QTest::newRow("dollar") << "United States Dollar-$" << "$";
    QTest::newRow("several letters") << "Switzerland Franc-CHF" << "CHF";
    QTest::newRow("the last hyphen") << "Guinea-Bissau Franc-XOF" << "XOF";
    QTest::newRow("no hyphen") << "PKR" << "PKR";
    QTest::newRow("empty") << "" << "Rs";
}

void tst_DeleteBusiness::nextBusinessSymbol()
{
    QFETCH(QString, currency);
    QFETCH(QString, symbol);
    const QString a = business("Shop A", "Pakistan Rupee-₨", "1700000000001");
    // With Shop A deleted this is the only business left, so its currency decides the stored
    // symbol.
    business("Shop B", currency, "1700000000002");
    makeCurrent(a, "Shop A");
    QCoro::waitFor(m_more->DeleteBusinessSingle(a));
    QCOMPARE(AppSharedPref::getInfo("currency"), symbol);
    // The deletion and the shared helper have to agree on the same input.
    QCOMPARE(ParentClass::currencySymbolFor(currency), symbol);
}

void tst_DeleteBusiness::databaseFailureEndsSilently()
{
    const QString a = business("Shop A", "Pakistan Rupee-₨", "1700000000001");
    business("Shop B", "United States Dollar-$", "1700000000002");
    makeCurrent(a, "Shop A");
    {
        // Held only inside the block. It is released before row() reads the table below, so the
        // read itself is not blocked.
        DatabaseLock lock;
        // If the lock were not held, the deletion would succeed and the checks below would fail
        // for a misleading reason.
        QVERIFY(lock.isHeld());
        QCoro::waitFor(m_more->DeleteBusinessSingle(a));
    }
    // A database failure gives no message, unlike an id that matches no row, which reports
    // "Business not deleted."
    QVERIFY(m_presenter.messages.isEmpty());
    QCOMPARE(row(a).value("isDeleted").toInt(), 0);
    // The session and preferences still name Shop A: they must not move on when the row could not
    // be changed.
    QCOMPARE(AppSharedPref::getInfo("business_id"), a);
    QCOMPARE(Session::businessId, a);
    QCOMPARE(m_homeShown, 0);
    QVERIFY(!qobject_cast<AddBusiness *>(m_window->top()));
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

void tst_DeleteBusiness::dialogLook_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("titleSize");
    QTest::addColumn<int>("lineSize");
    // Urdu uses sizes two pixels smaller than English, for the title as well as for the line below
    // it.
    QTest::newRow("English") << "en" << Qt::LeftToRight << 16 << 15;
    QTest::newRow("Urdu") << "ur" << Qt::RightToLeft << 14 << 13;
}

void tst_DeleteBusiness::dialogLook()
{
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, titleSize);
    QFETCH(int, lineSize);
    // Only the language code and direction change; the texts are not reloaded. The sentence
    // checked below is therefore English in both rows, while the font sizes follow the language.
    Session::languageCode = language;
    qApp->setLayoutDirection(direction);
    const QString a = business("Shop A", "Pakistan Rupee-₨", "1700000000001");
    makeCurrent(a, "Shop A");
    auto *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->card()->width(), 500);
    QVERIFY(m_window->rect().contains(dialog->card()->geometry()));
    const QPixmap picture = dialog->findChild<QLabel *>("deleteBusinessPicture")->pixmap();
    // Measured in device-independent pixels, so the check also holds on a scaled display, where
    // the pixmap has more real pixels.
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(60, 60));
    QCOMPARE(dialog->findChild<QLabel *>("deleteBusinessTitle")->font().pixelSize(), titleSize);
    auto *howTo = dialog->findChild<QLabel *>("deleteBusinessHowTo");
    QCOMPARE(howTo->font().pixelSize(), lineSize);
    QCOMPARE(readAs(howTo->text()), QString("To delete, type 'Shop A' and press the delete button:"));
    QCOMPARE(dialog->findChild<QPushButton *>("deleteBusinessOk")->font().pixelSize(), titleSize);
    // Cancel and Delete stand at the trailing end.
    const QRect ok = dialog->findChild<QPushButton *>("deleteBusinessOk")->geometry();
    const QRect cancel = dialog->findChild<QPushButton *>("deleteBusinessCancel")->geometry();
    // Both sides are booleans: left to right, Delete lies to the right of Cancel; right to left,
    // the order is mirrored and the comparison must be false.
    QCOMPARE(ok.left() > cancel.left(), direction == Qt::LeftToRight);
    QTest::keyClicks(dialog->field(), "Shop");
    // The picture is written only when the variable names a folder; the other checks run either
    // way.
    const QString folder = qEnvironmentVariable("SETTINGS_SHOTS");
    if (!folder.isEmpty())
        m_window->grab().save(folder + "/deletebusiness-" + language + ".png");
    // A tap beside the card closes it.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!m_window->findChild<DeleteCurrentBusinessDialog *>());
    // Closing by a tap outside the card counts as a cancel.
    QCOMPARE(row(a).value("isDeleted").toInt(), 0);
}

// The dialog joins each language's pieces around the quoted name; their own
// blanks make the spacing, so a sentence may read with two blanks at a quote.
void tst_DeleteBusiness::joinedSentences_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("howTo");
    QTest::addColumn<QString>("hint");

    QTest::newRow("English") << "en" << "You are going to delete 'Shop A' Are you sure?"
                             << "To delete, type 'Shop A' and press the delete button:" << "Type 'Shop A'";
    // The Urdu alef with madda stands as two characters here, as stored.
    QTest::newRow("Urdu") << "ur" << QString::fromUtf8(u8"ا\u0653پ  'Shop A'  ڈیلیٹ کرنے جا رہے ہیں۔ ایسا کرنے سے ا\u0653پ کی ا\u0650س کھاتہ میں کی ہوئی انٹریز ڈیلیٹ ہو جائیں گی۔ کیا ا\u0653پ سچ میں ڈیلیٹ کرنا چاہتے ہیں؟")
                          << QString::fromUtf8(u8"ڈیلیٹ کرنے کے لئے  'Shop A'  ٹائپ کریں اور ڈیلیٹ کا بٹن دبائیں:") << QString::fromUtf8(u8"ٹائپ کریں  'Shop A'");
    // The code for Roman Urdu is "az". Its hint has no word before the name, so the expected text
    // starts with the blank that belongs to the translation.
    QTest::newRow("Roman Urdu")
        << "az"
        << "Aap  'Shop A'  delete karne jaa rahe hain. Aisa karne se aap ki is khata me ki hui entries delete ho "
           "jayengi. Kya aap sach me delete karna chahtey hain?"
        << "Delete karne ke liye 'Shop A' type karen aur delete button dabayen" << " 'Shop A'";
    QTest::newRow("Pashto")
        << "ps"
        << "تاسو 'Shop A'  ړنګولو پله روان يئ پۀ داسې کولو سره به پۀ دې کاته کښې شوې داخلې ړنګې شي.اٰيا تاسو رښتيا ړنګول غواړئ؟"
        << "دَ ړنګولو دپاره 'Shop A'  وليکئ او د ډيليټ بټن ووهئ:" << "ولیکئ 'Shop A'";
    QTest::newRow("Arabic") << "ar" << "ستقوم بحذف  'Shop A' . هل أنت متأكد؟"
                            << "للحذف، اكتب  'Shop A'  واضغط على زر الحذف:" << "اكتب 'Shop A'";
}

void tst_DeleteBusiness::joinedSentences()
{
    QFETCH(QString, language);
    QFETCH(QString, warning);
    QFETCH(QString, howTo);
    QFETCH(QString, hint);
    // Makes sure the language has its own entry first, so that a later mismatch points to the
    // wording and not to a missing language.
    QVERIFY(MessagesAll::_findExact(language));
    // Loads the texts but leaves the session language alone, the reverse of dialogLook(), so only
    // the joined wording is under test here.
    S::load(language);
    const QString a = business("Shop A", "Pakistan Rupee-₨", "1700000000001");
    makeCurrent(a, "Shop A");
    auto *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(readAs(dialog->findChild<QLabel *>("deleteBusinessWarning")->text()), warning);
    QCOMPARE(readAs(dialog->findChild<QLabel *>("deleteBusinessHowTo")->text()), howTo);
    QCOMPARE(readAs(dialog->field()->placeholderText()), hint);
    // Closes the dialog while the service it was opened with still exists; cleanup() destroys that
    // service first.
    dialog->reject();
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(tst_DeleteBusiness)
#include "tst_deletebusiness.moc"
