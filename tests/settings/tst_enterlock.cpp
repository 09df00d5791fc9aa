// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <confirmscreen.h>
#include <enterlock.h>
#include <enterlockservice.h>
#include <lockscreen.h>
#include <pinboxes.h>


#include <customerhome.h>
#include <homeclassservice.h>
#include <sqlhelper.h>

#include <colorclass.h>
#include <decoratedbox.h>
#include <materialtransparentroute.h>
#include <navigator.h>
#include <textlink.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <layoutdirections.h>
#include <pinhash.h>
#include <recordingpresenter.h>
#include <session.h>
#include <testenv.h>

#include <s.h>

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Drives the PIN lock page as a user would: keys go to its digit boxes, and the outcome is read
// from the service's entered PIN, the filled boxes, the presenter's messages and the navigator's
// page stack. For each test init() builds a navigator with one white page and stores an enabled
// lock whose PIN is 1234. openLock() then puts the lock on top, so a test that needs other
// preferences writes them before that call. The entry rules are tested on the boxes alone, without
// a navigator.
class tst_EnterLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entryTakesAsciiDigitsOnly_data();
    void entryTakesAsciiDigitsOnly();
    void entryHasNoClipboardMenuOrInputMethod();
    void boxesMirrorRightToLeft_data();
    void boxesMirrorRightToLeft();
    void lockShowsItsPanel();
    void threeDigitsRunNoCheck();
    void wrongPinEmptiesTheBoxesAndTheFieldKeepsItsDigits();
    void rightPinClosesThePage();
    void screenBeneathIsInertWhileLocked();
    void focusGoesBackAfterTheRightPin();
    void emptyPinRefusesEveryPin_data();
    void emptyPinRefusesEveryPin();
    void lockOffDrawsNothing();
    void lockOffTakesNoKeys();
    void backRequestsAreSwallowed();
    void reenteringTheCustomerSectionLocksAgain();
    void screenshots();

private:
    EnterLock *openLock();
    static QString key(const char *name) { return QString::fromLatin1(name); }
    // Key by key as a keyboard of any layout sends them; "\b" is Backspace.
    static void type(QWidget *widget, const QString &text)
    {
        // Backspace is sent as a real key, the other characters as text only.
        for (const QChar c : text) {
            if (c == u'\b') {
                QTest::keyClick(widget, Qt::Key_Backspace);
                continue;
            }
            // The key code is left unknown and only the text is filled in, so an entry that judged
            // by key code would take nothing. Sent straight to the widget, the event needs neither
            // focus nor a visible window.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(widget, &press);
        }
    }
    static QColor at(QWidget *widget, const QPoint &point)
    {
        // Renders the widget anew on each call, so a retried check sees later paint states. The
        // point counts image pixels, which equal widget coordinates at a scale factor of 1.
        return widget->grab().toImage().pixelColor(point);
    }

    TestEnv m_env;
    RecordingPresenter m_presenter;
    // Owns the window and its pages. Resetting it twice is harmless, which matters because one
    // test already drops it before cleanup() does.
    std::unique_ptr<Navigator> m_navigator;
};

void tst_EnterLock::initTestCase()
{
    // The texts are loaded once; the tests compare labels with S::of() and the refusal with the
    // English "Wrong Pin".
    S::load(QStringLiteral("en"));
}

void tst_EnterLock::init()
{
    m_env.renew();
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    m_navigator = std::make_unique<Navigator>();
    m_navigator->resize(1000, 700);
    // A page of known colour under the lock. lockOffDrawsNothing() computes the veil's shade from
    // this white, and the focus and input tests add their controls to it, finding it by its object
    // name.
    auto *beneath = new QWidget;
    beneath->setObjectName(QStringLiteral("beneath"));
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not be drawn.
    beneath->setAutoFillBackground(true);
    QPalette palette = beneath->palette();
    palette.setColor(QPalette::Window, Qt::white);
    beneath->setPalette(palette);
    m_navigator->pushAndRemoveAll(beneath);
    // EnterLock::open() is given no navigator, so it has to be registered before a test opens the
    // lock.
    GlobalKey::setNavigator(m_navigator.get());
    m_navigator->show();
    AppSharedPref::savebollInfo(key("enabled"), true);
    // The preference holds the hash of the PIN, not its digits, so a test that types 1234 goes
    // through the same comparison as the application.
    AppSharedPref::saveInfo(key("pin"), PinHash::hash(QStringLiteral("1234")));
}

