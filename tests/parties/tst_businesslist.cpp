// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <businesshome.h>
#include <deletebusinessdialog.h>
#include <homeclassservice.h>

#include <appsharedpref.h>
#include <businessfixture.h>
#include <helperfunctions.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <s.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace BusinessFixture;

// Drives the business list service and its pane against a database, session and preferences that
// are renewed before each test. init leaves three local businesses with the last one current, so
// the list holds the other two. A test then calls the service or clicks in a pane, and reads the
// outcome from the session, the preferences, the tables and the presenter's messages. Results that
// may arrive after a call returns are polled with the QTRY macros, and the plain checks after them
// rely on that wait.
class tst_BusinessList : public QObject
{
    Q_OBJECT

private slots:
    // Texts such as "2 Customers" and "Delete Business" are compared literally, so English has to
    // be loaded. The one test that changes the language loads English again at its end.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    // cleanup leaves the database open and the next init closes it; after the last test there is
    // no next init, so it is closed here.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void listAndCounts();
    void paneShowsCountsAndSwitchesOnClick();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row, with init and cleanup around every row.
    void exactNameDelete_data();
    void exactNameDelete();
    void deletingNonCurrentMakesFirstCurrent();
    void deletingLastOpensAddBusiness();
    void headerMenuDeleteAsksForTheName();
    void deletionNeedsDeleteRight_data();
    void deletionNeedsDeleteRight();
    void clickOnCurrentOnlyClearsSwitchFlag();
    void switchCurrency_data();
    void switchCurrency();
    void paneInBothDirections_data();
    void paneInBothDirections();

private:
    bool live(const QString &id) const;
    // The business list pane on the service, loaded and shown.
    void showPane(BusinessHome &pane);

    TestEnv m_env;
    // Registered by address in init and unregistered in cleanup. It outlives the single test,
    // which is why init also clears its messages.
    Presenter m_presenter;
    std::unique_ptr<HomeClassService> m_svc;
    // Ids of Shop A, Shop B and Shop C. With Shop C current, index 0 of the list is Shop A and
    // index 1 is Shop B.
    QString m_a, m_b, m_c;
};

void tst_BusinessList::init()
{
    // Closing comes first, so that the previous test's connection is not still open while the
    // environment is renewed.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Fixes the answer to "offline", so no result depends on the network of the machine; cleanup
    // removes the override again.
    HelperFunctions::setConnectivityOverride(false);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    // The "d" is what lets the deletion tests delete. deletionNeedsDeleteRight overwrites this
    // value with rights that lack it.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    m_a = localBusiness(QStringLiteral("Shop A"));
    m_b = localBusiness(QStringLiteral("Shop B"), QStringLiteral("United States Dollar-$"));
    m_c = localBusiness(QStringLiteral("Shop C"));
    // The session and the "username" preference both name the current business and have to agree
    // from the start, since later checks look at each of them after a switch or deletion.
    Session::businessId = m_c;
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Shop C"));
    m_svc = std::make_unique<HomeClassService>();
}

