// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homescreen.h>
#include <myapp.h>
#include <sidebar.h>
#include <sidebaritem.h>
#include <windowmanager.h>

#include <kitbutton.h>
#include <pinboxes.h>

#include <sqlhelper.h>

#include <navigator.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <localenotifier.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>
#include <settle.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Counts the LanguageChange events a screen receives.
class LanguageProbe : public QWidget
{
public:
    using QWidget::QWidget;
    // Read after a switch; exactly 1 is expected there, so a switch that translates the screens
    // twice is noticed.
    int changes = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        // The base class still gets the event, so the probe behaves like any other widget.
        QWidget::changeEvent(event);
    }
};

// Follows a language from its stored code to what the home window shows. loadLanguage turns the
// stored code into the Session values, and Navigator::switchLocale then changes direction and
// texts in the open window. Both act on state shared by the whole process, so cleanup switches
// back to "en".
class tst_LocaleSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsLeftToRight();
    void loadLanguage_data();
    void loadLanguage();
    void switchFollowsTheLanguageRow_data();
    void switchFollowsTheLanguageRow();

private:
    HomeScreen *openHome();

    TestEnv m_env;
    StandInService m_service;
    MyApp *m_app = nullptr;
};

void tst_LocaleSwitch::initTestCase()
{
    QVERIFY(m_service.start());
}

void tst_LocaleSwitch::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    Session::reset();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    // Offline in all tests here, so the home window loads the same way whatever the network does.
    HelperFunctions::setConnectivityOverride(false);
    AppTimer::setManual(true);
}

void tst_LocaleSwitch::cleanup()
{
    HelperFunctions::setConnectivityOverride(std::nullopt);
    delete m_app;
    m_app = nullptr;
    Settle::postedEvents();
    SQLHelper::closeForTesting();
    AppTimer::setManual(false);
    // The layout direction belongs to the application and survives the deleted window; a
    // right-to-left row would otherwise leave it turned for the next test.
    Navigator::switchLocale("en");
    WindowManager::instance().setPreventClose(false);
}

HomeScreen *tst_LocaleSwitch::openHome()
{
    // Always builds a new window. A test that calls this twice has to delete m_app first, as
    // startsLeftToRight does, or the first window leaks.
    m_app = new MyApp;
    m_app->resize(1000, 700);
    auto *home = new HomeScreen;
    m_app->navigator()->pushAndRemoveAll(home);
    m_app->show();
    if (!QTest::qWaitForWindowExposed(m_app) || !QTest::qWaitFor([home] { return home->isLoaded(); }))
        qWarning("the home window did not come up");
    // The pointer stays away from the sidebar unless a test moves it there.
    QTest::mouseMove(m_app, QPoint(m_app->width() / 2, m_app->height() - 5));
    return home;
}

void tst_LocaleSwitch::startsLeftToRight()
{
    // Whatever came before (a system language written right to left), the
    // root starts left to right, with the interface language "en".
    QApplication::setLayoutDirection(Qt::RightToLeft);
    HomeScreen *home = openHome();
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(Session::languageCode, QString("en"));
    QCOMPARE(home->sidebar()->x(), 0);
    // A language stored by an earlier run is not applied.
    AppSharedPref::saveInfo("language", "ur");
    delete m_app;
    m_app = nullptr;
    Settle::postedEvents();
    openHome();
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(Session::languageCode, QString("en"));
}

void tst_LocaleSwitch::loadLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<int>("mark");

    QTest::newRow("ur") << "ur" << "ur" << 2;
    QTest::newRow("Roman Urdu") << "as" << "as" << 1;
    // A code can be a valid interface language and still have no row to mark: "sd" is kept and the
    // mark is -1, so code that uses the mark as an index has to allow for that.
    QTest::newRow("Sindhi has no row") << "sd" << "sd" << -1;
    QTest::newRow("ps") << "ps" << "ps" << 3;
    QTest::newRow("fa") << "fa" << "fa" << 4;
    QTest::newRow("ar") << "ar" << "ar" << 5;
    QTest::newRow("en") << "en" << "en" << 0;
    QTest::newRow("nothing stored") << "" << "en" << 0;
    // Codes match exactly. "UR" gives the interface "en" with mark 0, while the chosen code stays
    // "UR".
    QTest::newRow("upper case") << "UR" << "en" << 0;
    QTest::newRow("with a blank") << " ur" << "en" << 0;
}

void tst_LocaleSwitch::loadLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, interface);
    QFETCH(int, mark);
    AppSharedPref::saveInfo("language", stored);
    ParentClass::loadLanguage();
    // The chosen code keeps the stored text unchanged, even where languageCode falls back to "en".
    QCOMPARE(Session::chosenLanguageCode, stored);
    QCOMPARE(Session::languageCode, interface);
    QCOMPARE(Session::languageMark, mark);
}

