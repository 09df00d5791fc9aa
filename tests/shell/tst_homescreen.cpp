// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <closeconfirmdialog.h>
#include <homescreen.h>
#include <myapp.h>
#include <sidebar.h>
#include <sidebaritem.h>
#include <splashscreen.h>
#include <windowmanager.h>

#include <qrclass.h>
#include <sqlhelper.h>

#include <loadingoverlay.h>
#include <navigator.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <keyvaluestore.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>
#include <settle.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_HomeScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sectionForKey_data();
    void sectionForKey();
    void sidebarHasTheSixSections();
    void choosingASectionSwitchesAndKeepsTheSameOne();
    void aNewHomeWindowOpensOnHome();
    void hoverTurnsTheEntryWhite();
    void focusGoesWithTheClickedEntry();
    void closeAsksFirst();
    void yesEndsTheProcessWithTheWritesOnDisk();
    void closeWorksOverTheLoadingOverlay();
    void closeButtonClosesAgainAfterTheHomeWindowGoes();
    void receiverStartsOncePerRun();
    void currencyPrefix_data();
    void currencyPrefix();
    void restoreReappliesTheTheme();
    void focusReadsTheAccessRightAgain();
    void tapBesideAFieldTakesItsFocus();

private:
    HomeScreen *openHome();
    CloseConfirmDialog *confirmation() const
    {
        // Needs an m_app, so openHome has to come first. The search also finds a dialog that is
        // not visible yet, which is why callers wait for isVisible separately.
        return m_app->findChild<CloseConfirmDialog *>("closeConfirmDialog");
    }
    // A pixel of a sidebar entry as drawn now, over the sidebar's own colour.
    static QColor pixel(QWidget *item, const QPoint &at)
    {
        // The parent is grabbed rather than the entry, so parts the entry leaves unpainted show
        // the sidebar behind them. Each call renders again and so sees the current state.
        QWidget *sidebar = item->parentWidget();
        return sidebar->grab().toImage().pixelColor(item->mapTo(sidebar, at));
    }
    // The focus frame's rings near the entry's top edge, where an entry not
    // under the pointer is the sidebar's orange alone.
    static bool paintsFocus(QWidget *item)
    {
        const QColor orange(0xE7, 0x44, 0x25);
        // Looks down the middle column through the top 8 rows, and one pixel that differs is
        // enough. A hovered entry is white there and would count as focused, so callers move the
        // pointer away first.
        for (int y = 0; y < 8; ++y)
            if (pixel(item, QPoint(item->width() / 2, y)) != orange)
                return true;
        return false;
    }

    TestEnv m_env;
    StandInService m_service;
    // Created by the first openHome of a test and deleted in cleanup. It stays null in tests that
    // need no window, such as sectionForKey.
    MyApp *m_app = nullptr;
    // The exit codes handed to the end-process handler, in order. Empty means that nothing tried
    // to end the process.
    QList<int> m_endedWith;
};

void tst_HomeScreen::initTestCase()
{
    QVERIFY(m_service.start());
    // Set once for the whole run. It captures this, which holds because the test object outlives
    // its test functions.
    WindowManager::setEndProcessHandler([this](int code) { m_endedWith.append(code); });
}

void tst_HomeScreen::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    // Session keeps its values in static members, so they would otherwise carry over from the
    // previous test.
    Session::reset();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    // Pretends to be online, so the result does not depend on the network of the machine. A test
    // may override it again, as currencyPrefix does.
    HelperFunctions::setConnectivityOverride(true);
    AppTimer::setManual(true);
    m_endedWith.clear();
}

void tst_HomeScreen::cleanup()
{
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // Qt Test calls cleanup after a failed test too, so a dialog may still be open, or there may
    // be no window at all; the empty list covers that case.
    for (OverlayDialog *dialog : m_app ? m_app->findChildren<OverlayDialog *>() : QList<OverlayDialog *>())
        dialog->close();
    delete m_app;
    // openHome builds a new window only when this is null; a pointer left behind would be used
    // after its deletion.
    m_app = nullptr;
    Settle::postedEvents();
    // Closed after the window is deleted, so no screen is left that could still use the database.
    SQLHelper::closeForTesting();
    AppTimer::setManual(false);
    // The window manager is a single instance for the process, so a home window's wish to be asked
    // first would reach into the next test.
    WindowManager::instance().setPreventClose(false);
}

