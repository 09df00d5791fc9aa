// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "scenarioapp.h"

#include <homescreen.h>
#include <myapp.h>
#include <sidebar.h>
#include <sidebaritem.h>
#include <windowmanager.h>

#include <alldata.h>
#include <cashreportservice.h>
#include <firebasedata.h>
#include <qrclass.h>
#include <stockhome.h>

#include <sqlhelper.h>

#include <countrycodechip.h>
#include <loadingoverlay.h>
#include <navigator.h>
#include <overlaydialog.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <keyvaluestore.h>
#include <parentclass.h>
#include <session.h>
#include <tokenrenewal.h>
#include <uploadframe.h>
#include <uploadhold.h>

#include <serverrecords.h>
#include <settle.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextEdit>
#include <QUuid>

namespace {

// Twice the default kTimeoutMs of 20000, for the one wait that spans the account's download after
// a sign-in.
constexpr int kDownloadTimeoutMs = 40000;

// A widget can be visible and still have no area before its layout has run, and a click at its
// centre would then hit nothing. Null is accepted and counts as not shown, so the result of find()
// can be passed straight in.
bool shown(const QWidget *widget)
{
    return widget && widget->isVisible() && !widget->size().isEmpty();
}

} // namespace

ScenarioApp::ScenarioApp()
    : m_env(std::in_place)
    , m_readerName(QStringLiteral("scenarioReader-") + QUuid::createUuid().toString(QUuid::Id128))
{
    // "Yes" on the close question ends the process in the app; here it is
    // only noted by the log.
    WindowManager::setEndProcessHandler([](int code) { qInfo("scenario: the app asked to end with %d", code); });
}

// Leaves m_env empty, which sends start() down its joining branch. The ready info is only kept
// here; nothing is contacted before start().
ScenarioApp::ScenarioApp(const QJsonObject &standInReadyInfo)
    : m_joined(standInReadyInfo)
    , m_readerName(QStringLiteral("scenarioReader-") + QUuid::createUuid().toString(QUuid::Id128))
{
    // "Yes" on the close question ends the process in the app; here it is
    // only noted by the log.
    WindowManager::setEndProcessHandler([](int code) { qInfo("scenario: the app asked to end with %d", code); });
}

// quit() can end in resetProcessState(), which switches the clock to manual, so the clock is
// handed back only after it. Both overrides are process-wide and would otherwise reach whatever
// runs next in the test process.
ScenarioApp::~ScenarioApp()
{
    quit();
    HelperFunctions::setConnectivityOverride(std::nullopt);
    AppTimer::setManual(false);
}

QJsonObject ScenarioApp::businessRecord(qint64 serverId, const QString &name)
{
    return ServerRecords::business(serverId, name);
}

// With kUserId 77 the uuid becomes "u-77". An empty array means the default shop 501, so it cannot
// be used to ask for an account without any shop.
QJsonObject ScenarioApp::freshAccount(const QJsonArray &businesses)
{
    return {{"phone", kPhone},
            {"password", kPassword},
            {"userId", kUserId},
            {"uuid", QStringLiteral("u-%1").arg(kUserId)},
            {"approveDevices", "rwd"},
            {"businesses",
             businesses.isEmpty() ? QJsonArray{businessRecord(kBusinessId, kBusinessName)} : businesses}};
}

// The fixed false lets callers write `return condition || fail(...)`. A later call replaces the
// earlier reason: when settle() fails inside a wait and the caller then fails too, lastError()
// gives the caller's words and the log keeps both.
bool ScenarioApp::fail(const QString &why)
{
    m_error = why;
    qWarning().noquote() << "scenario:" << why << "(top screen:" << topScreen() << ")";
    return false;
}

// ---- the process ----

QString ScenarioApp::profilePath() const
{
    // Without an own environment the profile is the parent of the configuration folder:
    // XDG_CONFIG_HOME of /tmp/b/config gives /tmp/b.
    return m_env ? m_env->path() : QFileInfo(qEnvironmentVariable("XDG_CONFIG_HOME")).absolutePath();
}