void tst_BusinessList::cleanup()
{
    m_svc.reset();
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Searches the businesses the database helper still returns, so a deletion counts as done once the
// id has dropped out of that list.
bool tst_BusinessList::live(const QString &id) const
{
    for (const CommonModel &b : SQLHelper::getAllBusiness())
        if (b.id == id)
            return true;
    return false;
}

void tst_BusinessList::showPane(BusinessHome &pane)
{
    // The pane gets its service before the list is opened. The caller owns the pane on its stack,
    // so it is gone before cleanup destroys the service.
    pane.setService(m_svc.get());
    m_svc->showbusiness();
    pane.resize(400, 600);
    pane.show();
}

void tst_BusinessList::listAndCounts()
{
    // The number is the kind of party: 0 a customer, 1 a supplier, 2 a bank. The final true marks
    // a party as deleted, so Shop C has four parties of which three count.
    party(m_c, QStringLiteral("Ahmed"), 0);
    party(m_c, QStringLiteral("Bilal"), 1);
    party(m_c, QStringLiteral("Meezan Bank(MEZ)"), 2);
    party(m_c, QStringLiteral("Gone"), 0, QString(), true);
    party(m_b, QStringLiteral("Zahid"), 1);
    m_svc->showbusiness();
    QVERIFY(m_svc->flags.businessListVisible);
    QCOMPARE(Session::currentRecord, QStringLiteral("business"));
    QCOMPARE(m_svc->business.currentName, QStringLiteral("Shop C"));
    // Customers, suppliers and banks count; deleted parties do not.
    QCOMPARE(m_svc->business.currentCount, 3);
    // The current business is shown apart and left out of the list: three businesses give two
    // entries.
    QCOMPARE(m_svc->business.businessList.size(), 2);
    QCOMPARE(m_svc->business.businessList.at(0).name, QStringLiteral("Shop A"));
    QCOMPARE(m_svc->business.businessList.at(0).count, 0);
    QCOMPARE(m_svc->business.businessList.at(1).count, 1);
}

void tst_BusinessList::paneShowsCountsAndSwitchesOnClick()
{
    party(m_c, QStringLiteral("Ahmed"));
    party(m_c, QStringLiteral("Bilal"));
    party(m_a, QStringLiteral("Zahid"));
    BusinessHome pane;
    showPane(pane);
    // rows().at() needs the rows to exist, so their number is awaited before any of them is
    // touched.
    QTRY_COMPARE(pane.rows().size(), 2);
    auto *header = pane.findChild<QWidget *>(QStringLiteral("currentBusiness"));
    QVERIFY(header);
    // The plural starts at two: 2 gives "2 Customers", while 1 and 0 both take "Customer".
    QCOMPARE(header->findChild<QLabel *>(QStringLiteral("businessCount"))->text(),
             QStringLiteral("2 Customers"));
    QVERIFY(header->findChild<QLabel *>(QStringLiteral("currentBusinessMark")));
    QCOMPARE(pane.rows().at(0)->findChild<QLabel *>(QStringLiteral("businessCount"))->text(),
             QStringLiteral("1 Customer"));
    QCOMPARE(pane.rows().at(1)->findChild<QLabel *>(QStringLiteral("businessCount"))->text(),
             QStringLiteral("0 Customer"));
    QTest::mouseClick(pane.rows().at(1), Qt::LeftButton);
    // Shop B was made here: the switch is at once and closes the list.
    QCOMPARE(Session::businessId, m_b);
    QVERIFY(!m_svc->flags.businessListVisible);
}

void tst_BusinessList::exactNameDelete_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("deleted");
    // The typed name has to match character for character. Case counts, and blanks at either end
    // are not trimmed away.
    QTest::newRow("exact") << QStringLiteral("Shop B") << true;
    QTest::newRow("other case") << QStringLiteral("shop b") << false;
    QTest::newRow("leading blank") << QStringLiteral(" Shop B") << false;
    QTest::newRow("trailing blank") << QStringLiteral("Shop B ") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_BusinessList::exactNameDelete()
{
    QFETCH(QString, typed);
    QFETCH(bool, deleted);
    CommonModel shown;
    bool opened = false;
    // The service is sender and context, so the lambda runs inside the emit and opened can be
    // checked right after the call. The connection ends when cleanup destroys the service.
    connect(m_svc.get(), &HomeClassService::deleteBusinessRequested, m_svc.get(),
            [&](QPointer<QObject>, CommonModel b) {
                opened = true;
                shown = b;
            });
    // Text from an earlier dialog, put here to prove that asking for a new one empties it.
    m_svc->business.confirmText = QStringLiteral("left over");
    m_svc->business_getData();
    const CommonModel listed = m_svc->business.businessList.at(1);
    m_svc->showBusinessDialog(listed, nullptr);
    QVERIFY(opened);
    QVERIFY(m_svc->business.confirmText.isEmpty());
    // Confirms with the business the signal handed over, not with the list entry, as a dialog fed
    // by that signal would.
    QCOMPARE(m_svc->confirmBusinessDelete(shown, typed), deleted);
    QTRY_COMPARE(live(m_b), !deleted);
    QCOMPARE(m_presenter.messages.contains(QStringLiteral("Incorrect Name!")), !deleted);
}

void tst_BusinessList::deletingNonCurrentMakesFirstCurrent()
{
    // The list has to be loaded first, because DeleteBusiness is handed one of its entries.
    m_svc->business_getData();
    m_svc->DeleteBusiness(m_svc->business.businessList.at(1)); // Shop B, not current
    // The first remaining business becomes current, though Shop C was.
    QTRY_COMPARE(Session::businessId, m_a);
    QVERIFY(!live(m_b));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QStringLiteral("Shop A"));
}

void tst_BusinessList::deletingLastOpensAddBusiness()
{
    // Shop A and Shop B are removed directly in the database, which leaves the current Shop C as
    // the last one.
    SQLHelper::deleteBusiness(m_a, kCreated);
    SQLHelper::deleteBusiness(m_b, kCreated);
    m_svc->showbusiness();
    // A selection left from before, so that the check for an empty id below proves it was reset.
    m_svc->selectedPartyId = QStringLiteral("7");
    // The deletion the header card's confirmed delete starts: the current business.
    m_svc->DeleteBusinessSingle(Session::businessId);
    // This wait has to come first: the checks after it look only once and count on the deletion
    // having run through.
    QTRY_VERIFY(m_svc->flags.addBusinessVisible);
    QVERIFY(!live(m_c));
    QVERIFY(!m_svc->flags.businessListVisible);
    QVERIFY(m_svc->selectedPartyId.isEmpty());
    QVERIFY(Session::businessId.isEmpty());
    QVERIFY(Session::currentRecord.isEmpty());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QString());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("business_id")), QString());
}

