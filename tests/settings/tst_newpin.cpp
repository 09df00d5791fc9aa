// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <confirmscreen.h>
#include <confirmscreenservice.h>
#include <lockscreen.h>
#include <lockscreenservice.h>
#include <pinboxes.h>

#include <navigator.h>

#include <appsharedpref.h>
#include <keyvaluestore.h>
#include <parentclass.h>
#include <pinhash.h>
#include <recordingpresenter.h>
#include <testenv.h>

#include <s.h>

#include <QDir>
#include <QtTest>

#include <memory>

// Works the two PIN screens by key presses. The new-PIN LockScreen replaces itself with a
// ConfirmScreen after four digits, and a matching second entry stores the PIN and calls
// ParentClass::showHomeScreen, which init() points at a counter. The tests then look at the
// navigator's pages, the recorded messages and the stored preferences.
class tst_NewPin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fourDigitsMoveOnToTheConfirmation_data();
    void fourDigitsMoveOnToTheConfirmation();
    void aLetterIsDroppedAndNothingMovesOn();
    void mismatchThenMatchStoresTheHash();
    void failedWriteLeavesTheLockOff_data();
    void failedWriteLeavesTheLockOff();

private:
    LockScreen *openNewPin();
    ConfirmScreen *confirmFor(const QString &newPin);
    static QString key(const char *name) { return QString::fromLatin1(name); }

    TestEnv m_env;
    RecordingPresenter m_presenter;
    std::unique_ptr<Navigator> m_navigator;
    int m_homeOpened = 0;
};

void tst_NewPin::initTestCase()
{
    S::load(QStringLiteral("en"));
    // Set once for the whole run. init() only empties the messages, so the presenter's address
    // stays the same.
    UiBridge::setPresenter(&m_presenter);
}

void tst_NewPin::init()
{
    m_env.renew();
    m_presenter.messages.clear();
    m_homeOpened = 0;
    m_navigator = std::make_unique<Navigator>();
    m_navigator->resize(900, 600);
    // An empty page at the bottom of the stack. With one PIN screen on top the page count is 2,
    // and a screen left underneath would make it 3.
    m_navigator->pushAndRemoveAll(new QWidget);
    GlobalKey::setNavigator(m_navigator.get());
    // Like a real home screen it clears the stack, so success shows as a single page named "home"
    // and a count of one.
    ParentClass::showHomeScreen = [this] {
        ++m_homeOpened;
        auto *home = new QWidget;
        home->setObjectName(QStringLiteral("home"));
        m_navigator->pushAndRemoveAll(home);
    };
    m_navigator->show();
}

void tst_NewPin::cleanup()
{
    // The function uses m_navigator, so it is withdrawn before the navigator is destroyed.
    ParentClass::showHomeScreen = nullptr;
    m_navigator.reset();
    // Objects given to deleteLater() wait for an event that may not be handled between two tests,
    // so it is delivered here and they do not live on into the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LockScreen *tst_NewPin::openNewPin()
{
    auto *screen = new LockScreen(QStringLiteral("forgotPin"));
    m_navigator->push(screen);
    return screen;
}

// The confirmation as the new-PIN screen leaves it.
ConfirmScreen *tst_NewPin::confirmFor(const QString &newPin)
{
    // The fourth digit moves on by itself, with no button to press, so the confirmation is already
    // there when keyClicks() returns. The callers check the pointer before they use it.
    QTest::keyClicks(openNewPin()->boxes(), newPin);
    return m_navigator->topmost<ConfirmScreen>();
}

void tst_NewPin::fourDigitsMoveOnToTheConfirmation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("four zeros") << "0000";
    // A PIN held as a number would lose its zero, 0371 becoming 371, so the digits must be carried
    // on as text.
    QTest::newRow("leading zero") << "0371";
}

