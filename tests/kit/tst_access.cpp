// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <accessdenieddialog.h>
#include <apimanager.h>
#include <appsharedpref.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <kitpresenter.h>
#include <parentclass.h>
#include <session.h>
#include <sessionevents.h>
#include <standinservice.h>
#include <testenv.h>
#include <settle.h>

#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <QCoro/QCoroTask>

// Follows a device's access right from its node in the service's database to the stored
// preference, and checks what the user sees when a right is missing or a call times out. init()
// gives each test renewed preferences, a reset service and a known phone and device key;
// seedDevice() then writes the node and ParentClass reads it back into "access". Dialogs and
// alerts open in the one main window set up by initTestCase(), where tests find them by object
// name and cleanup() closes what is left.
class tst_Access : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rule_data();
    void rule();
    void getAccessReturnsTheValueStoredBefore();
    void freshReadKeepsLettersOnly_data();
    void freshReadKeepsLettersOnly();
    void freshReadNeedsAnIdTokenAndANetwork();
    void freshRead401RenewsTheFirebaseTokens();
    void removedFlagAsksForALogout();
    void deniedDialogLooksRight();
    void deniedDialogClosesOnOkAndOutside();
    void deniedDialogStartsAFreshRead();
    void fontSizesFollowTheLanguage_data();
    void fontSizesFollowTheLanguage();
    void timeoutAlertStaysAfterTheCallFailed();
    void timeoutAlertOkClosesTheRequestingScreen();

private:
    // The path must match the phone and the device key that init() stores, or the reads would miss
    // the node. The removed flag is passed as the text "true" or "false", not as a boolean.
    void seedDevice(const QJsonValue &access, const QJsonValue &removed = QJsonValue("false"))
    {
        m_service.control("POST", "/seed",
                          QJsonObject{{"rtdb", QJsonObject{{"Users/923001234567/Devices/dev-key",
                                                            QJsonObject{{"access", access},
                                                                        {"removed", removed}}}}}});
    }
    // Looks the dialog up right after the call, so it must exist by the time showToast() returns.
    // Its visibility may come later, so callers wait for that. The result is null when no dialog
    // was made.
    AccessDeniedDialog *openDialog()
    {
        ParentClass::showToast();
        AccessDeniedDialog *dialog = m_window->findChild<AccessDeniedDialog *>("accessDeniedDialog");
        return dialog;
    }

    TestEnv m_env;
    StandInService m_service;
    QMainWindow *m_window = nullptr;
};

void tst_Access::initTestCase()
{
    QVERIFY(m_service.start());
    m_window = new QMainWindow();
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // From here on dialogs find their place in this window, which is already on screen because the
    // tests check visibility and click.
    KitPresenter::install(m_window);
}

void tst_Access::init()
{
    m_env.renew();
    Session::reset();
    FirebaseAuth::tearDown();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    Session::phone = "923001234567";
    AppSharedPref::saveInfo("deviceFbKey", "dev-key");
    // Any text will do while the service does not check tokens;
    // freshRead401RenewsTheFirebaseTokens() turns that check on.
    AppSharedPref::saveInfo("idToken", "any-id-token");
}

void tst_Access::cleanup()
{
    // Reset here as well because a failed check leaves a test early, and a static override would
    // then carry over into the next one.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    ApiManager::getTimeoutMs = 1000 * 1000;
    // findChildren() returns a finished list, so closing dialogs does not disturb the loop.
    for (OverlayDialog *d : m_window->findChildren<OverlayDialog *>())
        d->close();
    // Lets what closing has posted be handled before the next test looks for a dialog by the same
    // name.
    Settle::postedEvents();
}

void tst_Access::rule_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("remove");
    // A right that was never stored allows no more than "r" does.
    QTest::newRow("never set") << "" << false << false;
    QTest::newRow("read") << "r" << false << false;
    QTest::newRow("read write") << "rw" << true << false;
    QTest::newRow("all") << "rwd" << true << true;
}