HomeScreen *tst_HomeScreen::openHome()
{
    // A second call within one test keeps the window and only replaces its screens. The tests for
    // a new home window and for the receiver rely on that.
    if (!m_app) {
        m_app = new MyApp;
        m_app->resize(1000, 700);
    }
    auto *home = new HomeScreen;
    m_app->navigator()->pushAndRemoveAll(home);
    m_app->show();
    // QVERIFY cannot be used in a function that returns a value, so a timeout only warns. The
    // pointer is returned even then, and the caller's own checks fail.
    if (!QTest::qWaitForWindowExposed(m_app) || !QTest::qWaitFor([home] { return home->isLoaded(); }))
        qWarning("the home window did not come up");
    // The pointer stays away from the sidebar unless a test moves it there.
    QTest::mouseMove(m_app, QPoint(m_app->width() / 2, m_app->height() - 5));
    return home;
}

void tst_HomeScreen::sectionForKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("screen");

    // The home section's key is the application name, not its label "Home".
    QTest::newRow("Home") << "Tolvarane" << "CustomerHome";
    QTest::newRow("Cash Book") << "Cash Book" << "CashReport";
    QTest::newRow("Bill Book") << "Bill Book" << "BillBookHome";
    QTest::newRow("Stock Book") << "Stock Book" << "StockHome";
    QTest::newRow("Staff Book") << "Staff Book" << "StaffBookHome";
    QTest::newRow("More") << "More" << "More";
    QTest::newRow("unknown key") << "Reports" << "CustomerHome";
    QTest::newRow("empty key") << "" << "CustomerHome";
    // Keys match exactly: "cash book" falls back to CustomerHome instead of opening CashReport.
    QTest::newRow("other letter case") << "cash book" << "CustomerHome";
}

void tst_HomeScreen::sectionForKey()
{
    QFETCH(QString, key);
    QFETCH(QString, screen);
    // The view is built without a parent or a home window, so the test owns it and deletes it
    // here.
    std::unique_ptr<QWidget> view(HomeScreen::getView(key));
    // The class name comes from the meta-object, so the test needs none of the sections' headers.
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), screen);
}

void tst_HomeScreen::sidebarHasTheSixSections()
{
    HomeScreen *home = openHome();
    const QList<SidebarItem *> items = home->sidebar()->items();
    QStringList labels, keys;
    for (SidebarItem *item : items) {
        labels << item->label();
        keys << item->property("sectionKey").toString();
        QVERIFY(item->height() >= 80);
    }
    // The order counts as well as the texts, because other tests pick entries by index: 0 is Home,
    // 1 Cash Book and 3 Stock Book.
    QCOMPARE(labels, (QStringList{"Home", "Cash Book", "Bill Book", "Stock Book", "Staff Book", "More"}));
    QCOMPARE(keys, (QStringList{"Tolvarane", "Cash Book", "Bill Book", "Stock Book", "Staff Book", "More"}));
    QCOMPARE(home->sidebar()->width(), 100);
    // The entries stand at the top of the column.
    QCOMPARE(items.first()->y(), 0);
}

void tst_HomeScreen::choosingASectionSwitchesAndKeepsTheSameOne()
{
    HomeScreen *home = openHome();
    const QList<SidebarItem *> items = home->sidebar()->items();
    // A QPointer becomes null when its widget is deleted, which is how the test sees the old
    // section go.
    QPointer<QWidget> ledger = home->section();

    QTest::mouseClick(items.at(1), Qt::LeftButton);
    QCOMPARE(home->selectedKey(), QString("Cash Book"));
    QCOMPARE(QString::fromLatin1(home->section()->metaObject()->className()), QString("CashReport"));
    QVERIFY(items.at(1)->isSelected());
    QVERIFY(!items.at(0)->isSelected());
    QTRY_VERIFY(!ledger); // the section left went with its services

    QPointer<QWidget> cash = home->section();
    QTest::mouseClick(items.at(1), Qt::LeftButton);
    // Clicking the chosen entry again must keep the same widget; a rebuilt section would have
    // another address and lose what the user had open.
    QCOMPARE(home->section(), cash.data());

    QTest::mouseClick(items.at(0), Qt::LeftButton);
    QCOMPARE(QString::fromLatin1(home->section()->metaObject()->className()), QString("CustomerHome"));
    QVERIFY(home->section() != ledger.data());
}

