// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <logoutdialog.h>
#include <more.h>
#include <moreservice.h>

#include <sqlhelper.h>

#include <navigator.h>

#include <appsharedpref.h>
#include <apputil.h>
#include <databaselock.h>
#include <helperfunctions.h>
#include <keyvaluestore.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>
#include <testrows.h>
#include <uibridge.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// This is the path inside the database, used to seed and to read back, while the one below is the
// same node as its requests are recorded. Both carry the phone number that init() puts into the
// session, so the three have to change together.
constexpr auto kDevices = "Users/923001234567/Devices";
constexpr auto kDevicesJson = "/rtdb/Users/923001234567/Devices.json";

} // namespace

// The More section's Logout: the row's checks, the confirmation and the
// logout itself against the stand-in's realtime database.
class tst_Logout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowChecks_data();
    void rowChecks();
    void photoWaitsUntilItsFileIsGone_data();
    void photoWaitsUntilItsFileIsGone();
    void dialogClosesWithoutAChange_data();
    void dialogClosesWithoutAChange();
    void logoutEndsOnTheSplash_data();
    void logoutEndsOnTheSplash();
    void offlineLogoutKeepsTheDialog();
    void dialogLook_data();
    void dialogLook();

private:
    // The row's checks passed: the dialog over the More screen.
    LogoutDialog *openDialog();
    QJsonValue rtdb(const QString &path) { return m_service.control("GET", "/rtdb?path=" + path); }
    // Nothing of the session is gone.
    void verifyUntouched();

    TestEnv m_env;
    StandInService m_service;
    RecordingPresenter m_presenter;
    std::unique_ptr<Navigator> m_window;
    // A guarded pointer, because a logout destroys the screen: it turns null by itself, which is
    // how the tests tell that the screen is gone.
    QPointer<More> m_more;
    // Counts calls instead of keeping a flag, so a splash shown twice by one logout can be told
    // from a single one.
    int m_splashShown = 0;
};

void tst_Logout::initTestCase()
{
    QVERIFY(m_service.start());
}

// Builds one logged-in state for each data row. The database is closed before the environment is
// renewed, so no connection of the previous test is carried into the new one, and the session and
// the stored values are filled only after both were reset.
void tst_Logout::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();

    // The logout tests depend on these values: "id-token" has to come back as the auth of the
    // removal request and "k-own" as the key it removes. The other stored values are there to be
    // found again by verifyUntouched() or found missing after a logout.
    Session::phone = "923001234567";
    Session::userId = 77;
    AppSharedPref::saveInfo("phone", "923001234567");
    AppSharedPref::saveInfo("username", "Akram Traders");
    AppSharedPref::saveInfo("idToken", "id-token");
    AppSharedPref::saveInfo("deviceFbKey", "k-own");
    AppSharedPref::saveInfo("language", "ur");
    AppSharedPref::savebollInfo("enabled", true);
    AppSharedPref::saveInfo("pin", "4821");
    AppSharedPref::saveInfo("atToken", "wallet-token");
    // The business counts as uploaded, so with nothing else added the Logout row finds no waiting
    // data and opens the dialog. It is also the single row that verifyUntouched() expects to find.
    TestRows::insert("Business", {{"user_id", 77}, {"name", "Akram Traders"}, {"isDeleted", 0},
                                  {"isSynced", 1}, {"currency", "Pakistan Rupee-₨"}});
    // Two devices are registered under the same phone number. The second one shows whether a
    // logout removes its own entry alone or the whole node.
    m_service.control("POST", "/seed",
                      QJsonObject{{"rtdb", QJsonObject{{QString(kDevices) + "/k-own",
                                                        QJsonObject{{"deviceId", "DESK0001"}}},
                                                       {QString(kDevices) + "/k-phone",
                                                        QJsonObject{{"deviceId", "PHONE1"}}}}}});

    m_splashShown = 0;
    m_window = std::make_unique<Navigator>();
    m_window->resize(900, 640);
    GlobalKey::setNavigator(m_window.get());
    // The shell's answer to a logout: the splash in place of every screen.
    ParentClass::showSplashScreen = [this] {
        // Replacing every page also destroys the More screen and the dialog above it, which
        // logoutEndsOnTheSplash() waits for. The count goes up first, so a test that sees it
        // change may still have to wait for the old widgets to go.
        ++m_splashShown;
        auto *splash = new QWidget;
        splash->setObjectName("splash");
        m_window->pushAndRemoveAll(splash);
    };
    // Made without a parent, since the navigator takes the page over. The tests must not delete it
    // themselves.
    m_more = new More;
    m_window->pushAndRemoveAll(m_more);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after each data row, also when a check failed and the test returned early, so whatever a
