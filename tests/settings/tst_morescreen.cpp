// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The More screen offscreen over a real database: its rows and the Backup
// row's state, the panes the rows choose and their titles, the Backup pane
// made anew, a language change, the back request, the call dialog and the
// link rows.
#include "morefixture.h"

#include <calldialog.h>
#include <deletecurrentbusinessdialog.h>
#include <more.h>
#include <moreservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <backup.h>
#include <colorclass.h>
#include <countryflag.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <kitappbar.h>
#include <navigator.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <uibridge.h>

#include <intl.h>
#include <messagelookup.h>
#include <s.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <array>
#include <memory>

namespace {

using MoreFixture::Desktop;
using MoreFixture::Presenter;

// A fixed starting time for backRequest(), which moves it on by exact steps instead of waiting for
// the real clock.
const QDateTime kNow(QDate(2024, 3, 1), QTime(10, 0));

// A few Urdu texts, enough to see the rows and titles follow the locale.
const std::array<QStringView, 28> kUrdu = {
    u"Backup", u"بیک اپ", u"settings", u"ترتیبات", u"help_support", u"مدد اور سپورٹ",
    u"about_us", u"ہمارے بارے میں", u"log_out", u"لاگ آؤٹ", u"Lang", u"زبان",
    u"currencyy", u"کاروباری کرنسی:", u"delete_businesss", u"کاروبار حذف کریں",
    u"call_us", u"ہمیں کال کریں", u"whatsapp_us", u"ہمیں واٹس ایپ کریں", u"web_site", u"ویب سائٹ",
    u"privacy_policy", u"رازداری کی پالیسی", u"terms_conditions", u"شرائط و ضوابط",
    u"success", u"کامیاب"};

// Reads the colour the label would paint its text with. A style may set the palette only when the
// widget is polished, so that is forced first, or a label not yet painted could report its default
// colour.
QColor inkOf(QLabel *label)
{
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

} // namespace

class tst_MoreScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // cleanup() leaves the database open and init() closes it for the next test, so the one left
    // by the last test is closed here.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void rowsAndBackupState_data();
    void rowsAndBackupState();
    void rowsChoosePanes_data();
    void rowsChoosePanes();
    void backupPaneMadeAnew();
    void currencyFlagFollowsTheService();
    void languageChange();
    void backRequest_data();
    void backRequest();
    void callDialog_data();
    void callDialog();
    void linkRows_data();
    void linkRows();
    void deleteBusinessDialogOpens();
    void screenshots();

private:
    More *openMore();
    // Finds a widget by object name and type, and gives null when either does not match. The first
    // match wins, so only one More screen may live in the window: tests that open a second one
    // delete the first before.
    template<class T = QWidget>
    T *part(const QString &name) const
    {
        return m_window->findChild<T *>(name);
    }
    void click(const QString &name) const;

    TestEnv m_env;
    Presenter m_presenter;
    Desktop m_desktop;
    qint64 m_business = 0;
    // Owns the screens and dialogs made below it. Resetting it in cleanup() therefore removes
    // whatever a test left open, also after an early return.
    std::unique_ptr<QWidget> m_window;
};

void tst_MoreScreen::initTestCase()
{
    S::load(QStringLiteral("en"));
    // Registered by address, so the table must outlive this method, hence static. The array
    // alternates key and text, 28 entries for 14 messages, and a new pair has to raise the array's
    // size by two.
    static const MessageLookup urdu(QStringLiteral("ur"), kUrdu);
    Intl::addLocale(QStringLiteral("ur"), &urdu);
}

