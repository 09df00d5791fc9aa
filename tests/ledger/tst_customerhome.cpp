// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <customerhome.h>
#include <homeclassservice.h>
#include <partylistpane.h>

#include <kitbutton.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <pinhash.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <s.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QtTest>

using Slot = CustomerHome::Slot;

namespace {

// Slots are numbered from one here, so Slot(0) is reported as 1 and a result of {1, 6} means
// Slot(0) and Slot(5).
QList<int> shownSlots(const CustomerHome &home)
{
    QList<int> shown;
    for (int i = 0; i < CustomerHome::kSlotCount; ++i) {
        if (home.isSlotShown(Slot(i)))
            shown << i + 1;
    }
    return shown;
}

} // namespace

class tst_CustomerHome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }
    // Qt Test runs this before each test function, so no test can count on rows or session values
    // left by another.
    void init();
    void cleanupTestCase();
    void slotsFollowTheFlags();
    void slotStretches();
    void registeredPaneTakesItsSlot();
    void lockAtFirstShow();
    void noLockWithoutThePreference();
    void listPaneStates();
    void rightToLeftLayout();

private:
    TestEnv m_env;
};

void tst_CustomerHome::init()
{
    // The connection is closed before the environment is renewed, so none from the previous test
    // is still open at that point.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    HelperFunctions::setConnectivityOverride(false);
    // This has to follow Session::reset(). The new row's id is kept as text, and listPaneStates()
    // files its party under it.
    Session::businessId = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"),
        QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("Rs"), QStringLiteral("biz")));
}

void tst_CustomerHome::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

// One home is walked through a chain of service calls. Each expected list builds on the state the
// step before left, so steps can't be reordered or dropped alone.
void tst_CustomerHome::slotsFollowTheFlags()
{
    CustomerHome home;
    HomeClassService *service = home.service();
    // The list and the empty state beside it while no party is picked.
    QCOMPARE(shownSlots(home), QList<int>({1, 6}));

    // With a party picked, slot 6 holds the ledger instead of the empty state, and redEntry() adds
    // the form as slot 8.
    service->selectedPartyId = QStringLiteral("3");
    service->redEntry();
    QCOMPARE(shownSlots(home), QList<int>({1, 6, 8}));
    QVERIFY(home.slotPane(Slot::Ledger)->inherits("LedgerPane"));

    // The parties PDF closes the form and hides the ledger.
    service->partyList.shownParties = QList<CommonModel>(3, CommonModel());
    service->generateExampleDocument();
    QCOMPARE(shownSlots(home), QList<int>({1, 10}));

    // The next three calls swap only the leading slot, 1 to 2 to 4 and back to 1, while slot 10
    // stays open beside it.
    service->showbusiness();
    QCOMPARE(shownSlots(home), QList<int>({2, 10}));
    service->showContacts();
    QCOMPARE(shownSlots(home), QList<int>({4, 10}));
    service->cancleContact();
    QCOMPARE(shownSlots(home), QList<int>({1, 10}));

    // Party "3" is still picked from above, so slot 6 comes back with the details in 13, and 10
    // closes.
    service->showDetails(QStringLiteral("9"), QStringLiteral("0"), nullptr);
    QCOMPARE(shownSlots(home), QList<int>({1, 6, 13}));

    service->selectedPartyType = 2;
    service->showCustomerProfiles();
    QCOMPARE(shownSlots(home), QList<int>({1, 6, 9}));

    // Without a picked party the report takes slot 5 in place of 6. Closing it must bring back the
    // empty state, not the old ledger.
    service->selectedPartyId.clear();
    service->showBusinessReport();
    QCOMPARE(shownSlots(home), QList<int>({1, 5, 9}));
    service->closeBusinessReport();
    QVERIFY(home.slotPane(Slot::Ledger)->inherits("EmptyStatePane"));
}

void tst_CustomerHome::slotStretches()
{
    CustomerHome home;
    auto *row = qobject_cast<QHBoxLayout *>(home.layout());
    QVERIFY(row);
    QCOMPARE(row->count(), CustomerHome::kSlotCount);
    // One entry per slot, in slot order. With only slots 1 and 6 shown, 1200 pixels would split
    // 2:3 into about 480 and 720, spacing and size limits aside.
    const int expected[] = {2, 2, 2, 2, 3, 3, 3, 2, 2, 2, 2, 2, 2};
    for (int i = 0; i < CustomerHome::kSlotCount; ++i)
        QCOMPARE(row->stretch(i), expected[i]);
}