void tst_HomeScreen::aNewHomeWindowOpensOnHome()
{
    HomeScreen *home = openHome();
    home->_handleItemSelected("More");
    // This replaces the first home window, so home is not to be used after this line.
    HomeScreen *again = openHome();
    QCOMPARE(again->selectedKey(), QString("Tolvarane"));
    QVERIFY(again->sidebar()->items().first()->isSelected());
}

void tst_HomeScreen::hoverTurnsTheEntryWhite()
{
    HomeScreen *home = openHome();
    SidebarItem *cash = home->sidebar()->items().at(1);
    const QColor orange(0xE7, 0x44, 0x25);
    // The point (10, 5) shows plain background, clear of the white bar checked at x 1 below.
    QCOMPARE(pixel(cash, QPoint(10, 5)), orange);
    QCOMPARE(cash->currentIcon(), QString(":/assets/svg/cashBook_white.svg"));

    // Sent straight to the entry, so the check does not depend on where the real pointer is.
    // sendEvent returns after the event is handled, so no wait is needed.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), cash->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(cash, &enter);
    QVERIFY(cash->isHovered());
    QCOMPARE(pixel(cash, QPoint(10, 5)), QColor(Qt::white));
    QCOMPARE(cash->currentIcon(), QString(":/assets/svg/cashBook.svg"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cash, &leave);
    QCOMPARE(pixel(cash, QPoint(10, 5)), orange);

    // The chosen entry carries the white bar at its leading edge.
    SidebarItem *first = home->sidebar()->items().first();
    QCOMPARE(pixel(first, QPoint(1, first->height() / 2)), QColor(Qt::white));
    // Width minus 2 is the trailing edge: x 98 in a 100 pixel wide entry. Orange there shows that
    // the bar is at one side only.
    QCOMPARE(pixel(first, QPoint(first->width() - 2, first->height() / 2)), orange);
}

// A click on an entry takes the focus from the entry that had it, and shows
// no frame; focus that came by the keyboard does.
void tst_HomeScreen::focusGoesWithTheClickedEntry()
{
    HomeScreen *home = openHome();
    m_app->activateWindow();
    // A widget has the keyboard focus only in the active window; without this wait the hasFocus
    // checks could fail at random.
    QVERIFY(QTest::qWaitForWindowActive(m_app));
    const QList<SidebarItem *> items = home->sidebar()->items();
    SidebarItem *first = items.at(0);
    SidebarItem *stock = items.at(3);
    // The pointer leaves the entry it is over (the activation may have put it there).
    const auto pointerAway = [](SidebarItem *item) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(item, &leave);
        return !item->isHovered();
    };
    QVERIFY(pointerAway(first));
    // The window gives its first entry the focus as it opens: no frame then.
    if (first->hasFocus())
        QVERIFY(!paintsFocus(first));
    // Setting the focus on a widget that already has it sends no focus event, so the Tab reason
    // would never arrive.
    first->clearFocus();
    first->setFocus(Qt::TabFocusReason);
    QVERIFY(first->hasFocus());
    QVERIFY2(paintsFocus(first), "Tab focus shows no frame");

    QTest::mouseClick(stock, Qt::LeftButton);
    QCOMPARE(home->selectedKey(), QStringLiteral("Stock Book"));
    QVERIFY(!first->hasFocus());
    QVERIFY2(!paintsFocus(first), "the entry left behind still shows the focus");
    // A click can leave the entry hovered and white, which paintsFocus would take for a frame.
    QVERIFY(pointerAway(stock));
    QVERIFY2(!paintsFocus(stock), "a click shows a focus frame");

    // Reached from the keyboard, the entry shows the frame.
    stock->setFocus(Qt::BacktabFocusReason);
    QVERIFY(paintsFocus(stock));
}