void tst_EnterLock::cleanup()
{
    m_navigator.reset();
    // Pages that were closed with deleteLater() are still waiting for an event loop. Delivering
    // these events now keeps them from living on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the lock through its public entry point and fetches it from the page stack. The result is
// null if no lock page was pushed, and it remains the navigator's property, not the caller's.
EnterLock *tst_EnterLock::openLock()
{
    EnterLock::open(QStringLiteral("Splash"));
    return m_navigator->topmost<EnterLock>();
}

void tst_EnterLock::entryTakesAsciiDigitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters between digits") << "0a1b2" << "012";
    QTest::newRow("symbols and blanks") << "!@ 7-+." << "7";
    // The fifth digit is dropped; it neither replaces the last one nor shifts the first one out.
    QTest::newRow("fifth digit refused") << "98765" << "9876";
    // An Arabic-Indic one, an extended Arabic-Indic two and a plain 3, since the escape ends after
    // four hex digits. Unicode counts the first two as digits as well, so a test with
    // QChar::isDigit() would wrongly keep them.
    QTest::newRow("other scripts' digits") << QStringLiteral("\u0661\u06F23") << "3";
    // Goes 1, 12, back to 1, then 13: Backspace removes the last digit only.
    QTest::newRow("backspace") << "12\b3" << "13";
    QTest::newRow("backspace on empty") << "\b\b5" << "5";
}

void tst_EnterLock::entryTakesAsciiDigitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    PinBoxes boxes;
    QSignalSpy changes(&boxes, &PinBoxes::textChanged);
    type(&boxes, typed);
    QCOMPARE(boxes.text(), kept);
    // The signal carries the whole text, not the single character, and its last emission must
    // match what the widget holds.
    QCOMPARE(changes.last().at(0).toString(), kept);
    // The boxes must stay reachable with the Tab key.
    QVERIFY(boxes.focusPolicy() & Qt::TabFocus);
}

void tst_EnterLock::entryHasNoClipboardMenuOrInputMethod()
{
    PinBoxes boxes;
    boxes.show();
    // The clipboard holds digits the entry would accept when typed, so an empty result shows that
    // pasting itself is refused, not the content.
    QGuiApplication::clipboard()->setText(QStringLiteral("5678"));
    QTest::keyClick(&boxes, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&boxes, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(boxes.text(), QString());

    // Now copying and cutting: with 12 entered, the clipboard must still hold 5678 and the entry
    // must still hold 12. Ctrl+A is included because the letter must not be taken as input either.
    QTest::keyClicks(&boxes, QStringLiteral("12"));
    QTest::keyClick(&boxes, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&boxes, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&boxes, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5678"));
    QCOMPARE(boxes.text(), QStringLiteral("12"));

    // Input methods deliver text by their own event and not by key presses, so blocking keys alone
    // would let this digit in.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("3"));
    QCoreApplication::sendEvent(&boxes, &composed);
    QCOMPARE(boxes.text(), QStringLiteral("12"));
    QVERIFY(!boxes.testAttribute(Qt::WA_InputMethodEnabled));

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), boxes.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&boxes, &menu);
    // Gives a menu the chance to appear; without it the loop below could pass too early.
    QCoreApplication::processEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMenu *>(top) || !top->isVisible());
    // Nothing the widget tells about itself carries the digits.
    QVERIFY(!boxes.accessibleName().contains(u'1') && !boxes.toolTip().contains(u'1'));
}

void tst_EnterLock::boxesMirrorRightToLeft_data()
{
    // The helper supplies the "direction" column that the test fetches.
    addLayoutDirections();
}