// May be called again on the same object: the window goes first, so none is left running on a
// profile that is being replaced. m_started is set only after the service came up or was joined,
// so a failed start can be tried again.
bool ScenarioApp::start()
{
    quit();
    if (!m_env) {
        if (!m_started && !m_service.attach(m_joined))
            return fail(QStringLiteral("no stand-in to join"));
        m_started = true;
        resetProcessState();
        HelperFunctions::setConnectivityOverride(true);
        m_service.pointPreferencesAtMe();
        return true;
    }
    if (!m_started) {
        if (!m_service.start())
            return fail(QStringLiteral("the stand-in service did not start"));
        m_started = true;
    }
    if (!m_service.reset())
        return fail(QStringLiteral("the stand-in did not reset"));
    // The order matters: the profile is renewed before the reset because the preference store then
    // reads the disk again, and the service's addresses are written last so that they land in the
    // new profile.
    m_env->renew();
    resetProcessState();
    // The stand-in is on loopback; the machine's own link state plays no part.
    HelperFunctions::setConnectivityOverride(true);
    m_service.pointPreferencesAtMe();
    return true;
}

bool ScenarioApp::seed(const QJsonObject &account)
{
    return m_service.seedAccount(account) || fail(QStringLiteral("the account was not seeded"));
}

// What a new process would have: no receiver, no database connection, no
// session, no preference store in memory, no listener, no waiting delay.
void ScenarioApp::resetProcessState()
{
    // What follows is reached through classes and singletons, not through m_app, so deleting the
    // window does not by itself clear it. Static state added to the app that must not carry over
    // into the next launch needs its own line here.
    ParentClass::disposeSocket(); // its client belongs to the application object
    SQLHelper::closeForTesting();
    FirebaseAuth::tearDown();
    Session::reset();
    TokenRenewal::resetRenewalCounts();
    KeyValueStore::resetInstance(); // writes back, then reads the disk again
    // The event bus keeps no listener of its own: each goes with its owner,
    // and every owner went with the window.
    // The device registry, the event guards, the picked lines, the country
    // lists and the stock PDF rows of the shared utility class.
    ParentClass::list.clear();
    ParentClass::Fulllist.clear();
    ParentClass::deviceNodeFound = false;
    ParentClass::activeDeviceCount = 0;
    ParentClass::transGuard = ParentClass::inventoryGuard = ParentClass::stockGuard = false;
    ParentClass::invoiceGuard = ParentClass::attendanceGuard = ParentClass::staffGuard = false;
    ParentClass::selectedItems.clear();
    ParentClass::selectedItemsINOUt.clear();
    ParentClass::pdfList.clear();
    // The re-download's walk and the catch-up flag.
    AllData::catchUpRunning = false;
    AllData::redownloadMode = AllData::Mode::Background;
    AllData::businessIdList.clear();
    AllData::clientIdList = {};
    AllData::businessIndex = 0;
    FirebaseData::startedSteps.clear();
    CashReportService::loadedEntryLink.clear();
    StockHome::myTabs.clear();
    UploadFrame::forgetOwedPasses();
    WindowManager::instance().setPreventClose(false);
    // The clock stays manual from here on, so the app's delays run out only as advance() moves it.
    AppTimer::setManual(true); // also drops every waiting action
}

// Refuses a second window, because the process-wide state serves one at a time; start() or quit()
// comes first. Clearing m_error makes a later lastError() speak of this launch or what followed
// it.
bool ScenarioApp::launch()
{
    if (m_app)
        return fail(QStringLiteral("launch with a window already up"));
    m_error.clear();
    // The window has no parent and is deleted by quit(). m_app is a QPointer, so it turns null if
    // the window is destroyed in some other way.
    m_app = new MyApp;
    m_app->resize(1280, 800);
    m_app->show();
    if (!QTest::qWaitForWindowExposed(m_app))
        return fail(QStringLiteral("the window was not exposed"));
    // The splash routes after 2 s (signed in) or 3 s.
    const auto routed = [this] {
        // The PIN lock counts as an arrival only when a home window lies beneath it, which is what
        // lockedHome() checks.
        const QString top = topScreen();
        return top == QLatin1String("HomeScreen") || top == QLatin1String("QrClass") || lockedHome();
    };
    // At most 30 steps of 100 ms, ending as soon as a screen is reached: a signed-in start stops
    // near 2000 ms, so the clock does not run on into the home window's own delays. The result of
    // advance() is ignored because the wait below decides.
    for (int moved = 0; moved < 3000 && !routed(); moved += 100)
        advance(100);
    if (!waitFor(routed))
        return fail(QStringLiteral("the splash routed nowhere"));
    if (topScreen() == QLatin1String("QrClass"))
        return waitForLoginScreen();
    HomeScreen *screen = home() ? home() : lockedHome();
    // The guarded pointer matters because the wait handles events: if the screen is replaced
    // meanwhile, the condition stays false and the wait times out instead of reading a deleted
    // object.
    if (!waitFor([screen = QPointer<HomeScreen>(screen)] { return screen && screen->isLoaded(); }))
        return fail(QStringLiteral("the home window did not load"));
    return true;
}

