// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "businessreportservice.h"

#include "ledgerlog.h"

#include <firebasedata.h>
#include <sqlhelper.h>

#include <appcheck.h>
#include <appsharedpref.h>
#include <bustopics.h>
#include <hostsettings.h>
#include <linklauncher.h>
#include <apptimer.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>


namespace {



// The header shows the business name, or the login phone while there is none.
QString headerName(const QString &userName, const QString &phone)
{
    return userName.isEmpty() && !phone.isEmpty() ? phone : userName;
}

} // namespace

void HomeClassService::startSection(QPointer<QObject> context)
{
    fetchingFB(context);
    // homeResume reads the preferences at once and starts the first load, so
    // the reset of the list's state comes before it: the first load then
    // finds the state as it would after waiting for those reads.
    resetHomeData();
    m_sharePartyRead = true;
    homeResume(context);
    m_sharePartyRead = false;
    startListen();
    clientListen();
    setBName();
    getBanks();
    cancleBank();
}

QCoro::Task<> HomeClassService::homeResume(QPointer<QObject> context)
{
    QString compact = Session::currencyPrefix;
    compact.remove(u' ');
    if (compact == QLatin1String("s")) {
        Session::currencyPrefix = QStringLiteral("Rs ");
        AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("Rs "));
    }
    this->context = context;
    const QString userName = AppSharedPref::getInfo(QStringLiteral("username"));
    const QString phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    const QString currency = AppSharedPref::getInfo(QStringLiteral("currency"));
    // Without a stored currency the amounts stand after a lone blank.
    Session::currencyPrefix = currency.isEmpty() ? QStringLiteral(" ")
                                                 : ParentClass::currencyPrefixFor(currency);
    setTopName(headerName(userName, phone));
    // The load runs through at once here, so the mark that picks its caption
    // family is set before it starts.
    partyList.homeResumed = true;
    loadAllData(context); // not awaited
    notifyListeners();
    co_return;
}

void HomeClassService::resetHomeData()
{
    PartyListState &s = partyList;
    s.searchController.clear();
    s.listLoading = false;
    s.topName.clear();
    s.allParties = {};
    s.partyKeys = {};
    s.balanceFilteredParties = {};
    s.shownParties = {};
    s.filteredParties = {};
    s.filterApplied = false;
    s.listFilter = QStringLiteral("all");
    s.listSort = QStringLiteral("recent");
    s.totalToGet = QStringLiteral("Rs. 0");
    s.totalToGive = QStringLiteral("Rs. 0");
    s.searchHint.clear();
    s.hoveredEntryId.clear();
    s.searchActive = false;
    s.searchClearVisible = false;
    s.netTotal = 0;
    s.homeResumed = false;
    showPartyRows();
}

QCoro::Task<> HomeClassService::setBName()
{
    const QPointer<HomeClassService> self(this);
    setTopName(headerName(AppSharedPref::getInfo(QStringLiteral("username")),
                          AppSharedPref::getInfo(QStringLiteral("phone"))));
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    if (online)
        co_await getCitiesList();
    if (!self)
        co_return;
    notifyListeners();
}

void HomeClassService::setTopName(const QString &text)
{
    partyList.topName = text;
    notifyListeners();
}

void HomeClassService::setLoadingTrue()
{
    partyList.listLoading = true;
    notifyListeners();
}

void HomeClassService::setLoadingFalse()
{
    partyList.listLoading = false;
    // The business report's spinner ends with the list's.
    if (businessReport().loading)
        businessReport().setLoadingFalse();
    notifyListeners();
}

// The bus keeps a listener until its owner, this service, is destroyed; a
// disposed service that still stands answers nothing.
void HomeClassService::clientListen()
{
    EventBus::subscribe(BusTopics::clientEvent, this, [this](const QString &message) {
        if (isDisposed() || message != QLatin1String("newClient"))
            return;
        loadAllData(UiBridge::windowContext());
        EventBus::removeAll(BusTopics::clientEvent);
        clientListen();
    });
}

// Entries of another device change the party list's balances and header
// totals as well as the open ledger: the list's reload reads both again.
void HomeClassService::startListen()
{
    EventBus::subscribe(BusTopics::transEvent, this, [this](const QString &message) {
        if (isDisposed() || message != QLatin1String("newEntry") || ledgerPartyId.isEmpty())
            return;
        loadAllData(context ? context : QPointer<QObject>(UiBridge::windowContext()));
        EventBus::removeAll(BusTopics::transEvent);
        startListen();
    });
}

QCoro::Task<> HomeClassService::fetchingFB(QPointer<QObject> context)
{
    this->context = context;
    if (!Session::isMigrated || !Session::multiDevice)
        AppTimer::singleShot(200, this, [this] { fetch2(); });
    const bool pinLock = AppSharedPref::getboll(QStringLiteral("enabled"));
    const bool fingerLock = AppSharedPref::getboll(QStringLiteral("isFinger"));
    if (pinLock || fingerLock)
        emit pinLockRequested(context);
    notifyListeners();
    co_return;
}

QCoro::Task<> HomeClassService::fetch2()
{
    if (Session::isMigrated || !Session::multiDevice || Session::phone.isEmpty())
        co_return;
    const QPointer<HomeClassService> self(this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self || !online)
        co_return;
    const QString businessPath = SQLHelper::getBusinessFbId(Session::businessId);
    notifyListeners();
    co_await FirebaseData::sendBusinessToFirebase();
    co_await FirebaseData::sendSingleClientToFirebase();
    co_await FirebaseData::sendTransactionToFirebase();
    if (!self)
        co_return;
    if (!businessPath.isEmpty())
        notifyListeners();
}

bool HomeClassService::openHelpLine()
{
    QString number = HostSettings::helpline();
    while (number.startsWith(u'+'))
        number.remove(0, 1);
    const QUrl link(QStringLiteral("tel:+") + number);
    const bool opened = LinkLauncher::launch(link);
    if (!opened)
        qCDebug(lcLedger) << "help-line call not started";
    return opened;
}

QCoro::Task<> HomeClassService::call()
{
    openHelpLine();
    co_return;
}

void HomeClassService::partyRowTap(int row)
{
    APP_CHECK(row >= 0 && row < partyList.shownParties.size(), return);
    const CommonModel party = partyList.shownParties.at(row);
    applyPane(PaneOp::PartyRowTap);
    showLedger(party);
}