// The header card's menu deletes the current business only after its name
// is typed, as the settings' delete does: the deletion syncs to every device.
void tst_BusinessList::headerMenuDeleteAsksForTheName()
{
    BusinessHome pane;
    showPane(pane);
    QTRY_COMPARE(pane.rows().size(), 2);
    auto *header = pane.findChild<QWidget *>(QStringLiteral("currentBusiness"));
    auto *menuButton = header->findChild<QToolButton *>(QStringLiteral("currentBusinessMenu"));
    QVERIFY(menuButton);
    auto *menu = menuButton->findChild<QMenu *>();
    QVERIFY(menu);
    QAction *remove = nullptr;
    // The entry is found by its English text; remove stays null if the menu has none.
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("Delete Business"))
            remove = action;
    QVERIFY(remove);
    remove->trigger();
    // Lets queued work run, so that a deletion started without asking would already show in the
    // next check.
    QCoreApplication::processEvents();
    QVERIFY(live(m_c));
    // A QPointer turns null when its object is destroyed, which is how the end of the test sees
    // that the accepted dialog is gone.
    QPointer<DeleteBusinessDialog> dialog = pane.findChild<DeleteBusinessDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->name(), QStringLiteral("Shop C"));

    // Only part of "Shop C": the OK button must refuse it, tell the user and leave the dialog
    // open.
    QTest::keyClicks(dialog->field(), QStringLiteral("Shop"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("deleteBusinessOk")), Qt::LeftButton);
    QVERIFY(m_presenter.messages.contains(QStringLiteral("Incorrect Name!")));
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(live(m_c));

    // The refused text is still in the field, so typing " C" after "Shop" completes "Shop C".
    // Return then confirms in place of the button.
    QTest::keyClicks(dialog->field(), QStringLiteral(" C"));
    QTest::keyClick(dialog->field(), Qt::Key_Return);
    QTRY_VERIFY(!live(m_c));
    QTRY_VERIFY(!dialog);
    QTRY_COMPARE(Session::businessId, m_a);
    QVERIFY(live(m_a) && live(m_b));
}

void tst_BusinessList::deletionNeedsDeleteRight_data()
{
    QTest::addColumn<QString>("access");
    // Neither row contains the "d" that init grants.
    QTest::newRow("read") << QStringLiteral("r");
    QTest::newRow("read and write") << QStringLiteral("rw");
}

void tst_BusinessList::deletionNeedsDeleteRight()
{
    QFETCH(QString, access);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    m_svc->DeleteBusinessSingle(m_c);
    QTRY_VERIFY(m_presenter.messages.contains(QStringLiteral("Access Denied")));
    QVERIFY(live(m_c));
    m_svc->business_getData();
    // True here means only that the typed name matched. The missing right is found afterwards and
    // told through the presenter.
    QVERIFY(m_svc->confirmBusinessDelete(m_svc->business.businessList.at(0), QStringLiteral("Shop A")));
    // One message from DeleteBusinessSingle and one from the confirmed delete make two.
    QTRY_COMPARE(m_presenter.messages.count(QStringLiteral("Access Denied")), 2);
    QVERIFY(live(m_a));
    QCOMPARE(Session::businessId, m_c);
}

void tst_BusinessList::clickOnCurrentOnlyClearsSwitchFlag()
{
    m_svc->showbusiness();
    // Set by hand, so that the click has something to clear.
    Session::businessSwitched = true;
    CommonModel current;
    current.id = m_c;
    current.name = QStringLiteral("Shop C");
    m_svc->businessSelect(current);
    QVERIFY(!Session::businessSwitched);
    // The list stays open, whereas switching to another business closes it.
    QVERIFY(m_svc->flags.businessListVisible);
    QCOMPARE(m_svc->business.selectedBusiness.id, m_c);
}