bool ScenarioApp::waitForLoginScreen()
{
    // Until the screen is laid out its links have no room to take a click.
    if (!waitFor([this] { return shown(find(QStringLiteral("qrModeLink"))); }))
        return fail(QStringLiteral("the login screen did not come up"));
    return true;
}

// Takes the login screen in its QR mode, since the first click is on the link that leads to the
// password pane. A step that fails ends the call and leaves its reason in lastError().
bool ScenarioApp::signIn(const QString &mobile, const QString &password)
{
    if (topScreen() != QLatin1String("QrClass"))
        return fail(QStringLiteral("signIn away from the login screen"));
    if (!click(QStringLiteral("qrModeLink")))
        return false;
    if (!waitFor([this] { return shown(find(QStringLiteral("passwordPane"))); }))
        return fail(QStringLiteral("the password pane did not open"));
    // The mobile number is typed without its country code, so the chip has to supply it: 92 and
    // 3001234567 make kPhone, 923001234567. With another code on the chip the sign-in would be for
    // a different number.
    auto *chip = find<CountryCodeChip>(QStringLiteral("countryChip"));
    if (!chip || chip->shownDialCode().remove(u'+') != QLatin1String("92"))
        return fail(QStringLiteral("the country chip does not show +92: ")
                    + (chip ? chip->shownDialCode() : QStringLiteral("no chip")));
    if (!type(QStringLiteral("mobileField"), mobile) || !type(QStringLiteral("codeField"), password))
        return false;
    if (!click(QStringLiteral("signInButton")))
        return false;
    return afterSignIn();
}

bool ScenarioApp::signInByQr(const QString &phone)
{
    if (topScreen() != QLatin1String("QrClass"))
        return fail(QStringLiteral("signInByQr away from the login screen"));
    // waitFor() also settles the network, so the requests behind the login screen are answered
    // before the scan is played.
    if (!waitFor([this] { return shown(find(QStringLiteral("qrImage"))); }))
        return fail(QStringLiteral("no QR code on screen"));
    if (!m_service.scanQr({}, phone))
        return fail(QStringLiteral("the scan reached no subscriber"));
    return afterSignIn();
}

// From "Sign in" to a session with its rights: the download, the home
// window, the registry pass (200 ms after the login) with its device record,
// the receiver's start (3 s after the home window), and the rights read when
// the window is activated.
bool ScenarioApp::afterSignIn()
{
    if (!waitFor([this] { return home() != nullptr; }, kDownloadTimeoutMs))
        return fail(QStringLiteral("no home window after the sign-in"));
    HomeScreen *screen = home();
    if (!waitFor([screen = QPointer<HomeScreen>(screen)] { return screen && screen->isLoaded(); }))
        return fail(QStringLiteral("the home window did not load"));
    // A toast may stay up, since it is a message and not a running load. isShow() is asked first,
    // so the state is read only while the overlay is up.
    if (!waitFor([] { return !LoadingOverlay::isShow() || LoadingOverlay::instance()->state() == LoadingOverlay::State::Toast; }))
        return fail(QStringLiteral("the login's loader stayed up"));
    // One move covers both the 200 ms and the 3 s delay. It goes in 30 steps of 100 ms with the
    // network settled after each, so the registry pass is answered well before the receiver
    // starts.
    if (!advance(3000))
        return false;
    if (!waitFor([] { return !AppSharedPref::getInfo(QStringLiteral("deviceServerId")).isEmpty(); }))
        return fail(QStringLiteral("the registry pass sent no device record"));
    // "rwd" is the approveDevices value of freshAccount(). An account that leads to other stored
    // rights makes the sign-in fail here.
    return activate(QStringLiteral("rwd"));
}