// Gives each data row a new database, session and window. The settings and the business must be
// stored before openMore(), since the screen reads them when it is made.
void tst_MoreScreen::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The Backup pane then only counts rows; it sends nothing.
    Session::isMigrated = true;
    HelperFunctions::setConnectivityOverride(false);
    m_presenter = Presenter();
    UiBridge::setPresenter(&m_presenter);
    // A new object drops the launches, schemes and hook of the previous test. The hook matters
    // most: callDialog() sets one that refers to its own local variables, which are gone once that
    // test returns.
    m_desktop = Desktop();
    m_desktop.install();
    // The plain number goes into the tel: and whatsapp: links, while the spaced text is what the
    // call dialog shows. The web site's address is also the base of the privacy and terms links.
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kHelpline), QStringLiteral("+920000111222"));
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kHelplineText), QStringLiteral("+92 000 0111 222"));
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kClickToChat), QStringLiteral("https://chat.test"));
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kWebSite), QStringLiteral("https://site.test"));
    // Stored as synced, so the Backup row reads "Successful" unless a test adds a waiting row. Its
    // id, as text, becomes the session's current business.
    m_business = TestRows::insert("Business", {{"name", "Shop"}, {"currency", "United States Dollar-$"},
                                               {"isSynced", 1}});
    Session::businessId = QString::number(m_business);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1100, 700);
    // Shown before any screen is added, because a child widget counts as visible only when all its
    // ancestors are.
    m_window->show();
}