void tst_HomeScreen::closeAsksFirst()
{
    openHome();
    // close returns false when the window refuses the close event; the question is asked instead.
    QVERIFY(!m_app->close());
    QVERIFY(m_app->isVisible());
    CloseConfirmDialog *dialog = confirmation();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto *title = dialog->findChild<QLabel *>("closeConfirmTitle");
    QCOMPARE(title->text(), QString("Are you sure you want to close this window?"));

    // Becomes null once the dialog is deleted, so the wait below proves that it is gone and not
    // just hidden.
    QPointer<CloseConfirmDialog> guard(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>("closeNo"), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QVERIFY(m_app->isVisible());
    QVERIFY(m_endedWith.isEmpty());

    // A click beside the card keeps the window as well.
    QVERIFY(!m_app->close());
    guard = confirmation();
    QVERIFY(guard);
    // The point (3, 3) is in the dialog's top left corner, outside the card.
    QTest::mouseClick(guard, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(!guard);
    QVERIFY(m_endedWith.isEmpty());
}

void tst_HomeScreen::yesEndsTheProcessWithTheWritesOnDisk()
{
    openHome();
    AppSharedPref::saveInfo("device_activity_date", "2024-05-01 10:00:00"); // not yet on disk
    QVERIFY(!m_app->close());
    QVERIFY(confirmation());
    QTest::mouseClick(confirmation()->findChild<QPushButton *>("closeYes"), Qt::LeftButton);
    // Compared without waiting, so the handler has to be called while the click is being handled.
    QCOMPARE(m_endedWith, QList<int>{0});
    // Reads the file itself, since asking the store could return the value from memory and prove
    // nothing about the disk.
    QFile file(KeyValueStore::instance().filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("2024-05-01 10:00:00"));
}

// A loading overlay (a backup waiting for the service) never keeps the
// window open: the confirmation stands above it and takes the click.
void tst_HomeScreen::closeWorksOverTheLoadingOverlay()
{
    openHome();
    LoadingOverlay::show(QStringLiteral("Please wait…"));
    QVERIFY(LoadingOverlay::isShow());
    QVERIFY(!m_app->close());
    CloseConfirmDialog *dialog = confirmation();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    auto *yes = dialog->findChild<QPushButton *>("closeYes");
    // The button's centre in window coordinates, because both childAt and the click through the
    // window handle expect them.
    const QPoint at = yes->mapTo(m_app, yes->rect().center());
    // childAt returns the topmost visible child at the point, so an overlay above the button would
    // be found instead.
    QCOMPARE(m_app->childAt(at), yes);
    // A toast that comes meanwhile stays beneath it.
    LoadingOverlay::showToast(QStringLiteral("No Internet!"));
    QCOMPARE(m_app->childAt(at), yes);
    // Through the window, as a real click: whatever lies on top takes it.
    QTest::mouseClick(m_app->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(m_endedWith, QList<int>{0});
    // The overlay is shown through static functions, so the test takes it down itself.
    LoadingOverlay::dismiss();
}

void tst_HomeScreen::closeButtonClosesAgainAfterTheHomeWindowGoes()
{
    openHome();
    // A logout shows the splash, then the login screen.
    auto *splash = new SplashScreen;
    splash->setStartsOnShow(false);
    m_app->navigator()->pushAndRemoveAll(splash);
    // The removed screen may be deleted a little later. Closing before that could still bring up
    // the question.
    QTRY_VERIFY(!m_app->findChild<HomeScreen *>());
    QVERIFY(m_app->close());
    QVERIFY(!m_app->isVisible());
    QVERIFY(!confirmation());
}

void tst_HomeScreen::receiverStartsOncePerRun()
{
    // Stored before openHome, because the home window decides about the receiver while it loads.
    AppSharedPref::savebollInfo("isMigrated", true);
    AppSharedPref::savebollInfo("sync", true);
    Session::phone = "+923001234567";
    openHome();
    QVERIFY(Session::socketStarted);
    // The number is stored without its leading plus, while Session::phone was set with it.
    QCOMPARE(AppSharedPref::getInfo("phone"), QString("923001234567"));

    // The second home window of the run leaves the receiver alone.
    Session::phone = "+923009999999";
    openHome();
    QCOMPARE(Session::phone, QString("+923009999999"));
    // Still the first number: had the receiver started again, the second one would have been
    // stored.
    QCOMPARE(AppSharedPref::getInfo("phone"), QString("923001234567"));
}

void tst_HomeScreen::currencyPrefix_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("rupee sign") << QString::fromUtf8("₨") << true << "Rs ";
    QTest::newRow("nothing stored") << "" << true << "Rs ";
    // A currency other than the rupee sign is used as it is with a blank added, so "$" becomes "$
    // ".
    QTest::newRow("dollar") << "$" << true << "$ ";
    QTest::newRow("dollar, offline") << "$" << false << "$ ";
}

void tst_HomeScreen::currencyPrefix()
{
    QFETCH(QString, currency);
    QFETCH(bool, online);
    QFETCH(QString, prefix);
    HelperFunctions::setConnectivityOverride(online);
    AppSharedPref::saveInfo("currency", currency);
    // A value that no row expects, so a home window that leaves the prefix alone fails.
    Session::currencyPrefix = "stale";
    openHome();
    QCOMPARE(Session::currencyPrefix, prefix);
}

void tst_HomeScreen::restoreReappliesTheTheme()
{
    openHome();
    AppSharedPref::savebollInfo("isDark", true);
    // Saving the flag changes nothing on screen by itself; the restore event makes the application
    // read it and set the palette.
    WindowManager::instance().notify("restore");
    QVERIFY(Session::isDark);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x12, 0x12, 0x12));
    // The palette belongs to the whole application, so going back to light also leaves it light
    // for the tests that follow.
    AppSharedPref::savebollInfo("isDark", false);
    WindowManager::instance().notify("restore");
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
}