// The event is sent directly, so the scenario does not depend on the platform giving the window
// focus. sendEvent() returns after the handlers have run; only the replies they asked for remain
// to be waited for. The rights must match exactly: "rw" does not satisfy "rwd". Empty rights skip
// that check and just settle.
bool ScenarioApp::activate(const QString &rights)
{
    if (!m_app)
        return fail(QStringLiteral("activate without a window"));
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(m_app, &activation);
    if (!rights.isEmpty()
        && !waitFor([&rights] { return AppSharedPref::getInfo(QStringLiteral("access")) == rights; }))
        return fail(QStringLiteral("the stored rights are \"%1\", not \"%2\"")
                        .arg(AppSharedPref::getInfo(QStringLiteral("access")), rights));
    return settle();
}

void ScenarioApp::quit()
{
    if (!m_app && !m_started)
        return;
    // Replies in flight are handled while the objects that asked for them still exist.
    settle();
    for (OverlayDialog *dialog : m_app ? m_app->findChildren<OverlayDialog *>() : QList<OverlayDialog *>())
        dialog->close();
    delete m_app.data();
    // The pages and services the window let go of with deleteLater().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Tearing the window down may have posted events or started requests of its own, so the
    // network is settled again before the shared state goes.
    settle();
    // Only logged: quit() returns nothing, so a hold left behind does not fail the scenario by
    // itself.
    if (UploadHold::count() != 0)
        qWarning("scenario: %d upload holds outlived the window", UploadHold::count());
    resetProcessState();
}

bool ScenarioApp::restart()
{
    quit();
    m_service.pointPreferencesAtMe(); // the same ports: the stored values hold
    return launch();
}

// ---- the window ----

MyApp *ScenarioApp::window() const
{
    return m_app.data();
}

Navigator *ScenarioApp::navigator() const
{
    return m_app ? m_app->navigator() : nullptr;
}

// Null whenever another screen is on top, the PIN lock included, so it also serves as the test for
// "the home window is in front".
HomeScreen *ScenarioApp::home() const
{
    Navigator *nav = navigator();
    return nav ? qobject_cast<HomeScreen *>(nav->top()) : nullptr;
}

HomeScreen *ScenarioApp::lockedHome() const
{
    Navigator *nav = navigator();
    if (!nav || topScreen() != QLatin1String("EnterLock"))
        return nullptr;
    return nav->topmost<HomeScreen>();
}

// The name comes from the meta-object, so the literals compared with it in this file have to
// follow when a screen class is renamed. Empty without a window or a top screen.
QString ScenarioApp::topScreen() const
{
    Navigator *nav = navigator();
    QWidget *top = nav ? nav->top() : nullptr;
    return top ? QString::fromLatin1(top->metaObject()->className()) : QString();
}

bool ScenarioApp::openSection(const QString &key)
{
    HomeScreen *screen = home();
    if (!screen)
        return fail(QStringLiteral("openSection without the home window"));
    // The loop is left right after the click, so the list is not walked further once the click has
    // changed the window.
    for (SidebarItem *item : screen->sidebar()->items()) {
        if (item->property("sectionKey").toString() == key) {
            if (!click(item))
                return false;
            // Both conditions are needed: the selected key can change before the section's page is
            // laid out and able to take clicks.
            return waitFor([screen = QPointer<HomeScreen>(screen), key] {
                       return screen && screen->selectedKey() == key && shown(screen->section());
                   })
                || fail(QStringLiteral("the section %1 did not open").arg(key));
        }
    }
    return fail(QStringLiteral("no sidebar entry %1").arg(key));
}

// Closes one layer a round, the last visible dialog found first, and looks again because closing
// one may change what is open. With four layers open, the fifth round finds none and answers true;
// the limit keeps a dialog that ignores Escape from looping forever.
bool ScenarioApp::closeLayers()
{
    for (int round = 0; round < 5; ++round) {
        QWidget *open = nullptr;
        for (OverlayDialog *dialog : m_app ? m_app->findChildren<OverlayDialog *>() : QList<OverlayDialog *>())
            if (dialog->isVisible())
                open = dialog;
        // The business detail panel lies over the window as a dialog does.
        if (QWidget *panel = find(QStringLiteral("BusienssProfile")); !open && panel && panel->isVisible())
            open = panel;
        if (!open)
            return true;
        QTest::keyClick(open, Qt::Key_Escape);
        if (!settle())
            return fail(QStringLiteral("closing %1").arg(open->objectName()));
    }
    return fail(QStringLiteral("a dialog stayed open after Escape"));
}

