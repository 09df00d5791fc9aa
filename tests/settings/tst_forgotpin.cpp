// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <enterlock.h>
#include <enterlockservice.h>
#include <forgotpin.h>
#include <forgotservice.h>
#include <lockscreen.h>
#include <lockscreenservice.h>
#include <pinboxes.h>

#include <decoratedbox.h>
#include <kitbutton.h>
#include <navigator.h>

#include <apimanager.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <s.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <layoutdirections.h>
#include <recordingpresenter.h>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// What the window was asked to show, with the loading overlay counted too.
struct OverlayPresenter : RecordingPresenter
{
    // The count and the flag are kept apart: shown only grows, so a test can compare it before and
    // after a step, while visible tells whether the overlay is up now.
    void showProgress() override
    {
        ++shown;
        visible = true;
    }
    // Going through showProgress() makes an overlay with a text count once in shown, just like one
    // without. The texts are kept in the order they came, and verify() reads the first.
    void showProgressText(const QString &text) override
    {
        showProgress();
        statusTexts.append(text);
    }
    // Leaves shown and statusTexts as they are, so a test can still read what was displayed after
    // the overlay has gone.
    void hideProgress() override { visible = false; }
    int shown = 0;
    bool visible = false;
    QStringList statusTexts;
};

// init() stores this under HostSettings::kOtpSignature, and the "send" request must bring it back.
// A resend by SMS is expected with an empty signature instead.
const QString kSignature = QStringLiteral("k3x9q2m7za");
// The same number in two forms: requests carry it as bare digits under "number", but the verify
// request sends it under "uid" with its plus sign, as Session::phone holds it.
const QString kPhone = QStringLiteral("+923001234567");
const QString kDigits = QStringLiteral("923001234567");

} // namespace

class tst_ForgotPin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void forgotPinAccepted_data();
    void forgotPinAccepted();
    void forgotPinRefused_data();
    void forgotPinRefused();
    void countdown();
    void sentencesByLanguage_data();
    void sentencesByLanguage();
    void newCode_data();
    void newCode();
    void verify_data();
    void verify();
    void screenshots_data();
    void screenshots();

private:
    QJsonArray otpRequests(const QString &route);
    static Pairs queryOf(const QJsonValue &request);
    ForgotPin *openForgotPin();
    void runOutCountdown();
    KitButton *button(const char *name) const;

    TestEnv m_env;
    StandInService m_standIn;
    // UiBridge holds the address of this object from init() to cleanup(), so it must stay in place
    // between the two.
    OverlayPresenter m_presenter;
    // Made new by init() and deleted by cleanup(), so no page survives from one data row to the
    // next.
    Navigator *m_navigator = nullptr;
};

void tst_ForgotPin::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

// Runs before each data row, not just before each test function, so rows of one table can't
// influence each other through the settings, the session or the recorded requests.
void tst_ForgotPin::init()
{
    m_env.renew();
    Session::reset();
    QVERIFY(m_standIn.reset());
    m_standIn.pointPreferencesAtMe();
    AppSharedPref::saveInfo(QString::fromLatin1(HostSettings::kOtpSignature), kSignature);
    // The dashes matter: the requests are expected to carry 3f2a91bc77, the same id without them.
    AppSharedPref::saveInfo(QStringLiteral("deviceId"), QStringLiteral("3f2a-91bc-77"));
    Session::phone = kPhone;
    HelperFunctions::setConnectivityOverride(true);
    // With the timer in manual mode, a 31-second countdown costs no waiting, and its figure can't
    // move between two checks.
    AppTimer::setManual(true);
    // Assigning a fresh value drops the messages and counts of the previous row while the object
    // keeps its address.
    m_presenter = OverlayPresenter();
    UiBridge::setPresenter(&m_presenter);
    m_navigator = new Navigator;
    m_navigator->resize(900, 640);
    GlobalKey::setNavigator(m_navigator);
    // The bottom page. openForgotPin() replaces whatever is on top, which is this page unless the
    // test has pushed another.
    auto *home = new QWidget;
    home->setObjectName(QStringLiteral("home"));
    m_navigator->push(home);
    m_navigator->show();
}