void tst_HomeScreen::focusReadsTheAccessRightAgain()
{
    openHome();
    // The phone and the device key together name the record seeded below, under
    // Users/phone/Devices/key; if either differs, the access right is not found.
    Session::phone = "923001234567";
    AppSharedPref::saveInfo("deviceFbKey", "dev-key");
    AppSharedPref::saveInfo("idToken", "any-id-token");
    AppSharedPref::saveInfo("access", "r");
    m_service.control("POST", "/seed",
                      QJsonObject{{"rtdb", QJsonObject{{"Users/923001234567/Devices/dev-key",
                                                        QJsonObject{{"access", "rw"},
                                                                    {"removed", "false"}}}}}});
    WindowManager::instance().notify("focus");
    // The answer comes from the service over the network, so the new right arrives some time after
    // notify returns.
    QTRY_COMPARE(AppSharedPref::getInfo("access"), QString("rw"));

    // Set back to "r", so that "rw" can only come from a second read, this time caused by
    // maximize.
    AppSharedPref::saveInfo("access", "r");
    WindowManager::instance().notify("maximize");
    QTRY_COMPARE(AppSharedPref::getInfo("access"), QString("rw"));
}

void tst_HomeScreen::tapBesideAFieldTakesItsFocus()
{
    HomeScreen *home = openHome();
    auto *field = new QLineEdit(home->section());
    auto *button = new QPushButton("Save", home->section());
    field->setGeometry(20, 20, 200, 30);
    button->setGeometry(20, 70, 100, 30);
    // Children added to a parent that is already visible stay hidden until shown, and a hidden
    // field cannot take the focus.
    field->show();
    button->show();
    m_app->activateWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    // A control takes the focus for itself.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->hasFocus());

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // The point (400, 400) is clear of both controls: the field ends before x 220 and y 50, the
    // button before x 120 and y 100.
    QTest::mouseClick(home->section(), Qt::LeftButton, {}, QPoint(400, 400));
    QVERIFY(!field->hasFocus());
    // The focus is dropped altogether, not passed on to another widget such as a sidebar entry.
    QCOMPARE(QApplication::focusWidget(), nullptr);
}

QTEST_MAIN(tst_HomeScreen)
#include "tst_homescreen.moc"