bool ScenarioApp::chooseLanguage(const QString &code)
{
    // Nothing is clicked when the language is already set, so the window then stays on its current
    // section.
    if (Session::languageCode == code)
        return true;
    // Each step runs only if the one before it worked. The general reason replaces the step's own
    // in lastError(), but the step's line stays in the log.
    if (!closeLayers() || !openSection(QStringLiteral("More")) || !click(QStringLiteral("settingsEntry"))
        || !click(QStringLiteral("languageRow")) || !click(QStringLiteral("languageRow_") + code))
        return fail(QStringLiteral("the language sheet did not offer ") + code);
    return waitFor([&] { return Session::languageCode == code; })
           || fail(QStringLiteral("the language is %1, not %2").arg(Session::languageCode, code));
}

bool ScenarioApp::logOut()
{
    const auto onTop = [this](const char *screen) { return topScreen() == QLatin1String(screen); };
    // The wait does not move the manual clock. An upload that still sits behind an app delay has
    // to be brought on with advance() before logOut() is called.
    if (!waitFor([] { return SQLHelper::getCountOfNotSynced() == 0; }))
        return fail(QStringLiteral("rows were still not uploaded"));
    if (!closeLayers() || !openSection(QStringLiteral("More")) || !click(QStringLiteral("logoutEntry"))
        || !waitForWidget(QStringLiteral("logoutConfirm")) || !click(QStringLiteral("logoutConfirm")))
        return fail(QStringLiteral("the logout was not offered"));
    // The splash, which goes on to the login screen 3 s later.
    if (!waitFor([&] { return onTop("SplashScreen"); }) || !advance(3000) || !waitFor([&] { return onTop("QrClass"); })
        || !waitForWidget(QStringLiteral("qrModeLink")))
        return fail(QStringLiteral("the logout ended on ") + topScreen());
    return true;
}

bool ScenarioApp::switchBusiness(const QString &name)
{
    // The header is looked up inside the party list because other screens have a "businessName"
    // too. If it is missing, click() gets null and fails with a reason.
    if (!click(findIn(QStringLiteral("partyListPane"), QStringLiteral("businessName")))
        || !waitForWidget(QStringLiteral("BusinessHome")))
        return false;
    QWidget *row = nullptr;
    if (!waitFor([&] { return (row = findWithText(QStringLiteral("businessRow"), name)) != nullptr; }))
        return fail(QStringLiteral("no business row %1").arg(name));
    // The click alone proves nothing; the header has to name the shop. textOf() drops the isolate
    // marks first, so `name` is given without them.
    return click(row) && (waitFor([&] {
               return textOf(findIn(QStringLiteral("partyListPane"), QStringLiteral("businessName"))) == name;
           }) || fail(QStringLiteral("the party list does not name %1").arg(name)));
}

// The window's own widgets come first and those of other top-level windows after them. find()
// reads the list from the back, so a match in a separate dialog wins over one in the window.
QList<QWidget *> ScenarioApp::findAll(const QString &objectName) const
{
    QList<QWidget *> found;
    QList<QWidget *> roots;
    if (m_app)
        roots.append(m_app);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != m_app.data() && !roots.contains(top))
            roots.append(top);
    for (QWidget *root : roots) {
        if (root->objectName() == objectName)
            found.append(root);
        found.append(root->findChildren<QWidget *>(objectName));
    }
    return found;
}

// Falls back to the last hidden match when none is visible, so a result that is not null does not
// mean the widget is on screen. Callers that need that test it with shown() or use
// waitForWidget().
QWidget *ScenarioApp::find(const QString &objectName) const
{
    const QList<QWidget *> all = findAll(objectName);
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return all.isEmpty() ? nullptr : all.last();
}