// QtTest calls this after a failed or skipped test too, so what a test changes halfway, such as
// the connectivity or the time-out, is undone here and not in the test itself.
void tst_ForgotPin::cleanup()
{
    // Deleted while the presenter is still set, so whatever runs during the destruction still
    // finds one.
    delete m_navigator;
    m_navigator = nullptr;
    GlobalKey::setNavigator(nullptr);
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    AppTimer::setManual(false);
    // Undoes the 300 ms of the time-out row; 900 * 1000 ms is 15 minutes.
    ApiManager::postTimeoutMs = 900 * 1000;
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// An empty route leaves the filter out of the query. countdown() uses that to show that no request
// was sent at all.
QJsonArray tst_ForgotPin::otpRequests(const QString &route)
{
    const QString query = route.isEmpty() ? QString() : QStringLiteral("?route=") + route;
    return m_standIn.control("GET", QStringLiteral("/otp/requests") + query).toArray();
}

// A list of pairs keeps the order and any repeated name, which a map would lose, so comparing two
// lists checks the order of the parameters as well.
Pairs tst_ForgotPin::queryOf(const QJsonValue &request)
{
    Pairs pairs;
    // Each entry is itself an array of name and value: [["number","923001234567"],["os","2"]]
    // becomes two pairs.
    for (const QJsonValue &pair : request[QLatin1String("query")].toArray())
        pairs.append({pair[0].toString(), pair[1].toString()});
    return pairs;
}

// The pointer returned is only good while the screen is on the navigator: a verified code destroys
// the screen, which is why verify() also watches it through a QPointer.
ForgotPin *tst_ForgotPin::openForgotPin()
{
    auto *screen = new ForgotPin;
    m_navigator->pushReplacement(screen);
    return screen;
}

// The 30 seconds and the tick that shows the buttons.
void tst_ForgotPin::runOutCountdown()
{
    AppTimer::advance(31 * 1000);
}

// Looks through all descendants of the navigator by object name and returns null if there is none,
// so the page with the button has to be open first.
KitButton *tst_ForgotPin::button(const char *name) const
{
    return m_navigator->findChild<KitButton *>(QLatin1String(name));
}

// Three spellings that must lead to the same digits: the plus, the blank and the dash are dropped,
// and a leading 0 gives way to 92, so 03001234567 becomes 923001234567.
void tst_ForgotPin::forgotPinAccepted_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("number");

    QTest::newRow("international") << kPhone << kDigits;
    QTest::newRow("national with a trunk 0") << "03001234567" << kDigits;
    QTest::newRow("blanks and a dash") << "+92 300-1234567" << kDigits;
}

// "Forgot PIN?" asks for a code with the signature setting; an accepted
// request replaces the lock by the code screen.
void tst_ForgotPin::forgotPinAccepted()
{
    QFETCH(QString, phone);
    QFETCH(QString, number);
    Session::phone = phone;
    auto *lock = new EnterLock(QStringLiteral("Splash"));
    // Becomes null when the lock is destroyed, which tells a lock that is gone from one that is
    // merely covered.
    const QPointer<EnterLock> lockAlive(lock);
    // Qt reports a focus widget only for an active window, and the focus checks below depend on
    // it.
    QApplication::setActiveWindow(m_navigator);
    m_navigator->pushTransparent(lock);

    lock->service()->OTPs(lock);
    // The reply comes through the event loop, so the change of page is polled. The lock's
    // destruction is waited for separately because it may follow later.
    QTRY_VERIFY(qobject_cast<ForgotPin *>(m_navigator->top()));
    QTRY_VERIFY(!lockAlive);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("OTP send Successfully")});
    QVERIFY(!m_presenter.visible);
    QCOMPARE(m_navigator->pages().size(), 2); // the home beneath, the code screen
    // The code screen came from under the lock's cover: its field takes the keys.
    auto *field = m_navigator->findChild<QLineEdit *>(QStringLiteral("otpField"));
    QVERIFY(field);
    QVERIFY(field->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // The keys go to whichever widget has the focus, not to the field directly, so the text in the
    // field proves that typing reaches it without a click.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456"));
    QCOMPARE(field->text(), QStringLiteral("123456"));

    const QJsonArray sent = otpRequests(QStringLiteral("send"));
    QCOMPARE(sent.size(), 1);
    const Pairs expected{{"number", number}, {"os", "2"}, {"signature", kSignature}, {"deviceId", "3f2a91bc77"}};
    QCOMPARE(queryOf(sent[0]), expected);
    // The parameters travel in the query; the body is just an empty JSON object.
    QCOMPARE(sent[0][QLatin1String("body")].toString(), QStringLiteral("{}"));
    QCOMPARE(sent[0][QLatin1String("headers")][QLatin1String("content-type")].toString(),
             QStringLiteral("application/json"));
}