void tst_EnterLock::boxesMirrorRightToLeft()
{
    QFETCH(Qt::LayoutDirection, direction);
    PinBoxes boxes;
    boxes.setLayoutDirection(direction);
    // Fills one box without typing, so the drawing is tested apart from the entry rules.
    boxes.setFilled(1);
    // Four boxes of 40 with three gaps of 10 make 190 by 40.
    QCOMPARE(boxes.size(), QSize(4 * 40 + 3 * 10, 40));
    const QImage image = boxes.grab().toImage();
    const QColor filled = ColorClass::color(ColorClass::accent);
    const QColor empty = ColorClass::color(ColorClass::white);
    // The slots from the left edge: the first digit's box leads the reading direction.
    const int first = direction == Qt::LeftToRight ? 0 : 3;
    for (int slot = 0; slot < 4; ++slot) {
        // A box and its gap take 50, so the centres lie at 20, 70, 120 and 170. Left to right the
        // filled one is at 20, right to left at 170.
        const QPoint centre(slot * 50 + 20, 20);
        QCOMPARE(image.pixelColor(centre), slot == first ? filled : empty);
    }
    // boxRect() counts in reading order, so box 0 must lie in the left half only when the
    // direction is left to right.
    QCOMPARE(boxes.boxRect(0).center().x() < boxes.width() / 2, direction == Qt::LeftToRight);
}

void tst_EnterLock::lockShowsItsPanel()
{
    EnterLock *lock = openLock();
    QVERIFY(lock);
    // The tag given to open() has to arrive both at the page and at its service.
    QCOMPARE(lock->tag(), QStringLiteral("Splash"));
    QCOMPARE(lock->service()->tag, QStringLiteral("Splash"));
    QVERIFY(lock->lockShown());
    // Over the page beneath, not in place of it.
    QCOMPARE(m_navigator->pages().size(), 2);
    QVERIFY(m_navigator->findChild<QWidget *>("beneath")->isVisible());
    QCOMPARE(lock->title()->text(), S::of().tolvarane_locked());
    QCOMPARE(lock->prompt()->text(), S::of().enter_tolvarane_pin());
    QCOMPARE(lock->forgotLink()->text(), S::of().ForgotPIN());
    // Retried, since the card gets its final size and the boxes get the focus only once the page
    // has been laid out and activated.
    QTRY_COMPARE(lock->card()->boxRect().size(), QSize(400, 400));
    QTRY_COMPARE(QApplication::focusWidget(), lock->boxes());
}

void tst_EnterLock::threeDigitsRunNoCheck()
{
    EnterLock *lock = openLock();
    QTest::keyClicks(lock->boxes(), QStringLiteral("123"));
    // Each digit reaches the service at once; what waits for the fourth digit is the comparison.
    // Hence three filled boxes, no message and the lock still on top.
    QCOMPARE(lock->service()->enteredPin, QStringLiteral("123"));
    QCOMPARE(lock->boxes()->filled(), 3);
    QVERIFY(m_presenter.messages.isEmpty());
    QCOMPARE(m_navigator->top(), lock);
}

void tst_EnterLock::wrongPinEmptiesTheBoxesAndTheFieldKeepsItsDigits()
{
    EnterLock *lock = openLock();
    // The fourth digit starts the check by itself; there is no confirm button to press.
    QTest::keyClicks(lock->boxes(), QStringLiteral("4321"));
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Wrong Pin")});
    QCOMPARE(lock->boxes()->filled(), 0);
    QCOMPARE(lock->service()->enteredPin, QString());
    // What the boxes show and what the entry holds are separate. After a refusal the display and
    // the service's PIN are empty, but the entry still has all four digits, so another digit would
    // be the fifth and be refused until something is deleted.
    QCOMPARE(lock->boxes()->text(), QStringLiteral("4321"));
    QCOMPARE(m_navigator->top(), lock);

    // A deletion refreshes the boxes from the field; the next digit checks again.
    QTest::keyClick(lock->boxes(), Qt::Key_Backspace);
    QCOMPARE(lock->boxes()->filled(), 3);
    // Backspace left 432, so this makes 4329, a full PIN again and a second refusal. The four
    // backspaces sent later are needed for the same reason: they make room for 1234.
    QTest::keyClicks(lock->boxes(), QStringLiteral("9"));
    QCOMPARE(m_presenter.messages.size(), 2);
    QCOMPARE(m_navigator->top(), lock);

    // No limit and no wait: the right PIN still opens.
    QTest::keyClicks(lock->boxes(), QStringLiteral("\b\b\b\b1234"));
    QTRY_VERIFY(!m_navigator->contains(lock));
    // Still two: the right PIN adds no message.
    QCOMPARE(m_presenter.messages.size(), 2);
}