// Chooses as find() does, but only among the descendants of the ancestor that find() returns.
QWidget *ScenarioApp::findIn(const QString &ancestorName, const QString &objectName) const
{
    QWidget *ancestor = find(ancestorName);
    if (!ancestor)
        return nullptr;
    const QList<QWidget *> all = ancestor->findChildren<QWidget *>(objectName);
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return all.isEmpty() ? nullptr : all.last();
}

// Goes from the front, so the first visible match wins, the reverse of find(). The text must match
// in full; a part of a label is not enough.
QWidget *ScenarioApp::findWithText(const QString &objectName, const QString &text) const
{
    for (QWidget *widget : findAll(objectName)) {
        if (!widget->isVisible())
            continue;
        if (textOf(widget) == text)
            return widget;
        for (const QLabel *label : widget->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == text)
                return widget;
    }
    return nullptr;
}

QWidget *ScenarioApp::waitForWidget(const QString &objectName, int timeoutMs)
{
    if (!waitFor([&] { return shown(find(objectName)); }, timeoutMs)) {
        fail(QStringLiteral("%1 was not shown").arg(objectName));
        return nullptr;
    }
    // Looked up again because waitFor() handles events after the condition held, and the widget
    // seen then may have been replaced.
    return find(objectName);
}

bool ScenarioApp::click(const QString &objectName)
{
    QWidget *widget = waitForWidget(objectName);
    return widget && click(widget);
}

// True means the click was delivered, not that it had an effect, so callers wait for the result
// themselves.
bool ScenarioApp::click(QWidget *widget)
{
    if (!shown(widget))
        return fail(QStringLiteral("click on a widget not shown: ")
                    + (widget ? widget->objectName() : QStringLiteral("none")));
    // A disabled widget ignores the mouse, so without this check the step would pass and the
    // failure would show up somewhere later.
    if (!widget->isEnabled())
        return fail(QStringLiteral("click on a disabled widget: ") + widget->objectName());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    return true;
}

bool ScenarioApp::type(const QString &objectName, const QString &text, bool replace)
{
    QWidget *widget = waitForWidget(objectName);
    if (!widget)
        return false;
    if (!widget->hasFocus())
        widget->setFocus(Qt::MouseFocusReason);
    if (replace) {
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            line->selectAll();
        else if (auto *edit = qobject_cast<QTextEdit *>(widget))
            edit->selectAll();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            plain->selectAll();
        // Removes the selection, so with "123" in the field and "45" to type the field ends as
        // "45", and an empty `text` simply clears it. An already empty field gets no extra key
        // press.
        if (!textOf(widget).isEmpty())
            QTest::keyClick(widget, Qt::Key_Backspace);
    }
    QTest::keyClicks(widget, text);
    return true;
}

bool ScenarioApp::key(const QString &objectName, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *widget = objectName.isEmpty() ? QApplication::focusWidget() : waitForWidget(objectName);
    if (!widget)
        return fail(QStringLiteral("no widget for the key press"));
    QTest::keyClick(widget, key, modifiers);
    return true;
}

// Widgets of other kinds are asked for their "text" property, which gives an empty string when
// there is none. The marks are dropped from labels only: a label holding U+2068, Bilal, U+2069
// reads as "Bilal".
QString ScenarioApp::textOf(const QWidget *widget)
{
    if (!widget)
        return {};
    // The isolate marks around a name from outside are not seen.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text().remove(QRegularExpression(QStringLiteral("[\u2066-\u2069]")));
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->toPlainText();
    return widget->property("text").toString();
}

// Empty both for a widget that does not exist and for one without text; find() tells them apart.
QString ScenarioApp::text(const QString &objectName) const
{
    return textOf(find(objectName));
}

QStringList ScenarioApp::labels(const QString &objectName) const
{
    QWidget *root = objectName.isEmpty() ? m_app.data() : find(objectName);
    QStringList texts;
    if (!root)
        return texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible())
            texts.append(label->text());
    return texts;
}

// ---- views ----

QAbstractItemModel *ScenarioApp::model(const QString &viewName) const
{
    auto *view = find<QAbstractItemView>(viewName);
    return view ? view->model() : nullptr;
}