void tst_ForgotPin::forgotPinRefused_data()
{
    QTest::addColumn<QJsonObject>("script");
    QTest::addColumn<bool>("online");

    QTest::newRow("code 300") << QJsonObject{{"code", 300}, {"msg", "Try later"}} << true;
    QTest::newRow("code 500 as HTTP status") << QJsonObject{{"code", 500}, {"status", 500}} << true;
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>busy</html>"}} << true;
    // The type counts as well as the value: the text "200" is refused, and 200.5 in the next row
    // must not be cut down to 200.
    QTest::newRow("code as text") << QJsonObject{{"code", "200"}} << true;
    QTest::newRow("code not whole") << QJsonObject{{"code", 200.5}} << true;
    QTest::newRow("no code") << QJsonObject{{"omit", QJsonArray{"code"}}} << true;
    QTest::newRow("time-out") << QJsonObject{{"delayMs", 3000}} << true;
    QTest::newRow("offline") << QJsonObject() << false;
}

// Anything but a whole-number 200 leaves the lock on screen, with an empty
// toast in place of the loading overlay.
void tst_ForgotPin::forgotPinRefused()
{
    QFETCH(QJsonObject, script);
    QFETCH(bool, online);
    if (!script.isEmpty()) {
        script.insert(QStringLiteral("route"), QStringLiteral("send"));
        QVERIFY(m_standIn.control("POST", QStringLiteral("/otp/behave"), script)[QLatin1String("ok")].toBool());
    }
    // The reply is held back for 3000 ms, so a limit of 300 ms runs out long before it arrives and
    // still well within the wait below.
    if (script.contains(QLatin1String("delayMs")))
        ApiManager::postTimeoutMs = 300;
    HelperFunctions::setConnectivityOverride(online);
    auto *lock = new EnterLock(QStringLiteral("Splash"));
    m_navigator->pushTransparent(lock);
    // Created before the request starts, so a signal sent at once, as may happen offline, is
    // counted too.
    QSignalSpy changed(lock->service(), &EnterLockService::changed);

    lock->service()->OTPs(lock);
    QTRY_COMPARE(changed.count(), 1);
    // A list holding one empty string is not an empty list: exactly one toast must appear, and it
    // has no text.
    QCOMPARE(m_presenter.messages, QStringList{QString()});
    QCOMPARE(m_navigator->top(), lock);
    QCOMPARE(otpRequests(QStringLiteral("send")).size(), online ? 1 : 0);
}

// 30 … 0 on the application's timer; the buttons come at the 31st tick, the
// back arrow does nothing.
void tst_ForgotPin::countdown()
{
    ForgotPin *screen = openForgotPin();
    auto *line = screen->findChild<QLabel *>(QStringLiteral("countdown"));
    auto *buttons = screen->findChild<QWidget *>(QStringLiteral("resendButtons"));
    QCOMPARE(line->text(), QStringLiteral("Resend OTP in 30"));
    // isVisible() is true only if all parents are visible too, which is why init() shows the
    // navigator.
    QVERIFY(line->isVisible());
    QVERIFY(!buttons->isVisible());
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("codeSentTo"))->text(),
             QStringLiteral("OTP sent to ") + kPhone);

    AppTimer::advance(1000);
    QCOMPARE(line->text(), QStringLiteral("Resend OTP in 29"));
    // One long step must count every second in it: 29 seconds after the figure 29 leave 0. That
    // makes 30 seconds in all, and the buttons need one more.
    AppTimer::advance(29 * 1000);
    QCOMPARE(line->text(), QStringLiteral("Resend OTP in 0"));
    QVERIFY(!buttons->isVisible());
    AppTimer::advance(1000);
    QVERIFY(buttons->isVisible());
    QVERIFY(!line->isVisible());
    QVERIFY(screen->resend());
    QCOMPARE(AppTimer::pending(), 0); // the timer stopped

    QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("backArrow")), Qt::LeftButton);
    QCOMPARE(m_navigator->top(), screen);
    // Neither the countdown nor the back arrow may ask for a code.
    QCOMPARE(otpRequests(QString()).size(), 0);
}