void tst_EnterLock::rightPinClosesThePage()
{
    // A QPointer turns null when the page is destroyed. It can therefore tell leaving the page
    // stack, which happens at once, from the deletion that follows after the exit.
    QPointer<EnterLock> lock = openLock();
    QTest::keyClicks(lock->boxes(), QStringLiteral("1234"));
    QVERIFY(!m_navigator->contains(lock));
    QCOMPARE(m_navigator->top()->objectName(), QStringLiteral("beneath"));
    QTRY_VERIFY(!lock); // gone after its exit, its service with it
    QVERIFY(m_presenter.messages.isEmpty());
}

namespace {

// Every object a screen reader reaches from the navigator down.
QList<QObject *> accessibleTree(QObject *root)
{
    // Walks the tree with a list used as a stack, so the order of the result means nothing;
    // callers only ask whether an object is in it.
    QList<QObject *> found;
    QList<QAccessibleInterface *> open{QAccessible::queryAccessibleInterface(root)};
    while (!open.isEmpty()) {
        QAccessibleInterface *node = open.takeLast();
        // A child index may yield no interface, and such an entry is skipped.
        if (!node)
            continue;
        found << node->object();
        for (int i = 0; i < node->childCount(); ++i)
            open << node->child(i);
    }
    return found;
}

} // namespace

// The screen beneath shows through the veil, but neither the keyboard, the
// pointer nor the accessibility interface reaches it: it is disabled and out
// of the tree a screen reader reads, until the right PIN. The lock with its
// panel off leaves it as it was.
void tst_EnterLock::screenBeneathIsInertWhileLocked()
{
    auto *beneath = m_navigator->findChild<QWidget *>("beneath");
    auto *button = new QPushButton(QStringLiteral("You Gave"), beneath);
    // The page is already visible, and a child added to a visible parent stays hidden until it is
    // shown.
    button->show();
    int pressed = 0;
    connect(button, &QPushButton::clicked, this, [&pressed] { ++pressed; });
    // The starting point: the button can be reached before the lock opens, so its absence later is
    // the lock's doing.
    QVERIFY(accessibleTree(m_navigator.get()).contains(button));

    QPointer<EnterLock> lock = openLock();
    QVERIFY(beneath->isVisible());
    // The page is what gets disabled; Qt reports a child of a disabled widget as disabled too.
    QVERIFY(!button->isEnabled());
    const QList<QObject *> locked = accessibleTree(m_navigator.get());
    QVERIFY(!locked.contains(beneath) && !locked.contains(button));
    QVERIFY(locked.contains(lock->boxes()));
    // Fetched directly from the button, past the tree, to try the press a screen reader could
    // still request through an interface it already holds. The same interface is used again after
    // unlocking.
    QAccessibleInterface *access = QAccessible::queryAccessibleInterface(button);
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!button->isDown()); // a press starts its click at once
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(pressed, 0);

    QTest::keyClicks(lock->boxes(), QStringLiteral("1234"));
    QVERIFY(button->isEnabled());
    QVERIFY(accessibleTree(m_navigator.get()).contains(button));
    // The press animates its click; the one refused while locked adds none.
    access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click is animated and arrives a moment later, so the check is retried. A count of 2
    // would mean that the press made while locked had only been postponed.
    QTRY_COMPARE(pressed, 1);

    // With the lock off, the page is still opened but must leave the button enabled and in the
    // tree.
    AppSharedPref::savebollInfo(key("enabled"), false);
    EnterLock *off = openLock();
    QVERIFY(off && !off->lockShown());
    QVERIFY(button->isEnabled());
    QVERIFY(accessibleTree(m_navigator.get()).contains(button));
}