void tst_Access::rule()
{
    QFETCH(QString, access);
    QFETCH(bool, write);
    QFETCH(bool, remove);
    QCOMPARE(ParentClass::canWrite(access), write);
    QCOMPARE(ParentClass::canDelete(access), remove);
}

void tst_Access::getAccessReturnsTheValueStoredBefore()
{
    AppSharedPref::saveInfo("access", "r");
    seedDevice("rwd");
    // Returns what was stored before the call and leaves the fresh read to finish on its own: "r"
    // comes back although the node already says "rwd".
    const QString returned = QCoro::waitFor(ParentClass::getAccess());
    QCOMPARE(returned, QString("r"));
    // The refused attempt is over; the next one sees the new right.
    QTRY_COMPARE(AppSharedPref::getInfo("access"), QString("rwd"));
    QCOMPARE(QCoro::waitFor(ParentClass::getAccess()), QString("rwd"));
    // The first read of the node, which shows that the stored id token travels in the auth
    // parameter of the query.
    const QJsonObject read = m_service.requests("/rtdb/Users/923001234567/Devices/dev-key/access.json").at(0).toObject();
    QCOMPARE(read.value("query").toObject().value("auth").toString(), QString("any-id-token"));
}

void tst_Access::freshReadKeepsLettersOnly_data()
{
    QTest::addColumn<QJsonValue>("node");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text") << QJsonValue("rw") << "rw";
    // Capitals are dropped, not turned into small letters: "R w-d!" loses the R, the space, the
    // dash and the exclamation mark, which leaves "wd".
    QTest::newRow("capitals and signs dropped") << QJsonValue("R w-d!") << "wd";
    // The database answers null for a node that does not exist, and that must not wipe a right
    // already stored.
    QTest::newRow("null keeps the old value") << QJsonValue() << "r";
}

void tst_Access::freshReadKeepsLettersOnly()
{
    QFETCH(QJsonValue, node);
    QFETCH(QString, stored);
    // Stored first so that the null row has an old value to keep.
    AppSharedPref::saveInfo("access", "r");
    seedDevice(node);
    QCoro::waitFor(ParentClass::getAccessFromFirebase());
    QCOMPARE(AppSharedPref::getInfo("access"), stored);
}

void tst_Access::freshReadNeedsAnIdTokenAndANetwork()
{
    AppSharedPref::saveInfo("access", "r");
    seedDevice("rwd");
    // Each condition is tried alone: first a token without a network, then a network without a
    // token.
    HelperFunctions::setConnectivityOverride(false);
    QCoro::waitFor(ParentClass::getAccessFromFirebase());
    HelperFunctions::setConnectivityOverride(std::nullopt);
    AppSharedPref::saveInfo("idToken", "");
    QCoro::waitFor(ParentClass::getAccessFromFirebase());
    QCOMPARE(AppSharedPref::getInfo("access"), QString("r"));
    // No request at all means that both reads stopped before the network and were not just refused
    // by the service.
    QCOMPARE(m_service.requests("/rtdb").size(), 0);
}

void tst_Access::freshRead401RenewsTheFirebaseTokens()
{
    // From here on the service wants a valid token for anything under Users.
    m_service.control("POST", "/rtdb/require-auth", QJsonObject{{"prefix", "Users"}});
    seedDevice("rwd");
    FirebaseAuth *auth = FirebaseAuth::setUp();
    QVERIFY(QCoro::waitFor(auth->signInWithCustomToken("custom-1")));
    // Swaps only the id token for a dead one. The user id and the refresh token stay as the
    // sign-in gave them, so a renewal can succeed.
    PreferencesStore::create()->setToken(auth->userId(), "expired-id", auth->refreshToken(), 5);
    // Drops the instance that signed in, so that the next one starts from the store changed above.
    FirebaseAuth::tearDown();
    // The database read takes its token from this preference, which is kept apart from the store
    // above, so both have to hold the expired one.
    AppSharedPref::saveInfo("idToken", "expired-id");

    QCoro::waitFor(ParentClass::getAccessFromFirebase());
    const QString renewed = AppSharedPref::getInfo("idToken");
    // Checks only the renewal. The renewed token has to land in the preference, because the next
    // read takes it from there.
    QVERIFY(!renewed.isEmpty() && renewed != "expired-id");
    // The next attempt reads with the renewed token.
    QCoro::waitFor(ParentClass::getAccessFromFirebase());
    QCOMPARE(AppSharedPref::getInfo("access"), QString("rwd"));
}