// test changes globally is put back here and not at its end. The window goes first, while the
// hooks its screens may use are still set.
void tst_Logout::cleanup()
{
    m_window.reset();
    ParentClass::showSplashScreen = nullptr;
    // Ten minutes, 600 * 1000 ms, in place of the 500 ms that logoutEndsOnTheSplash() sets for its
    // scripted answers.
    ParentClass::registryTimeoutMs = 600 * 1000;
    HelperFunctions::setConnectivityOverride(std::nullopt);
    UiBridge::setPresenter(nullptr);
    Session::languageCode = QStringLiteral("en");
    qApp->setLayoutDirection(Qt::LeftToRight);
    SQLHelper::closeForTesting();
}

// Runs the row's handler to its end, with events still processed meanwhile, and then looks for the
// dialog below the window. The result is null when a check held the logout back or the dialog is
// hidden, so callers verify it before use. The window keeps ownership.
LogoutDialog *tst_Logout::openDialog()
{
    QCoro::waitFor(m_more->logoutRow());
    auto *dialog = m_window->findChild<LogoutDialog *>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void tst_Logout::verifyUntouched()
{
    QCOMPARE(m_splashShown, 0);
    QVERIFY(m_more);
    QCOMPARE(AppSharedPref::getInfo("phone"), QString("923001234567"));
    QCOMPARE(AppSharedPref::getInfo("atToken"), QString("wallet-token"));
    QCOMPARE(SQLHelper::getAllBusiness().size(), 1);
    QVERIFY(m_service.requests(kDevicesJson).isEmpty());
}

// The first row is the only one that passes all checks. One and two waiting rows expect the same
// toast, so the number has no influence beyond being above zero, and a count that fails is treated
// like waiting data instead of like none.
void tst_Logout::rowChecks_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("waiting");   // unsynced parties added
    QTest::addColumn<bool>("countFails");
    QTest::addColumn<QString>("toast"); // empty: the dialog opens
    QTest::newRow("all uploaded") << true << 0 << false << "";
    QTest::newRow("offline") << false << 0 << false << "Please Check your connection";
    QTest::newRow("one row waiting") << true << 1 << false << "Please backup your data!";
    QTest::newRow("two rows waiting") << true << 2 << false << "Please backup your data!";
    QTest::newRow("the count fails") << true << 0 << true << "Please backup your data!";
}

void tst_Logout::rowChecks()
{
    QFETCH(bool, online);
    QFETCH(int, waiting);
    QFETCH(bool, countFails);
    QFETCH(QString, toast);
    HelperFunctions::setConnectivityOverride(online);
    // Each party is stored as not yet synced, which is what makes it count. With waiting at 2 this
    // adds "Party 0" and "Party 1", and with 0 the loop does nothing.
    for (int i = 0; i < waiting; ++i)
        TestRows::insert("Clients", {{"name", QString("Party %1").arg(i)}, {"business_id", 1},
                                     {"isSynced", 0}, {"isDeleted", 0}});
    // Empty unless the count has to fail. It lives outside the block below because the lock must
    // still be held while the row's handler runs.
    std::optional<DatabaseLock> lock;
    if (countFails) {
        // With the write-ahead log a writer leaves reads alone: the file as
        // another program left it, without the log, fails the count.
        QVERIFY(DatabaseLock::dropWriteAheadLog());
        lock.emplace();
        QVERIFY(lock->isHeld());
    }
    QCoro::waitFor(m_more->logoutRow());
    // Released before verifyUntouched(), which reads the businesses from the same database and
    // would run into the lock too.
    lock.reset();
    // Searched for directly and not through openDialog(), which returns null for a hidden dialog
    // as well: after a toast no dialog may exist at all.
    auto *dialog = m_window->findChild<LogoutDialog *>();
    if (toast.isEmpty()) {
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(m_presenter.messages.isEmpty());
    } else {
        QVERIFY(!dialog);
        QCOMPARE(m_presenter.messages, QStringList{toast});
    }
    verifyUntouched();
}

void tst_Logout::photoWaitsUntilItsFileIsGone_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("file in the photo folder, its upload failed") << true;
    QTest::newRow("file gone") << false;
}