void tst_BusinessList::switchCurrency_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("prefix");
    // The symbol is what follows the last hyphen, so "Euro-Member-€" gives "€". The prefix adds a
    // blank to it, except that "₨" becomes "Rs ". An empty currency falls back to "Rs", and a lone
    // "s" becomes "Rs. ", whose own blank makes two in the prefix.
    QTest::newRow("dollar") << QStringLiteral("United States Dollar-$") << QStringLiteral("$")
                            << QStringLiteral("$ ");
    QTest::newRow("rupee") << QStringLiteral("Pakistan Rupee-₨") << QStringLiteral("₨")
                           << QStringLiteral("Rs ");
    QTest::newRow("empty") << QString() << QStringLiteral("Rs") << QStringLiteral("Rs ");
    QTest::newRow("only s") << QStringLiteral(" s ") << QStringLiteral("Rs. ")
                            << QStringLiteral("Rs.  ");
    QTest::newRow("dashes") << QStringLiteral("Euro-Member-€") << QStringLiteral("€")
                            << QStringLiteral("€ ");
}

void tst_BusinessList::switchCurrency()
{
    QFETCH(QString, currency);
    QFETCH(QString, symbol);
    QFETCH(QString, prefix);
    // Stands for a party open in the old business; the switch has to close its panels and forget
    // its id and name.
    m_svc->flags.entryFormVisible = true;
    m_svc->flags.profileVisible = true;
    m_svc->selectedPartyId = QStringLiteral("4");
    m_svc->name = QStringLiteral("Ahmed");
    Session::currentRecord = QStringLiteral("4");
    CommonModel target;
    target.id = m_a;
    target.name = QStringLiteral("Shop A");
    // The currency comes from the model passed in: Shop A's stored row is the same for every data
    // row.
    target.currency = currency;
    m_svc->switchNow(target);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), symbol);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QStringLiteral("Shop A"));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("business_id")), m_a);
    QVERIFY(AppSharedPref::getboll(QStringLiteral("showDialog")));
    QCOMPARE(Session::businessId, m_a);
    QVERIFY(Session::currentRecord.isEmpty());
    QVERIFY(m_svc->selectedPartyId.isEmpty());
    QVERIFY(m_svc->name.isEmpty());
    QVERIFY(!m_svc->flags.entryFormVisible);
    QVERIFY(!m_svc->flags.profileVisible);
    // homeResume reads the preference the switch wrote.
    QTRY_COMPARE(Session::currencyPrefix, prefix);
}

void tst_BusinessList::paneInBothDirections_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shot");
    QTest::newRow("left to right") << QStringLiteral("en") << QStringLiteral("12-business-ltr");
    QTest::newRow("urdu") << QStringLiteral("ur") << QStringLiteral("12-business-urdu");
}

void tst_BusinessList::paneInBothDirections()
{
    QFETCH(QString, language);
    QFETCH(QString, shot);
    // Language and layout direction belong to the whole process, so both are set back at the end
    // for the tests that follow.
    S::load(language);
    const bool rtl = language == QLatin1String("ur");
    qApp->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    party(m_c, QStringLiteral("Ahmed"));
    party(m_c, QStringLiteral("Bilal"));
    party(m_a, QStringLiteral("Zahid"));
    QWidget window;
    window.resize(900, 640);
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pane = new BusinessHome(&window);
    layout->addWidget(pane);
    layout->addStretch(1);
    // The pane keeps 380 of the window's 900 pixels and the stretch takes the rest.
    pane->setFixedWidth(380);
    pane->setService(m_svc.get());
    m_svc->showbusiness();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(pane->rows().size(), 2);
    // The business cards read left to right in every language.
    auto *header = pane->findChild<QWidget *>(QStringLiteral("currentBusiness"));
    QCOMPARE(header->layoutDirection(), Qt::LeftToRight);
    auto *mark = header->findChild<QLabel *>(QStringLiteral("currentBusinessMark"));
    // The mark stays to the right of the name under Urdu too. It is polled because the layout may
    // settle after the rows appear.
    QTRY_VERIFY(mark->geometry().left() > header->findChild<QLabel *>(QStringLiteral("businessName"))->geometry().left());

    m_svc->showBusinessDialog(m_svc->business.businessList.at(0), pane);
    auto *dialog = window.findChild<DeleteBusinessDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(window.rect().contains(dialog->card()->geometry()));
    QTest::keyClicks(dialog->field(), QStringLiteral("Shop"));
    dialog->confirm();
    QVERIFY(dialog->isVisible()); // "Shop" is not "Shop A"
    QCoreApplication::processEvents();
    // A picture is written only when this variable names a folder; otherwise the run leaves no
    // file behind.
    const QString folder = qEnvironmentVariable("BUSINESS_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + shot + QStringLiteral(".png"));
    dialog->reject();
    qApp->setLayoutDirection(Qt::LeftToRight);
    S::load(QStringLiteral("en"));
}

QTEST_MAIN(tst_BusinessList)
#include "tst_businesslist.moc"