// The control that held the keys before the lock holds them again after
// the right PIN, not the first control of the window.
void tst_EnterLock::focusGoesBackAfterTheRightPin()
{
    auto *beneath = m_navigator->findChild<QWidget *>("beneath");
    auto *layout = new QVBoxLayout(beneath);
    // Comes first in the focus order. If the focus were merely handed to the window after
    // unlocking, it could land here and not on the button that had it.
    auto *first = new QPushButton(QStringLiteral("Home"), beneath);
    auto *held = new QPushButton(QStringLiteral("You Gave"), beneath);
    layout->addWidget(first);
    layout->addWidget(held);
    m_navigator->activateWindow();
    // QApplication::focusWidget() names a widget only while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_navigator.get()));
    held->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), held);

    QPointer<EnterLock> lock = openLock();
    // The focus must have moved to the boxes first; otherwise the last check would pass without
    // anything having been given back.
    QTRY_VERIFY(lock->boxes()->hasFocus());
    QTest::keyClicks(lock->boxes(), QStringLiteral("1234"));
    QVERIFY(!m_navigator->contains(lock));
    QCOMPARE(QApplication::focusWidget(), held);
}

void tst_EnterLock::emptyPinRefusesEveryPin_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("four zeros") << "0000";
    QTest::newRow("any digits") << "1234";
}

void tst_EnterLock::emptyPinRefusesEveryPin()
{
    QFETCH(QString, typed);
    // Replaces the hash stored by init(). With the lock enabled, an empty stored PIN must refuse
    // entries rather than let everyone in.
    AppSharedPref::saveInfo(key("pin"), QString());
    EnterLock *lock = openLock();
    QTest::keyClicks(lock->boxes(), typed);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Wrong Pin")});
    QCOMPARE(m_navigator->top(), lock);
}

void tst_EnterLock::lockOffDrawsNothing()
{
    const QPoint corner(5, 5);
    // Sampled before the lock opens, as the reference for the undrawn page.
    const QColor bare = at(m_navigator.get(), corner);
    AppSharedPref::savebollInfo(key("enabled"), false);
    // The page object exists even when the lock is off; only its panel and veil are missing.
    EnterLock *off = openLock();
    QVERIFY(!off->lockShown());
    QVERIFY(!off->card()->isVisible());
    QCoreApplication::processEvents(); // the page paints before its pixel is read
    QTRY_COMPARE(at(m_navigator.get(), corner), bare);

    // On: the screen beneath shows through a half-black veil.
    AppSharedPref::savebollInfo(key("enabled"), true);
    EnterLock *on = openLock();
    QVERIFY(on->lockShown());
    // Half black over white gives about 127 (0x7F). The tolerance of 2 allows for rounding in the
    // blending, and the retry for the time the veil takes to appear.
    QTRY_VERIFY(qAbs(at(m_navigator.get(), corner).red() - 0x7F) <= 2);
}