void tst_CustomerHome::registeredPaneTakesItsSlot()
{
    HomeClassService *given = nullptr;
    // The factory is registered on the class, not on one home, so it must be in place before the
    // pane is needed and stays until replaced.
    CustomerHome::registerPane(CustomerHome::Pane::BusinessHome,
                               [&given](HomeClassService *service, QWidget *parent) {
                                   given = service;
                                   auto *pane = new QLabel(QStringLiteral("businesses"), parent);
                                   pane->setObjectName(QStringLiteral("registeredBusinessHome"));
                                   return pane;
                               });
    CustomerHome home;
    home.service()->showbusiness();
    QCOMPARE(given, home.service());
    QCOMPARE(home.slotPane(Slot::BusinessList)->objectName(),
             QStringLiteral("registeredBusinessHome"));
    // Taking the factory out keeps it from later homes, and it holds a reference to the local
    // variable given, which ends with this function.
    CustomerHome::registerPane(CustomerHome::Pane::BusinessHome, nullptr);
    // Without a factory the kit's pane stands in.
    home.service()->showAddB();
    QVERIFY(home.slotPane(Slot::AddBusiness));
}

void tst_CustomerHome::lockAtFirstShow()
{
    int opened = 0;
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), true);
    QWidget window;
    window.resize(1200, 700);
    auto *layout = new QVBoxLayout(&window);
    auto *home = new CustomerHome;
    // Connected before the window is shown, so the very first request is counted.
    connect(home->service(), &HomeClassService::pinLockRequested, [&opened](QObject *) { ++opened; });
    layout->addWidget(home);
    QCOMPARE(opened, 0);
    window.show();
    // The request may come through the event loop after show() returns, so the count is polled.
    QTRY_COMPARE(opened, 1);

    // Shown again, the same section does not lock again.
    home->hide();
    home->show();
    // A second request still waiting in the event loop gets its chance to arrive before the count
    // is compared.
    QCoreApplication::processEvents();
    QCOMPARE(opened, 1);
    QTRY_VERIFY(home->lockEnabled());
}

// This relies on init() leaving "enabled" unset, even when lockAtFirstShow() ran just before.
void tst_CustomerHome::noLockWithoutThePreference()
{
    int opened = 0;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *home = new CustomerHome;
    connect(home->service(), &HomeClassService::pinLockRequested, [&opened](QObject *) { ++opened; });
    layout->addWidget(home);
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(opened, 0);
}

void tst_CustomerHome::listPaneStates()
{
    CustomerHome home;
    home.resize(1200, 700);
    // isVisible() is false while a parent is hidden, so the checks below need the home on screen.
    home.show();
    PartyListPane *pane = home.partyListPane();
    HomeClassService *service = home.service();
    // No parties: the empty state, the add button, no "Clear Filter".
    QVERIFY(pane->emptyState()->isVisible());
    QVERIFY(pane->addCustomerButton()->isVisible());
    QVERIFY(!pane->clearFilterButton()->isVisible());
    service->setLoadingTrue();
    QVERIFY(pane->loadingIndicator()->isVisible());
    QVERIFY(!pane->searchField()->isVisible());
    QVERIFY(pane->addCustomerButton()->isVisible());
    service->setLoadingFalse();

    SQLHelper::insertClient(Session::businessId, 1, QStringLiteral("Sup"),
                            QStringLiteral("biz/Clients/x"), QStringLiteral("2024-01-01 09:00:00"),
                            QStringLiteral("1"), QStringLiteral("x"));
    service->selectSortType(QStringLiteral("customer"));
    // The party was written straight to the database, so the pane has to read again. The
    // "customer" filter leaves it out, hence 0 rows until the click gives 1.
    pane->refresh();
    QVERIFY(pane->listView()->isVisible());
    // Filtered to nothing: an empty list, not the empty state, and "Clear Filter".
    QCOMPARE(pane->listView()->model()->rowCount(), 0);
    QVERIFY(pane->clearFilterButton()->isVisible());
    QTest::mouseClick(pane->clearFilterButton(), Qt::LeftButton);
    QCOMPARE(pane->listView()->model()->rowCount(), 1);
    QVERIFY(!pane->clearFilterButton()->isVisible());
}

void tst_CustomerHome::rightToLeftLayout()
{
    CustomerHome home;
    home.setLayoutDirection(Qt::RightToLeft);
    home.resize(1200, 700);
    home.show();
    // A picked party and an open form put the entry form on screen beside the list. Mirrored, the
    // list must have the larger left edge.
    home.service()->selectedPartyId = QStringLiteral("1");
    home.service()->redEntry();
    QVERIFY(home.slotWidget(Slot::PartyList)->geometry().left()
            > home.slotWidget(Slot::EntryForm)->geometry().left());
    PartyListPane *pane = home.partyListPane();
    // The floating buttons stand at the trailing (left) corner.
    QVERIFY(pane->addCustomerButton()->geometry().left() < pane->width() / 2);
}

QTEST_MAIN(tst_CustomerHome)
#include "tst_customerhome.moc"