// Both lines join a catalogue's piece, one blank and a figure or the phone;
// a locale without a countdown text shows the English one.
void tst_ForgotPin::sentencesByLanguage_data()
{
    // The texts are compared in the order they are stored, not drawn: the figure or the phone
    // stands last in the string even where a right-to-left line displays it elsewhere. Leading and
    // trailing blanks count.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("countdown");
    QTest::addColumn<QString>("sentTo");

    QTest::newRow("Urdu") << "ur" << QStringLiteral("۔ او ٹی پی دوبارہ بھیجیں 30")
                          << QStringLiteral("پر کوڈ بھیجا گیا ہے ") + kPhone;
    QTest::newRow("Persian: Urdu's text after a blank") << "fa" << QStringLiteral(" ۔ او ٹی پی دوبارہ بھیجیں 30")
                                                        << QStringLiteral("پر کوڈ بھیجا گیا ہے ") + kPhone;
    QTest::newRow("Arabic") << "ar" << QStringLiteral("Resend OTP in 30")
                            << QStringLiteral("تم إرسال رمز التحقق إلى ") + kPhone;
    QTest::newRow("Pashto") << "ps" << QStringLiteral("Resend OTP in 30")
                            << QStringLiteral("او ټي پي دې شمېرې ته ولېږل شو: ") + kPhone;
    QTest::newRow("Sindhi: the postposition first") << "pa" << QStringLiteral("Resend OTP in 30")
                                                    << QStringLiteral("تي ڪوڊ موڪليو ويو آھي ") + kPhone;
    QTest::newRow("Roman Urdu") << "az" << QStringLiteral("Resend OTP in 30")
                                << QStringLiteral("OTP bheja gya hai ") + kPhone;
}

void tst_ForgotPin::sentencesByLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, countdown);
    QFETCH(QString, sentTo);
    // Loaded before the screen is built, because the labels are read right after that.
    S::load(locale);
    // A failing QCOMPARE returns from the function at once, and the guard restores English on that
    // way out too. init() loads no language, so without it the next test would run in this one.
    const auto restore = qScopeGuard([] { S::load(QStringLiteral("en")); });
    ForgotPin *screen = openForgotPin();
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("countdown"))->text(), countdown);
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("codeSentTo"))->text(), sentTo);
}

void tst_ForgotPin::newCode_data()
{
    QTest::addColumn<QByteArray>("buttonName");
    QTest::addColumn<QString>("route");
    QTest::addColumn<Pairs>("query");
    QTest::addColumn<int>("code");

    const QString device = QStringLiteral("3f2a91bc77");
    // A signature that is present but empty differs from one that is absent: the SMS list has four
    // pairs, the call's has three.
    const Pairs sms{{"number", kDigits}, {"os", "1"}, {"signature", ""}, {"deviceId", device}};
    const Pairs voice{{"number", kDigits}, {"os", "2"}, {"deviceId", device}};
    QTest::newRow("SMS") << QByteArray("buttonMsg") << "resend" << sms << 200;
    QTest::newRow("Call") << QByteArray("buttonCall") << "voice" << voice << 200;
    QTest::newRow("SMS refused") << QByteArray("buttonMsg") << "resend" << sms << 422;
    QTest::newRow("Call refused") << QByteArray("buttonCall") << "voice" << voice << 300;
}

// Call and SMS start the countdown again and ask for a code: the query as the
// service expects it (order, os, the SMS's empty signature, no signature on a
// call). An accepted code empties the field; a refused one shows an empty toast.
void tst_ForgotPin::newCode()
{
    QFETCH(QByteArray, buttonName);
    QFETCH(QString, route);
    QFETCH(Pairs, query);
    QFETCH(int, code);
    if (code != 200) {
        const QJsonObject script{{"route", route}, {"code", code}, {"msg", "No"}};
        QVERIFY(m_standIn.control("POST", QStringLiteral("/otp/behave"), script)[QLatin1String("ok")].toBool());
    }
    ForgotPin *screen = openForgotPin();
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("otpField"));
    // Two characters stay below the six that start a verification, and they show afterwards
    // whether the reply emptied the field.
    QTest::keyClicks(field, QStringLiteral("12"));
    runOutCountdown();
    QSignalSpy changed(screen->service(), &ForgotService::changed);

    QTest::mouseClick(button(buttonName.constData()), Qt::LeftButton);
    // Checked without waiting, so the countdown has to restart with the click itself and not with
    // the reply. A refused request therefore restarts it as well.
    QVERIFY(!screen->resend());
    QCOMPARE(screen->secondsLeft(), 30);
    QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("resendButtons"))->isVisible());
    QTRY_VERIFY(changed.count() >= 2); // the overlay shown and dismissed
    QVERIFY(!m_presenter.visible);

    const QJsonArray sent = otpRequests(route);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(queryOf(sent[0]), query);
    QCOMPARE(sent[0][QLatin1String("body")].toString(), QStringLiteral("{}"));
    // verify() expects this same number in the form of its request after an SMS.
    QCOMPARE(screen->service()->resendNumber, kDigits);
    QCOMPARE(field->text(), code == 200 ? QString() : QStringLiteral("12"));
    QCOMPARE(m_presenter.messages, code == 200 ? QStringList() : QStringList{QString()});

    // The restarted countdown runs on and brings the buttons back.
    AppTimer::advance(30 * 1000);
    // After 30 more seconds the figure is at 0 but the buttons are still hidden; the 31st second
    // brings them.
    QVERIFY(!screen->resend());
    AppTimer::advance(1000);
    QVERIFY(screen->resend());
}