// A photo waiting for its upload keeps the logout back; once a photo pass
// found its file gone, it waits for nothing and the logout may go on.
void tst_Logout::photoWaitsUntilItsFileIsGone()
{
    QFETCH(bool, fileThere);
    // The party and its entry are both marked as synced, so the photo added below is the only row
    // that can hold the logout back.
    const qint64 party = TestRows::insert("Clients", {{"name", "Ali"}, {"business_id", 1}, {"isSynced", 1},
                                                      {"isDeleted", 0}, {"serverId", 800}});
    const qint64 entry = TestRows::insert("Transactions", {{"customer_id", party}, {"amount", "50"},
                                                           {"fb_id", "Users/9/Business/b1/Clients/c1/Transactions/e1"},
                                                           {"isSynced", 1}, {"serverId", 900}});
    // Saved under its offline id, as photos once were.
    const QString name = "170000000000000051";
    const qint64 photo = TestRows::insert(
        "TransactionImages",
        {{"trxId", entry}, {"local_path", name}, {"fb_id", "Users/9/Business/b1/Clients/c1/Transactions/e1/Images/k"},
         {"offlineId", "k"}, {"isSynced", 0}, {"created_at", "2024-03-01 10:00:00"},
         {"updated_at", "2024-03-01 10:00:00"}});
    if (fileThere) {
        // The row stores the bare name, while the file on disk has the folder in front and ".jpg"
        // behind it. Both must be built from the same name, or the pass would take the photo for a
        // missing one.
        QFile file(AppUtil::createFolderInAppDocDir() + name + ".jpg");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("picture");
        // The upload is answered with 500, so the photo stays waiting although its file was found
        // and sent.
        QVERIFY(m_service.script("POST", "/web/api/save-transaction-images", 500, "{}", 0, -1));
    }
    QCoro::waitFor(m_more->logoutRow());
    // Before any photo pass both data rows are held back, even the one without a file: the
    // unsynced row counts by itself, and the logout check does not look at the disk.
    QCOMPARE(m_presenter.messages, QStringList{"Please backup your data!"});
    m_presenter.messages.clear();

    // With a file the pass sends one request and leaves the path as it was. Without one it sends
    // nothing and empties the path, and that emptied path marks a photo that no longer waits.
    QCoro::waitFor(ParentClass::sendImagesToStorage(false));
    QCOMPARE(m_service.requests("/web/api/save-transaction-images").size(), fileThere ? 1 : 0);
    QCOMPARE(TestRows::row("TransactionImages", photo).value("local_path").toString(),
             fileThere ? name : QString());
    QCoro::waitFor(m_more->logoutRow());
    auto *dialog = m_window->findChild<LogoutDialog *>();
    if (fileThere) {
        QVERIFY(!dialog);
        QCOMPARE(m_presenter.messages, QStringList{"Please backup your data!"});
    } else {
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(m_presenter.messages.isEmpty());
    }
}

void tst_Logout::dialogClosesWithoutAChange_data()
{
    QTest::addColumn<bool>("outside");
    QTest::newRow("Cancel") << false;
    QTest::newRow("a tap outside") << true;
}

void tst_Logout::dialogClosesWithoutAChange()
{
    QFETCH(bool, outside);
    LogoutDialog *dialog = openDialog();
    QVERIFY(dialog);
    if (outside)
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>("logoutCancel"), Qt::LeftButton);
    // Retried, because a closed dialog may be deleted only when control returns to the event loop,
    // and until then the search still finds it.
    QTRY_VERIFY(!m_window->findChild<LogoutDialog *>());
    verifyUntouched();
    QVERIFY(m_window->top() == m_more);
}

void tst_Logout::logoutEndsOnTheSplash_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("nodeRemoved");
    QTest::newRow("removed") << 0 << false << 0 << true;
    QTest::newRow("answer 500") << 500 << false << 0 << false;
    QTest::newRow("connection dropped") << 200 << true << 0 << false;
    QTest::newRow("no answer in time") << 200 << false << 20000 << false;
}