void tst_Access::removedFlagAsksForALogout()
{
    QSignalSpy spy(&SessionEvents::instance(), &SessionEvents::remoteRemovalRequested);
    // First with the flag present but "false", so that its mere presence is shown not to ask for a
    // logout.
    seedDevice("rw", "false");
    QCoro::waitFor(ParentClass::getAccessFromFirebase());
    // A signal that should not come cannot be waited for. The network and the posted events are
    // run dry first, or a late signal would slip past the count.
    QVERIFY(Settle::networkIdle());
    Settle::postedEvents();
    QCOMPARE(spy.count(), 0);
    seedDevice("rw", "true");
    QCoro::waitFor(ParentClass::getAccessFromFirebase());
    QTRY_COMPARE(spy.count(), 1);
}

void tst_Access::deniedDialogLooksRight()
{
    AccessDeniedDialog *dialog = openDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->card()->width(), 400);
    QCOMPARE(dialog->findChild<QLabel *>("accessDeniedTitle")->text(), QString("Access Denied"));
    QCOMPARE(dialog->findChild<QLabel *>("accessDeniedText")->text(),
             QString("Contact to the account admin for access"));
    auto *ok = dialog->findChild<QPushButton *>("accessDeniedOk");
    QCOMPARE(ok->text(), QString("OK"));
    // "OK" is drawn in the accent colour.
    const QImage face = ok->grab().toImage();
    // Edges of letters are blended with the background, so one pixel of exactly this colour is
    // enough, and the search stops at it.
    bool accentInk = false;
    for (int y = 0; y < face.height() && !accentInk; ++y)
        for (int x = 0; x < face.width() && !accentInk; ++x)
            accentInk = face.pixelColor(x, y) == QColor(0xE7, 0x44, 0x25);
    QVERIFY(accentInk);
    // Centred over the window.
    const QRect card = dialog->card()->geometry();
    // QRect::center() rounds down: a card 400 wide in a dialog 1000 wide spans 300 to 699 and has
    // its centre at 499, while half the width is 500. Hence the one pixel of slack.
    QVERIFY(qAbs(card.center().x() - dialog->width() / 2) <= 1);
    dialog->close();
}

void tst_Access::deniedDialogClosesOnOkAndOutside()
{
    // The QPointer turns null only when the dialog is deleted, so these checks ask for more than a
    // hidden dialog.
    QPointer<AccessDeniedDialog> first = openDialog();
    QTRY_VERIFY(first && first->isVisible());
    QTest::mouseClick(first->findChild<QPushButton *>("accessDeniedOk"), Qt::LeftButton);
    QTRY_VERIFY(!first);

    QPointer<AccessDeniedDialog> second = openDialog();
    QTRY_VERIFY(second && second->isVisible());
    // The point is in the dialog's own coordinates, near its corner and well away from the card in
    // the middle.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5)); // on the veil
    QTRY_VERIFY(!second);

    QPointer<AccessDeniedDialog> third = openDialog();
    QTRY_VERIFY(third && third->isVisible());
    QTest::mouseClick(third, Qt::LeftButton, {}, third->card()->geometry().center()); // on the card
    // A close set off by the click could still be pending, so posted events are handled before the
    // dialog is expected to be open.
    Settle::postedEvents();
    QVERIFY(third && third->isVisible());
    third->close();
}

void tst_Access::deniedDialogStartsAFreshRead()
{
    AppSharedPref::saveInfo("access", "r");
    seedDevice("rw");
    // Opening the dialog is the only trigger here: the test itself never asks for the right, yet
    // the stored value must change.
    QPointer<AccessDeniedDialog> dialog = openDialog();
    QTRY_COMPARE(AppSharedPref::getInfo("access"), QString("rw"));
    if (dialog)
        dialog->close();
}