void tst_ForgotPin::verify_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("smsFirst");
    QTest::addColumn<QJsonObject>("script");
    QTest::addColumn<QString>("formNumber");
    QTest::addColumn<bool>("newPin");
    QTest::addColumn<QStringList>("toasts");

    const QJsonObject none;
    QTest::newRow("before a resend") << "123456" << false << none << "" << true << QStringList();
    QTest::newRow("after an SMS") << "123456" << true << none << kDigits << true << QStringList();
    // In a URL the & and # would end the value or the query, so this row also shows that the code
    // is escaped and arrives whole.
    QTest::newRow("letters and signs count") << "ab&c#1" << false << none << "" << true << QStringList();
    QTest::newRow("refused") << "654321" << false << none << "" << false << QStringList{"Invalid OTP"};
    QTest::newRow("refused with code 300")
        << "123456" << false << QJsonObject{{"code", 300}, {"msg", "Expired"}} << "" << false
        << QStringList{"Expired"};
    // An unreadable answer shows no toast here, unlike a refused "send", which shows an empty one.
    QTest::newRow("not JSON") << "123456" << false << QJsonObject{{"body", "<html/>"}} << "" << false
                              << QStringList();
    QTest::newRow("200 without msg") << "123456" << false << QJsonObject{{"omit", QJsonArray{"msg"}}}
                                     << "" << false << QStringList();
}