void tst_Logout::logoutEndsOnTheSplash()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(int, delayMs);
    QFETCH(bool, nodeRemoved);
    if (status != 0) {
        // Cut to half a second so that the unanswered request is given up quickly. Its answer is
        // due after 20000 ms and the splash is awaited for 10000 ms, so a logout that waited for
        // the answer would fail the test.
        ParentClass::registryTimeoutMs = 500;
        m_service.control("POST", "/script",
                          QJsonObject{{"method", "PATCH"}, {"path", kDevicesJson}, {"status", status},
                                      {"body", "{\"error\":\"boom\"}"}, {"drop", drop},
                                      {"delayMs", delayMs}, {"times", -1}});
    }
    LogoutDialog *dialog = openDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>("logoutConfirm"), Qt::LeftButton);
    // Well before a delayed answer would come.
    QTRY_COMPARE_WITH_TIMEOUT(m_splashShown, 1, 10000);

    // The dialog went with the screens.
    QTRY_VERIFY(!m_window->findChild<LogoutDialog *>());
    // The screen must really be destroyed, not just covered, before the page count below is
    // compared.
    QTRY_VERIFY(!m_more);
    QCOMPARE(m_window->pages().size(), 1);
    QCOMPARE(m_window->top()->objectName(), QString("splash"));

    const QJsonArray removals = m_service.requests(kDevicesJson);
    QVERIFY(!removals.isEmpty()); // a dropped request may be sent again
    // Only the first request is examined, since a repeated one may follow it. Its token and key
    // come from the stored values that the logout wipes, so they have to be read before the wipe.
    const QJsonObject removal = removals.first().toObject();
    QCOMPARE(removal["method"].toString(), QString("PATCH"));
    QCOMPARE(removal["query"].toObject()["auth"].toString(), QString("id-token"));
    QVERIFY(removal["headers"].toObject()["content-type"].toString().startsWith("application/json"));
    // In a PATCH to the realtime database a null member deletes that child and leaves its siblings
    // alone, so "k-phone" survives. A PUT of the same body would replace the whole node.
    QCOMPARE(removal["body"].toString(), QString("{\"k-own\":null}"));
    QCOMPARE(rtdb(QString(kDevices) + "/k-own").isNull(), nodeRemoved);
    QCOMPARE(rtdb(QString(kDevices) + "/k-phone/deviceId").toString(), QString("PHONE1"));

    // Empty tables, and an empty store on disk, the protected part included.
    QVERIFY(SQLHelper::getAllBusiness().isEmpty());
    // Drops the instance in memory, so the reads below load the store from disk again. Without it
    // they could pass on values that were cleared in memory but never written.
    KeyValueStore::resetInstance();
    for (const char *key : {"phone", "username", "idToken", "deviceFbKey", "language", "pin", "atToken"})
        QVERIFY2(AppSharedPref::getInfo(key).isEmpty(), key);
    QVERIFY(!AppSharedPref::getboll("enabled"));
}

// The dialog has to be opened while still online, because offline the row stops at its toast. The
// connection then goes away between the question and the answer, and the logout must end without a
// change and without a message.
void tst_Logout::offlineLogoutKeepsTheDialog()
{
    LogoutDialog *dialog = openDialog();
    QVERIFY(dialog);
    HelperFunctions::setConnectivityOverride(false);
    QTest::mouseClick(dialog->findChild<QPushButton *>("logoutConfirm"), Qt::LeftButton);
    // The press's own logout has finished once a second one has.
    QCoro::waitFor(m_more->service()->logout());
    QVERIFY(dialog->isVisible());
    verifyUntouched();
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_Logout::dialogLook_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("titleSize");
    QTest::newRow("English") << "en" << Qt::LeftToRight << 18;
    QTest::newRow("Urdu") << "ur" << Qt::RightToLeft << 16;
}

void tst_Logout::dialogLook()
{
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, titleSize);
    // Language and direction are set before the dialog is made, as nothing later in the test tells
    // it of a change. cleanup() puts both back.
    Session::languageCode = language;
    qApp->setLayoutDirection(direction);
    LogoutDialog *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->card()->width(), 400);
    // The card's position is relative to its parent, so this comparison relies on the dialog
    // covering the window from its top left corner.
    QVERIFY(m_window->rect().contains(dialog->card()->geometry()));
    auto *badge = dialog->findChild<QLabel *>("logoutBadge");
    QCOMPARE(badge->width(), badge->height());
    auto *question = dialog->findChild<QLabel *>("logoutQuestion");
    QCOMPARE(question->text(), QString("Are you sure you want to logout?"));
    QCOMPARE(question->font().pixelSize(), titleSize);
    QVERIFY(question->font().bold());
    const QRect confirm = dialog->findChild<QPushButton *>("logoutConfirm")->geometry();
    const QRect cancel = dialog->findChild<QPushButton *>("logoutCancel")->geometry();
    // The buttons swap sides with the direction: confirm is to the right of cancel in English and
    // to the left in Urdu. Their positions can be compared only while both share one parent.
    QCOMPARE(confirm.left() > cancel.left(), direction == Qt::LeftToRight);
    // Pictures are written only when the variable names a folder, and the checks above run either
    // way.
    const QString folder = qEnvironmentVariable("SETTINGS_SHOTS");
    if (!folder.isEmpty())
        m_window->grab().save(folder + "/logout-" + language + ".png");
}

// The test class is declared in this source file and not in a header, so its generated meta-object
// code has to be included here, after the class.
QTEST_MAIN(tst_Logout)
#include "tst_logout.moc"