// The undrawn lock leaves the keyboard to the screen beneath: typed digits
// reach its field and no PIN check runs.
void tst_EnterLock::lockOffTakesNoKeys()
{
    auto *beneath = m_navigator->findChild<QWidget *>("beneath");
    auto *field = new QLineEdit(beneath);
    field->setObjectName(QStringLiteral("beneathField"));
    field->show();
    m_navigator->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_navigator.get()));
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);

    AppSharedPref::savebollInfo(key("enabled"), false);
    EnterLock *off = openLock();
    QVERIFY(off && !off->lockShown());
    QCOMPARE(QApplication::focusWidget(), field);
    QVERIFY(!off->boxes()->hasFocus());
    // Sent to whichever widget has the focus rather than to the field by name, so digits taken by
    // the hidden lock would show up as a missing text.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QCOMPARE(field->text(), QStringLiteral("1234"));
    QVERIFY(off->service()->enteredPin.isEmpty());
    QVERIFY(m_presenter.messages.isEmpty());

    // A click in the field beneath keeps the keys there too.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    QCOMPARE(field->text(), QStringLiteral("12345"));
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_EnterLock::backRequestsAreSwallowed()
{
    EnterLock *lock = openLock();
    // Tried on the boxes, which normally have the focus, and on the page itself, since a key the
    // boxes ignore travels on to their parent.
    for (QWidget *target : {static_cast<QWidget *>(lock->boxes()), static_cast<QWidget *>(lock)}) {
        QTest::keyClick(target, Qt::Key_Escape);
        QTest::keyClick(target, Qt::Key_Back);
    }
    // The mouse's back button is a third way to ask for the previous page.
    QTest::mouseClick(lock, Qt::BackButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(m_navigator->top(), lock);
    QVERIFY(lock->isVisible());
}

// The shell's wiring: the lock each time the section is built, once per build,
// and not again for the section that is only shown again.
void tst_EnterLock::reenteringTheCustomerSectionLocksAgain()
{
    SQLHelper::closeForTesting();
    Session::reset();
    // Keeps the customer section offline, so building it does not depend on a network.
    HelperFunctions::setConnectivityOverride(false);
    Session::businessId = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"),
        QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("Rs"), QStringLiteral("biz")));
    // Takes the place of the application shell: one page whose sections are built and deleted in
    // turn.
    auto *host = new QWidget;
    auto *layout = new QVBoxLayout(host);
    m_navigator->pushAndRemoveAll(host);
    for (int visit = 1; visit <= 2; ++visit) {
        auto *section = new CustomerHome;
        // Connected before the section enters the layout, so a request made while it is first
        // shown is not lost.
        connect(section->service(), &HomeClassService::pinLockRequested, section,
                &EnterLock::lockCustomerSection);
        layout->addWidget(section);
        QTRY_VERIFY(m_navigator->topmost<EnterLock>());
        // The host and one lock: a single build must not stack two locks.
        QCOMPARE(m_navigator->pages().size(), 2);
        QTest::keyClicks(m_navigator->topmost<EnterLock>()->boxes(), QStringLiteral("1234"));
        QVERIFY(!m_navigator->topmost<EnterLock>());

        // Shows the same object again without rebuilding it, which must not ask for the PIN a
        // second time.
        section->hide();
        section->show();
        QCoreApplication::processEvents();
        QVERIFY(!m_navigator->topmost<EnterLock>());
        delete section; // another sidebar entry takes its place
    }
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // The window and its section go before the database is closed, so nothing that reads from it
    // is left.
    m_navigator.reset();
    SQLHelper::closeForTesting();
}

void tst_EnterLock::screenshots()
{
    // Meant for producing pictures by hand; without a target folder the test is reported as
    // skipped, not as passed.
    if (qEnvironmentVariableIsEmpty("TOLVARANE_SHOT_DIR"))
        QSKIP("TOLVARANE_SHOT_DIR not set");
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        Session::languageCode = language;
        Navigator::switchLocale(language);
        // The suffix is taken from the direction actually in force, so a locale switch that failed
        // to mirror the window shows in the file name.
        const QString suffix = language + (QApplication::isRightToLeft() ? "-rtl" : "-ltr");
        EnterLock *lock = openLock();
        QTest::keyClicks(lock->boxes(), QStringLiteral("12"));
        // Waits out the page transition plus a margin of 50 ms, so the picture does not catch the
        // lock half faded in.
        QTest::qWait(MaterialTransparentRoute::transitionMilliseconds + 50);
        QVERIFY(m_navigator->grab().save(folder + "/lock-" + suffix + ".png"));

        auto *newPin = new LockScreen(QStringLiteral("forgotPin"));
        m_navigator->pushReplacement(newPin);
        QTest::keyClicks(newPin->boxes(), QStringLiteral("1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the page replaced
        QVERIFY(m_navigator->grab().save(folder + "/newpin-" + suffix + ".png"));
        // With the 1 typed above this completes a four-digit PIN, and the page moves on to its
        // confirmation by itself.
        QTest::keyClicks(newPin->boxes(), QStringLiteral("234"));
        auto *confirm = m_navigator->topmost<ConfirmScreen>();
        QVERIFY(confirm);
        // One digit short of four, so the confirmation is not evaluated and the page is still
        // there for the picture.
        QTest::keyClicks(confirm->boxes(), QStringLiteral("123"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the page replaced
        QVERIFY(m_navigator->grab().save(folder + "/confirm-" + suffix + ".png"));
        // Empties the stack, so the next language starts from a bare page.
        m_navigator->pushAndRemoveAll(new QWidget);
    }
    // The language is shared by the whole program, so it is set back for whatever runs next.
    Session::languageCode = QStringLiteral("en");
    Navigator::switchLocale(QStringLiteral("en"));
}

QTEST_MAIN(tst_EnterLock)
#include "tst_enterlock.moc"