void tst_Access::fontSizesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("sixteen");
    QTest::addColumn<int>("fourteenTen");
    // No language behaves like "en" for the first size but not for the second, which is 12 instead
    // of 14.
    QTest::newRow("none picked") << "" << 16 << 12;
    QTest::newRow("en") << "en" << 16 << 14;
    QTest::newRow("az") << "az" << 16 << 14;
    QTest::newRow("ur") << "ur" << 14 << 12;
    // The one row with 14 in both columns: the first size shrinks as for "ur", the second stays as
    // for "en".
    QTest::newRow("as") << "as" << 14 << 14;
    QTest::newRow("sd") << "sd" << 14 << 12;
    QTest::newRow("ps") << "ps" << 14 << 12;
    QTest::newRow("ar") << "ar" << 14 << 12;
    QTest::newRow("fa") << "fa" << 14 << 12;
}

void tst_Access::fontSizesFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, sixteen);
    QFETCH(int, fourteenTen);
    Session::languageCode = language;
    QCOMPARE(ParentClass::changeSize(16), sixteen);
    QCOMPARE(ParentClass::loadfourtentenSize(), fourteenTen);
}

void tst_Access::timeoutAlertStaysAfterTheCallFailed()
{
    ApiManager::getTimeoutMs = 300;
    // The answer is held back for 3000 ms, ten times the limit set above, so the call times out
    // although a good reply is scripted.
    QVERIFY(m_service.script("GET", "/v2/slow", 200, R"([{"code":200}])", 3000));
    const ApiResult result = QCoro::waitFor(
        ApiManager(HostSettings::restV2() + "/slow", {}, {}).callArrayGetAPI(nullptr));
    QVERIFY(result.timedOut);
    OverlayDialog *alert = m_window->findChild<OverlayDialog *>("customAlert");
    QVERIFY(alert);
    QTRY_VERIFY(alert->isVisible());
    QCOMPARE(alert->findChild<QLabel *>("customAlertTitle")->text(), QString("Tolvarane"));
    QCOMPARE(alert->findChild<QLabel *>("customAlertContent")->text(),
             QString("'The connection has timed out, Please try again!'"));
    // Taken before the click, because the alert may be deleted by it and the plain pointer would
    // then dangle.
    QPointer<OverlayDialog> guard(alert);
    QTest::mouseClick(alert->findChild<QPushButton *>("customAlertOk"), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // The call was given no screen, so OK has only the alert to close and the main window must
    // stay.
    QVERIFY(m_window->isVisible());
}

void tst_Access::timeoutAlertOkClosesTheRequestingScreen()
{
    ApiManager::postTimeoutMs = 300;
    QVERIFY(m_service.script("POST", "/web/api/otp", 200, R"({"code":200})", 3000));
    auto *screen = new QWidget(m_window, Qt::Window);
    // Closing now also deletes the screen, so the guard below turning null proves that OK closed
    // it.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    QPointer<QWidget> screenGuard(screen);
    const ApiResult result = QCoro::waitFor(
        ApiManager(HostSettings::webRoot() + "/api/otp", {}, {}).callPostAPI(screen));
    QVERIFY(result.timedOut);
    OverlayDialog *alert = m_window->findChild<OverlayDialog *>("customAlert");
    QVERIFY(alert);
    // The title differs from the one in the GET test above, so the two alerts are not
    // interchangeable.
    QCOMPARE(alert->findChild<QLabel *>("customAlertTitle")->text(), QString("Error"));
    QTest::mouseClick(alert->findChild<QPushButton *>("customAlertOk"), Qt::LeftButton);
    QTRY_VERIFY(!screenGuard);
    ApiManager::postTimeoutMs = 900 * 1000;
}

QTEST_MAIN(tst_Access)
#include "tst_access.moc"