// A cell without data gives an empty string and is not skipped, so positions in the list equal row
// numbers.
QStringList ScenarioApp::rows(const QString &viewName, int role) const
{
    QStringList values;
    if (QAbstractItemModel *m = model(viewName))
        for (int row = 0; row < m->rowCount(); ++row)
            values.append(m->index(row, 0).data(role).toString());
    return values;
}

// -1 stands for no view or no model, so a missing list is not mistaken for an empty one, which
// gives 0.
int ScenarioApp::rowCount(const QString &viewName) const
{
    QAbstractItemModel *m = model(viewName);
    return m ? m->rowCount() : -1;
}

bool ScenarioApp::clickRow(const QString &viewName, int row)
{
    auto *view = find<QAbstractItemView>(viewName);
    if (!shown(view) || !view->model() || row < 0 || row >= view->model()->rowCount())
        return fail(QStringLiteral("no row %1 in %2").arg(row).arg(viewName));
    const QModelIndex index = view->model()->index(row, 0);
    // visualRect() is in viewport coordinates, so a row scrolled out of sight would put the click
    // outside the viewport. The click goes to the viewport because that is where item views take
    // the mouse.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

// ---- the database ----

QString ScenarioApp::databasePath() const
{
    return SQLHelper::databasePath();
}

// The rows of a read-only query on its own connection, each with its
// column names in order.
QList<QList<std::pair<QString, QVariant>>> ScenarioApp::read(const QString &query,
                                                           const QVariantList &binds) const
{
    // The inner block makes the query and the connection handle go out of scope before
    // removeDatabase(), which warns about a connection still in use. Opening anew on each call
    // follows the database path as it is now.
    QList<QList<std::pair<QString, QVariant>>> result;
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_readerName);
        reader.setDatabaseName(databasePath());
        reader.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!reader.open()) {
            qWarning().noquote() << "scenario: the reader did not open:" << reader.lastError().text();
        } else {
            QSqlQuery q(reader);
            q.prepare(query);
            for (const QVariant &value : binds)
                q.addBindValue(value);
            // Only logged: the loop below then gets no rows, so a failed query gives the same
            // empty result as one that matched nothing.
            if (!q.exec())
                qWarning().noquote() << "scenario: the query failed:" << q.lastError().text();
            while (q.next()) {
                QList<std::pair<QString, QVariant>> row;
                const QSqlRecord record = q.record();
                for (int i = 0; i < record.count(); ++i)
                    row.append({record.fieldName(i), q.value(i)});
                result.append(row);
            }
        }
        reader.close();
    }
    QSqlDatabase::removeDatabase(m_readerName);
    return result;
}

// A map holds one value for each name, so of two columns called "id" the later one remains. Give
// such columns an alias in the query.
QList<QVariantMap> ScenarioApp::sql(const QString &query, const QVariantList &binds) const
{
    QList<QVariantMap> rows;
    for (const auto &row : read(query, binds)) {
        QVariantMap map;
        for (const auto &[name, value] : row)
            map.insert(name, value);
        rows.append(map);
    }
    return rows;
}

// Uses read() because a map sorts by name: for "SELECT name, id" its first entry would be id,
// while the first column is name. No row and a failed query both give an invalid value.
QVariant ScenarioApp::sqlValue(const QString &query, const QVariantList &binds) const
{
    const auto rows = read(query, binds);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first().second;
}

// ---- time ----

bool ScenarioApp::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    // A condition that times out sets no reason, so callers add their own. The timeout applies to
    // the condition and then again to the network, so a call can take up to twice as long. The
    // condition is not checked again after settling.
    if (!QTest::qWaitFor(done, timeoutMs))
        return false;
    return settle(timeoutMs);
}

bool ScenarioApp::settle(int timeoutMs)
{
    return Settle::networkIdle(timeoutMs) || fail(QStringLiteral("the network stayed busy"));
}

bool ScenarioApp::advance(int milliseconds, int stepMs)
{
    // At least 1, since a step of 0 would never end the loop. The last step is cut to what
    // remains: advance(250, 100) moves 100, 100 and 50. Settling after each step lets a reply
    // start its own delay before the clock moves on.
    const int step = qMax(1, stepMs);
    for (int moved = 0; moved < milliseconds; moved += step) {
        AppTimer::advance(qMin(step, milliseconds - moved));
        if (!settle())
            return false;
    }
    return true;
}