void tst_LocaleSwitch::switchFollowsTheLanguageRow_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("rightToLeft");
    // What changeSize makes of 16: the English row keeps 16, the others get 14.
    QTest::addColumn<int>("sixteen");
    // The caption under the total to give, from the picked catalogue.
    QTest::addColumn<QString>("youWillGive");

    QTest::newRow("Urdu") << "ur" << "ur" << true << 14 << QStringLiteral("آپ کو دینے ہیں");
    QTest::newRow("Pashto") << "ps" << "ps" << true << 14 << QStringLiteral("  تاسو ورکړو");
    QTest::newRow("Persian") << "fa" << "fa" << true << 14 << QStringLiteral("آپ کو دینے ہیں");
    QTest::newRow("Arabic") << "ar" << "ar" << true << 14 << QStringLiteral("ستعطي");
    // The stored code and the locale differ here: "as" is saved, but the switch is made to "az".
    // Passing the stored code on would not be the same.
    QTest::newRow("Roman Urdu") << "as" << "az" << false << 14 << QStringLiteral("Aapko dene hain");
    QTest::newRow("English") << "en" << "en" << false << 16 << QStringLiteral("You will give");
}

// What a row of the language sheet does: store the code, load the language
// globals, switch the locale.
void tst_LocaleSwitch::switchFollowsTheLanguageRow()
{
    QFETCH(QString, stored);
    QFETCH(QString, locale);
    QFETCH(bool, rightToLeft);
    QFETCH(int, sixteen);
    QFETCH(QString, youWillGive);

    HomeScreen *home = openHome();
    // A child of the open section, so it also relies on the switch keeping that section: a rebuilt
    // one would delete the probe.
    auto *probe = new LanguageProbe(home->section());
    QSignalSpy localeChanged(LocaleNotifier::instance(), &LocaleNotifier::changed);

    // The order matters: loadLanguage reads the stored code, and the switch comes last so that
    // widgets reading their texts again find the Session values already set.
    AppSharedPref::saveInfo("language", stored);
    ParentClass::loadLanguage();
    Navigator::switchLocale(locale);

    QCOMPARE(localeChanged.size(), 1);
    // One event for one switch. Qt passes a language change from a widget on to its children, so
    // sending it to the section as well would count 2.
    QCOMPARE(probe->changes, 1);
    QCOMPARE(QApplication::layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(home->isRightToLeft(), rightToLeft);
    QCOMPARE(ParentClass::changeSize(16), sixteen);

    // The sidebar stands at the leading edge, its bar at the entry's leading edge.
    QTRY_COMPARE(home->sidebar()->x(), rightToLeft ? home->width() - 100 : 0);
    const int sectionX = home->section()->mapTo(home, QPoint(0, 0)).x();
    // The section must not lie under the sidebar: right to left, its right edge ends where the
    // sidebar begins; left to right, it starts at 100 or later.
    QVERIFY(rightToLeft ? sectionX + home->section()->width() <= home->sidebar()->x()
                        : sectionX >= 100);
    SidebarItem *first = home->sidebar()->items().first();
    const QImage drawn = home->sidebar()->grab().toImage();
    const QColor orange(0xE7, 0x44, 0x25);
    const int middle = first->y() + first->height() / 2;
    // The bar changes sides with the direction: x 98 of a 100 pixel entry when right to left, x 1
    // otherwise. The opposite edge must be plain orange.
    QCOMPARE(drawn.pixelColor(rightToLeft ? first->width() - 2 : 1, middle), QColor(Qt::white));
    QCOMPARE(drawn.pixelColor(rightToLeft ? 1 : first->width() - 2, middle), orange);

    // The open section re-reads its texts and turns with the layout.
    QWidget *totals = home->findChild<QWidget *>("totalsCard");
    QVERIFY(totals);
    QStringList captions;
    // Collects every label of the card, so the test does not depend on which one holds the
    // caption, and a failure can print them all.
    for (const QLabel *label : totals->findChildren<QLabel *>())
        captions.append(label->text());
    QVERIFY2(captions.contains(youWillGive), qPrintable(captions.join(u'|')));
    QCOMPARE(totals->findChild<QLabel *>("totalsChevron")->text(), rightToLeft ? "‹" : "›");
    // The name's button turns with the layout; its arrow trails the name.
    QCOMPARE(home->findChild<KitButton *>("businessName")->layoutDirection(),
             rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QCOMPARE(home->findChild<QListView *>("partyList")->isRightToLeft(), rightToLeft);
    // A screen built after the switch reads the new direction: the first
    // digit's box leads.
    PinBoxes boxes(home->section());
    boxes.setFilled(1);
    // Box 0 has its centre in the right half exactly when the layout runs right to left, so one
    // comparison covers both directions.
    QCOMPARE(boxes.boxRect(0).center().x() > boxes.width() / 2, rightToLeft);
}

QTEST_MAIN(tst_LocaleSwitch)
#include "tst_localeswitch.moc"