void tst_MoreScreen::cleanup()
{
    m_window.reset();
    // Objects that were told to delete themselves later are deleted now, while the presenter and
    // the desktop are still installed. Otherwise they could live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Desktop::uninstall();
    UiBridge::setPresenter(nullptr);
    // The clock set by backRequest() refers to a local variable of that test, and the navigator
    // died with the window, so neither may stay reachable.
    AppClock::fixed = nullptr;
    GlobalKey::setNavigator(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// The window has no layout, so the screen gets its size by hand, and a child added to a window
// already shown stays hidden until show(). The window owns the result, though a test may delete it
// earlier.
More *tst_MoreScreen::openMore()
{
    auto *more = new More(m_window.get());
    more->setGeometry(m_window->rect());
    more->show();
    return more;
}

// Presses a row or button as a user could, so a missing or hidden one fails instead of being
// clicked. A failure leaves only this helper and the calling test goes on with its next line.
void tst_MoreScreen::click(const QString &name) const
{
    auto *button = part<QPushButton>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isVisible(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The leading space belongs to the text, as the state stands right behind the row's title. In the
// dark theme both states are white, so there only the words tell them apart.
void tst_MoreScreen::rowsAndBackupState_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QRgb>("ink");

    QTest::newRow("uploaded") << false << false << " (Successful)" << ColorClass::backedUp;
    QTest::newRow("rows wait") << true << false << " (Not Successful)" << ColorClass::notBackedUp;
    QTest::newRow("uploaded, dark") << false << true << " (Successful)" << ColorClass::white;
    QTest::newRow("rows wait, dark") << true << true << " (Not Successful)" << ColorClass::white;
}

void tst_MoreScreen::rowsAndBackupState()
{
    QFETCH(bool, waiting);
    QFETCH(bool, dark);
    QFETCH(QString, status);
    QFETCH(QRgb, ink);

    // The waiting row and the theme are in place before the screen is made, since nothing later in
    // this test makes it read them again.
    if (waiting)
        TestRows::insert("Clients", {{"business_id", m_business}, {"isSynced", 0}});
    Session::isDark = dark;
    openMore();
    const QStringList rows = {"backupEntry", "settingsEntry", "helpEntry", "aboutEntry", "logoutEntry"};
    const QStringList titles = {"Backup", "Settings", "Help & Support", "About us", "Logout"};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QVERIFY(part<QPushButton>(rows.at(i))->isVisible());
        // A title's object name is the row's name with "Title" added, so the two lists must keep
        // the same order and length.
        QCOMPARE(part<QLabel>(rows.at(i) + "Title")->text(), titles.at(i));
    }
    QCOMPARE(part<QLabel>("backupStatus")->text(), status);
    // Built with fromRgba() so that the alpha value is compared too; the plain constructor would
    // ignore it and assume an opaque colour.
    QCOMPARE(inkOf(part<QLabel>("backupStatus")), QColor::fromRgba(ink));
    QCOMPARE(part<KitAppBar>("moreTitleBar")->title(), QString("More"));
    QCOMPARE(part<QLabel>("moreVersion")->text(), QString("Version: 4.0.0"));
    QCOMPARE(part<QLabel>("madeIn")->text(), QString("Made In Pakistan"));
    QVERIFY(!part<QLabel>("madeInFlag")->pixmap().isNull());
    // One third to two thirds.
    const int left = part("moreEntries")->width();
    const int right = part("morePanes")->width();
    // Whole pixels cannot split 1100 exactly. A split into 366 and 734 differs by 2 and passes,
    // while 365 and 735 differ by 5 and fail.
    QVERIFY2(qAbs(right - 2 * left) <= 3, qPrintable(QString("%1 : %2").arg(left).arg(right)));
}

void tst_MoreScreen::rowsChoosePanes_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("title");

    QTest::newRow("settings") << "settingsEntry" << "settingsPane" << "Settings";
    QTest::newRow("help") << "helpEntry" << "helpPane" << "Help & Support";
    QTest::newRow("about") << "aboutEntry" << "aboutPane" << "About us";
    // Backup has no pane name here, because its pane does not exist while another is chosen. The
    // test asks backupPane() for it instead.
    QTest::newRow("backup") << "backupEntry" << "" << "Backup";
}

void tst_MoreScreen::rowsChoosePanes()
{
    QFETCH(QString, row);
    QFETCH(QString, pane);
    QFETCH(QString, title);

    More *more = openMore();
    // Starts at Backup.
    QVERIFY(more->backupPane() && more->backupPane()->isVisible());
    QCOMPARE(part<KitAppBar>("paneTitleBar")->title(), QString("Backup"));
    // From another pane than the one chosen.
    click(row == "aboutEntry" ? "helpEntry" : "aboutEntry");
    // By now a pane other than the wanted one is showing: Help when About is under test, About
    // otherwise. So the press has to cause a real change, also for Backup, which the screen starts
    // with.
    click(row);
    QCOMPARE(part<KitAppBar>("paneTitleBar")->title(), title);
    // These three panes exist all the time and are only shown or hidden, so looking them up never
    // gives null. For Backup the name is empty, matches none of them, and all three must be
    // hidden.
    for (const QString name : {"settingsPane", "helpPane", "aboutPane"})
        QCOMPARE(part(name)->isVisible(), name == pane);
    QCOMPARE(more->backupPane() != nullptr, pane.isEmpty());

    const QStringList rowsOf = pane == "settingsPane" ? QStringList{"languageRow", "currencyRow", "deleteBusinessRow"}
                               : pane == "helpPane"   ? QStringList{"callRow", "whatsappRow"}
                               : pane == "aboutPane"  ? QStringList{"webSiteRow", "privacyRow", "termsRow"}
                                                      : QStringList();
    for (const QString &name : rowsOf)
        QVERIFY2(part(name)->isVisible(), qPrintable(name));
    // The Logout row leaves the pane as it is.
    click("logoutEntry");
    QCOMPARE(part<KitAppBar>("paneTitleBar")->title(), title);
}

void tst_MoreScreen::backupPaneMadeAnew()
{
    More *more = openMore();
    // Guarded pointers show whether the pane was deleted or only hidden. Comparing plain addresses
    // would not do, as a new pane may be given the address of the old one.
    const QPointer<Backup> first = more->backupPane();
    QVERIFY(first);
    click("settingsEntry");
    // Gone as soon as the click returns: the test does not flush deferred deletions here.
    QVERIFY(!first);
    QVERIFY(!more->backupPane());
    click("backupEntry");
    const QPointer<Backup> second = more->backupPane();
    QVERIFY(second && second->isVisible());
    QVERIFY(second->service());
    // Choosing the pane that shows keeps it.
    click("backupEntry");
    QCOMPARE(more->backupPane(), second.data());
}

void tst_MoreScreen::currencyFlagFollowsTheService()
{
    More *more = openMore();
    auto *flag = part<QLabel>("currencyFlag");
    // Draws the expected flag in the size and pixel ratio of the one on the label, so that the two
    // images can be compared pixel by pixel. The label must already hold a picture, as the size is
    // taken from it.
    const auto flagOf = [&](const QString &code) {
        return CountryFlag::pixmap(code, flag->pixmap().deviceIndependentSize().toSize(),
                                   flag->devicePixelRatioF()).toImage();
    };
    QCOMPARE(flag->pixmap().toImage(), flagOf(more->service()->countryCode));
    more->service()->countryCode = QStringLiteral("JP");
    // The code is a plain field and changing it tells nobody. The label draws the new flag only on
    // this notification.
    more->service()->notifyListeners();
    QCOMPARE(flag->pixmap().toImage(), flagOf("JP"));
}

void tst_MoreScreen::languageChange()
{
    More *more = openMore();
    click("settingsEntry");
    QCOMPARE(part<QLabel>("backupStatus")->text(), QString(" (Successful)"));

    Navigator::switchLocale(QStringLiteral("ur"));
    // The locale belongs to the whole application and cleanup() does not reset it. The guard also
    // runs when a check returns early, so later tests that compare English texts are not affected.
    const auto restore = qScopeGuard([] { Navigator::switchLocale(QStringLiteral("en")); });
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    // The open screen has to turn around too, not just the application's default direction.
    QCOMPARE(more->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(part<KitAppBar>("paneTitleBar")->title(), QString("ترتیبات"));
    QCOMPARE(part<QLabel>("settingsEntryTitle")->text(), QString("ترتیبات"));
    QCOMPARE(part<QLabel>("backupEntryTitle")->text(), QString("بیک اپ"));
    QCOMPARE(part<QLabel>("currencyRowTitle")->text(), QString("کاروباری کرنسی:"));
    // The state keeps the language it was read in, and "More" stays English.
    QCOMPARE(part<QLabel>("backupStatus")->text(), QString(" (Successful)"));
    // English in brackets reads left to right beside the Urdu title.
    QCOMPARE(part<QLabel>("backupStatus")->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(part<KitAppBar>("moreTitleBar")->title(), QString("More"));
    // A section opened now reads it in the new language.
    delete more;
    // The state is read anew as the screen opens, so it now takes the Urdu word for "success" and
    // reads right to left like the text around it.
    openMore();
    QCOMPARE(part<QLabel>("backupStatus")->text(), QString(" (کامیاب)"));
    QCOMPARE(part<QLabel>("backupStatus")->layoutDirection(), Qt::RightToLeft);
}

void tst_MoreScreen::backRequest_data()
{
    QTest::addColumn<int>("how"); // 0 Escape, 1 the back key, 2 the mouse's back button
    QTest::newRow("escape") << 0;
    QTest::newRow("back key") << 1;
    QTest::newRow("mouse back button") << 2;
}

void tst_MoreScreen::backRequest()
{
    QFETCH(int, how);

    QDateTime now = kNow;
    // The clock reads the variable by reference, so each change to it below takes effect at the
    // next press.
    AppClock::fixed = [&now] { return now; };
    auto *navigator = new Navigator(m_window.get());
    navigator->setGeometry(m_window->rect());
    navigator->show();
    GlobalKey::setNavigator(navigator);
    // A plain page lies under the More screen, so that there is something to go back to when it is
    // left.
    navigator->push(new QWidget);
    auto *more = new More;
    navigator->push(more);
    // Leaving may delete the screen. The last check asks with this pointer, which is then null,
    // and not with an address that is no longer valid.
    const QPointer<More> shown(more);
    const auto press = [&] {
        if (how == 2)
            QTest::mouseClick(more, Qt::BackButton);
        else
            QTest::keyClick(more, how == 0 ? Qt::Key_Escape : Qt::Key_Back);
    };

    press();
    QVERIFY(navigator->contains(more));
    QCOMPARE(m_presenter.messages, QStringList{"Press again to exit"});
    // Three seconds are too long, so the second press counts as a first one again: it shows the
    // message once more and starts a new wait.
    now = now.addSecs(3);
    press();
    QVERIFY(navigator->contains(more));
    QCOMPARE(m_presenter.messages.size(), 2);
    // 1999 ms after the second press, though 4999 ms after the first, so the time must run from
    // the latest message. This press leaves the screen and adds no third message.
    now = now.addMSecs(1999);
    press();
    QVERIFY(!navigator->contains(shown.data()));
    QCOMPARE(m_presenter.messages.size(), 2);
}

void tst_MoreScreen::callDialog_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("launched");

    QTest::newRow("cancel") << "callCancel" << QStringList();
    QTest::newRow("yes") << "callYes" << QStringList{"tel:+920000111222"};
}

void tst_MoreScreen::callDialog()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, launched);

    openMore();
    click("helpEntry");
    click("callRow");
    const QPointer<CallDialog> dialog = part<CallDialog>("callDialog");
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(part<QLabel>("callDialogTitle")->text(), QString("Do you want to call Tolvarane helpline"));
    QCOMPARE(part<QLabel>("callDialogNumber")->text(), QString("+92 000 0111 222"));
    // A click beside the card closes nothing.
    QTest::mouseClick(dialog.data(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(dialog && dialog->isVisible());

    // Starts as true, so the last check of the "yes" case fails if the launch hook never runs.
    // With "cancel" nothing is launched and the value is not looked at.
    bool shownAtLaunch = true;
    m_desktop.onLaunch = [&] { shownAtLaunch = dialog && dialog->isVisible(); };
    click(answer);
    // The dialog may delete itself later, and no event loop runs in this test to carry that out,
    // so it is forced before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QCOMPARE(m_desktop.launched, launched);
    // Yes: the dialog was gone before the call went out.
    QVERIFY(launched.isEmpty() || !shownAtLaunch);
}

void tst_MoreScreen::linkRows_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("link");

    // The number is the stored helpline with its plus sign, and the message text is left empty.
    // The app's own link is expected and not the stored chat address, because linkRows() declares
    // the whatsapp scheme as openable.
    QTest::newRow("whatsapp") << "helpEntry" << "whatsappRow" << "whatsapp://send?phone=+920000111222&text=";
    QTest::newRow("web site") << "aboutEntry" << "webSiteRow" << "https://site.test";
    QTest::newRow("privacy") << "aboutEntry" << "privacyRow" << "https://site.test/privacy";
    QTest::newRow("terms") << "aboutEntry" << "termsRow" << "https://site.test/terms-of-services";
}

void tst_MoreScreen::linkRows()
{
    QFETCH(QString, entry);
    QFETCH(QString, row);
    QFETCH(QString, link);

    // Set before any click, so that the desktop already accepts both schemes when a row asks for
    // its link. The comparison at the end also rules out a second launch.
    m_desktop.openable = {"whatsapp", "https"};
    openMore();
    click(entry);
    click(row);
    QCOMPARE(m_desktop.launched, QStringList{link});
}

void tst_MoreScreen::deleteBusinessDialogOpens()
{
    More *more = openMore();
    // The signal is sent by hand, so only the screen's answer to it is tested, without the steps
    // in the service that lead there.
    emit more->service()->businessDialogRequested(more, QStringLiteral("Shop"));
    auto *dialog = part<DeleteCurrentBusinessDialog>("deleteBusinessDialog");
    QVERIFY(dialog && dialog->isVisible());
    // The parent must be the window and not the More screen passed along with the signal, so the
    // dialog can lie over all of it.
    QCOMPARE(dialog->parentWidget(), m_window.get());
}

// With TOLVARANE_SHOT_DIR set: the Settings, Help and About panes in English
// and in Urdu.
void tst_MoreScreen::screenshots()
{
    if (qEnvironmentVariableIsEmpty("TOLVARANE_SHOT_DIR"))
        QSKIP("TOLVARANE_SHOT_DIR not set");
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    TestRows::insert("Clients", {{"business_id", m_business}, {"isSynced", 0}});
    for (const QString &locale : {QStringLiteral("en"), QStringLiteral("ur")}) {
        Navigator::switchLocale(locale);
        Session::languageCode = locale;
        // The window gets the direction set explicitly, so each round's new screen takes it over
        // from its parent.
        m_window->setLayoutDirection(QApplication::layoutDirection());
        More *more = openMore();
        const QList<std::pair<QString, QString>> panes = {
            {"settingsEntry", "settings"}, {"helpEntry", "help"}, {"aboutEntry", "about"}};
        for (const auto &[entry, name] : panes) {
            click(entry);
            QCoreApplication::processEvents(); // lay out and paint before the grab
            QVERIFY(m_window->grab().save(folder + "/more-" + name + "-" + locale + ".png"));
        }
        // Deleted before the next language, because click() would otherwise find the rows of the
        // old screen first.
        delete more;
    }
    // Locale and language outlive the test, so both return to English.
    Navigator::switchLocale(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

QTEST_MAIN(tst_MoreScreen)
#include "tst_morescreen.moc"