void tst_NewPin::fourDigitsMoveOnToTheConfirmation()
{
    QFETCH(QString, typed);
    // A QPointer turns null when its object is destroyed, which is how the end of the first screen
    // is noticed below.
    QPointer<LockScreen> first = openNewPin();
    QTest::keyClicks(first->boxes(), typed);

    auto *confirm = m_navigator->topmost<ConfirmScreen>();
    QVERIFY(confirm);
    QCOMPARE(m_navigator->top(), confirm);
    QCOMPARE(confirm->service()->newPin, typed);
    QCOMPARE(confirm->service()->tag, QStringLiteral("forgotPin"));
    QCOMPARE(confirm->title()->text(), S::of().ConfirmNewPIN());
    // Replaced, not kept underneath.
    QCOMPARE(m_navigator->pages().size(), 2);
    // The replaced screen may be deleted later than it leaves the stack, so the check is repeated
    // while events are handled.
    QTRY_VERIFY(!first);
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_NewPin::aLetterIsDroppedAndNothingMovesOn()
{
    LockScreen *screen = openNewPin();
    QCOMPARE(screen->title()->text(), S::of().CreateAnewTolvaranePIN());
    // Four keys but three digits: the letter takes up no box, so "12a3" fills three and the screen
    // waits for one more.
    QTest::keyClicks(screen->boxes(), QStringLiteral("12a3"));
    QCOMPARE(screen->service()->enteredPin, QStringLiteral("123"));
    QCOMPARE(screen->boxes()->filled(), 3);
    QCOMPARE(m_navigator->top(), screen);

    QTest::keyClicks(screen->boxes(), QStringLiteral("4"));
    auto *confirm = m_navigator->topmost<ConfirmScreen>();
    QVERIFY(confirm);
    QCOMPARE(confirm->service()->newPin, QStringLiteral("1234"));
}

void tst_NewPin::mismatchThenMatchStoresTheHash()
{
    // An older PIN is in place, so the test can show that a mismatch leaves it alone and a match
    // replaces it.
    AppSharedPref::saveInfo(key("pin"), PinHash::hash(QStringLiteral("9999")));
    ConfirmScreen *confirm = confirmFor(QStringLiteral("1234"));
    QVERIFY(confirm);

    QTest::keyClicks(confirm->boxes(), QStringLiteral("1235"));
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Pin Not Matched!")});
    QVERIFY(!AppSharedPref::getboll(key("enabled")));
    QVERIFY(PinHash::verify(QStringLiteral("9999"), AppSharedPref::getInfo(key("pin"))));
    // The field keeps its digits; the user corrects the last one.
    QCOMPARE(confirm->boxes()->text(), QStringLiteral("1235"));
    QCOMPARE(confirm->boxes()->filled(), 4);
    QCOMPARE(m_navigator->top(), confirm);
    QCOMPARE(m_homeOpened, 0);

    // One Backspace turns 1235 into 123, and the 4 typed next completes 1234. The fourth digit
    // starts the comparison again.
    QTest::keyClick(confirm->boxes(), Qt::Key_Backspace);
    QCOMPARE(confirm->boxes()->filled(), 3);
    QTest::keyClicks(confirm->boxes(), QStringLiteral("4"));
    QCOMPARE(m_presenter.messages.last(), QStringLiteral("Pin Enabled"));
    QCOMPARE(m_homeOpened, 1);
    QCOMPARE(m_navigator->pages().size(), 1);
    QCOMPARE(m_navigator->top()->objectName(), QStringLiteral("home"));

    // On disk: the lock on, and the PIN as a salted hash that replaced the old one.
    KeyValueStore::resetInstance();
    QVERIFY(AppSharedPref::getboll(key("enabled")));
    const QString stored = AppSharedPref::getInfo(key("pin"));
    QVERIFY(PinHash::isHash(stored));
    QVERIFY(!stored.contains(QStringLiteral("1234")));
    // The hash is salted, so it cannot be compared with an expected text; verify() is asked
    // instead, for the new PIN and for the old one.
    QVERIFY(PinHash::verify(QStringLiteral("1234"), stored));
    QVERIFY(!PinHash::verify(QStringLiteral("9999"), stored));
}

void tst_NewPin::failedWriteLeavesTheLockOff_data()
{
    // The two files are blocked in turn, as the result must be the same whichever of the writes
    // fails.
    QTest::addColumn<QString>("blockedFile");
    QTest::newRow("protected store") << "protected.json";
    QTest::newRow("preference file") << "preferences.json";
}

void tst_NewPin::failedWriteLeavesTheLockOff()
{
    QFETCH(QString, blockedFile);
    // A folder where the file should be: every write of it fails, also for root.
    QVERIFY(QDir().mkpath(KeyValueStore::folder() + u'/' + blockedFile));
    // Starting with the lock on makes the "off" checked below a result of the failed save and not
    // just the default.
    AppSharedPref::savebollInfo(key("enabled"), true); // the lock that sent the user here

    ConfirmScreen *confirm = confirmFor(QStringLiteral("2580"));
    QVERIFY(confirm);
    QTest::keyClicks(confirm->boxes(), QStringLiteral("2580"));

    QCOMPARE(m_presenter.messages, QStringList{ConfirmScreenservice::kNotSaved});
    QVERIFY(!AppSharedPref::getboll(key("enabled")));
    // The user stays on the confirmation with the digits still in the boxes, and home does not
    // open as though the PIN had been saved.
    QCOMPARE(m_homeOpened, 0);
    QCOMPARE(m_navigator->top(), confirm);
    QCOMPARE(confirm->boxes()->text(), QStringLiteral("2580"));

    // What reached the disk does not switch the lock on either.
    KeyValueStore::resetInstance();
    QVERIFY(!AppSharedPref::getboll(key("enabled")));
}

// The screens are widgets, so these tests need the full application object.
QTEST_MAIN(tst_NewPin)
#include "tst_newpin.moc"