// The sixth character verifies: uid as held, the typed code, the device, and
// the multipart number of the last SMS or Call (empty before one). A verified
// code replaces the screen by the new-PIN screen.
void tst_ForgotPin::verify()
{
    QFETCH(QString, typed);
    QFETCH(bool, smsFirst);
    QFETCH(QJsonObject, script);
    QFETCH(QString, formNumber);
    QFETCH(bool, newPin);
    QFETCH(QStringList, toasts);
    if (typed != QLatin1String("654321"))
        m_standIn.control("POST", QStringLiteral("/otp/settings"), QJsonObject{{"code", typed}});
    // Limited to the "verify" route, so an SMS requested first is still answered as usual.
    if (!script.isEmpty()) {
        script.insert(QStringLiteral("route"), QStringLiteral("verify"));
        QVERIFY(m_standIn.control("POST", QStringLiteral("/otp/behave"), script)[QLatin1String("ok")].toBool());
    }
    // As in the app: the code screen took the lock's place over a home
    // screen with fields of its own.
    auto *home = new QWidget;
    new QLineEdit(home);
    m_navigator->push(home);
    m_navigator->pushTransparent(new EnterLock(QStringLiteral("Splash")));
    ForgotPin *screen = openForgotPin();
    const QPointer<ForgotPin> alive(screen);
    // The SMS has to be finished, with its request received and its overlay gone, before typing
    // starts. Otherwise its overlay could be mistaken for that of the verification.
    if (smsFirst) {
        runOutCountdown();
        QTest::mouseClick(button("buttonMsg"), Qt::LeftButton);
        QTRY_COMPARE(otpRequests(QStringLiteral("resend")).size(), 1);
        QTRY_VERIFY(!m_presenter.visible);
    }
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("otpField"));
    field->setFocus();
    // The SMS may already have raised the count, so the fifth character is checked against the
    // present value and not against 0.
    const int shownBefore = m_presenter.shown;
    QTest::keyClicks(field, typed.left(5));
    QCOMPARE(m_presenter.shown, shownBefore); // five characters start nothing
    QTest::keyClicks(field, typed.mid(5));
    // value(0) gives an empty string if no text was shown, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(m_presenter.statusTexts.value(0), QStringLiteral("Please wait…"));

    QTRY_COMPARE(otpRequests(QStringLiteral("verify")).size(), 1);
    if (newPin) {
        QTRY_VERIFY(qobject_cast<LockScreen *>(m_navigator->top()));
        QTRY_VERIFY(!alive);
        // The new PIN takes the keys at once, and again after a click on its boxes.
        auto *newPinScreen = qobject_cast<LockScreen *>(m_navigator->top());
        PinBoxes *boxes = newPinScreen->boxes();
        QTRY_COMPARE(QApplication::focusWidget(), boxes);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QCOMPARE(newPinScreen->service()->enteredPin, QStringLiteral("1"));
        // A second field takes the focus away, so that the click on the boxes has something to win
        // back.
        auto *elsewhere = new QLineEdit(newPinScreen->card());
        elsewhere->show();
        elsewhere->setFocus();
        QTest::mouseClick(boxes, Qt::LeftButton, {}, boxes->boxRect(2).center());
        QCOMPARE(QApplication::focusWidget(), boxes);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        // The click went to the box with index 2, yet the digit follows the "1": a click gives the
        // entry the focus and does not choose a position.
        QCOMPARE(newPinScreen->service()->enteredPin, QStringLiteral("12"));
        // An indicator that leaves nobody the keys as it goes: the entry takes them.
        boxes->clearFocus();
        QTRY_COMPARE(QApplication::focusWidget(), boxes);
    } else {
        QTRY_VERIFY(!m_presenter.visible);
        // Polled as well, since the toast need not be there at the moment the overlay goes.
        QTRY_COMPARE(m_presenter.messages, toasts);
        QCOMPARE(m_navigator->top(), screen);
        QCOMPARE(field->text(), typed); // the field keeps the code
    }
    const QJsonValue sent = otpRequests(QStringLiteral("verify"))[0];
    const Pairs query{{"uid", kPhone}, {"otp", typed}, {"deviceId", "3f2a91bc77"}};
    QCOMPARE(queryOf(sent), query);
    // Compared as a whole object, so the form must hold "number" and nothing else, even when its
    // value is empty.
    QCOMPARE(sent[QLatin1String("fields")].toObject(), (QJsonObject{{"number", formNumber}}));
    // Repeated after both branches, because a verified code must show no toast either.
    QCOMPARE(m_presenter.messages, toasts);
}

void tst_ForgotPin::screenshots_data()
{
    addLayoutDirections();
}

// The countdown and the two buttons, for a look: set TOLVARANE_SHOTS to a folder.
void tst_ForgotPin::screenshots()
{
    const QString shots = qEnvironmentVariable("TOLVARANE_SHOTS");
    if (shots.isEmpty())
        QSKIP("TOLVARANE_SHOTS is not set");
    QFETCH(Qt::LayoutDirection, direction);
    const bool rtl = direction == Qt::RightToLeft;
    // The language is set before the screen is built, so its texts and its direction match the
    // picture's name.
    Navigator::switchLocale(rtl ? QStringLiteral("ur") : QStringLiteral("en"));
    Session::languageCode = rtl ? QStringLiteral("ur") : QStringLiteral("en");
    ForgotPin *screen = openForgotPin();
    QVERIFY(QTest::qWaitForWindowExposed(m_navigator));
    // Four seconds in, the picture shows 26 instead of the starting 30.
    AppTimer::advance(4000);
    const QString tag = rtl ? QStringLiteral("ur") : QStringLiteral("en");
    QVERIFY(m_navigator->grab().save(shots + QStringLiteral("/forgotpin-countdown-%1.png").arg(tag)));
    // Another 27 seconds would bring the buttons, as 4 + 27 = 31; the full 31 do no harm because
    // the timer stops by then.
    runOutCountdown();
    QVERIFY(screen->resend());
    QVERIFY(m_navigator->grab().save(shots + QStringLiteral("/forgotpin-buttons-%1.png").arg(tag)));
    // init() loads no language, so English is put back here.
    Navigator::switchLocale(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

QTEST_MAIN(tst_ForgotPin)
#include "tst_forgotpin.moc"
