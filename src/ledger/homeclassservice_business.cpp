// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The business list: its panes, its load, the row click and both deletions,
// and the switch that makes a business current.
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <bookread.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>

void HomeClassService::showbusiness()
{
    applyPane(PaneOp::Showbusiness);
    onreate(); // not awaited
}

void HomeClassService::showAddB()
{
    applyPane(PaneOp::ShowAddB);
}

void HomeClassService::cancleBusines()
{
    applyPane(PaneOp::CancleBusines);
}

QCoro::Task<> HomeClassService::business_getData()
{
    Session::currentRecord = QStringLiteral("business");
    business.businessList = SQLHelper::getAllBusinessWithSelected();
    business.currentName = AppSharedPref::getInfo(QStringLiteral("username"));
    business.currentCount = SQLHelper::getPartiesCount(Session::businessId);
    setLoadingFalse();
    notifyListeners();
    co_return;
}

void HomeClassService::businessSelect(CommonModel chosen)
{
    // The service holds one download; a click meanwhile would change the
    // business it stores its pages under.
    if (business.downloading) {
        qCDebug(lcLedger) << "business click ignored: a download is running";
        return;
    }
    business.selectedBusiness = chosen;
    notifyListeners();
    if (chosen.id == Session::businessId)
        Session::businessSwitched = false;
    else
        checkStatus(chosen); // not awaited
    notifyListeners();
}

void HomeClassService::showBusinessDialog(CommonModel listed, QPointer<QObject> context)
{
    business.confirmText.clear();
    emit deleteBusinessRequested(context, listed);
}

bool HomeClassService::confirmBusinessDelete(const CommonModel &listed, const QString &typed)
{
    business.confirmText = typed;
    if (typed != listed.name) {
        UiBridge::showSnackBar(QStringLiteral("Incorrect Name!"));
        return false;
    }
    DeleteBusiness(listed); // not awaited
    return true;
}

QCoro::Task<> HomeClassService::DeleteBusiness(CommonModel listed)
{
    return DeleteBusinessSingle(listed.id);
}

QCoro::Task<> HomeClassService::DeleteBusinessSingle(QString businessId)
{
    const QPointer<HomeClassService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canDelete(access)) {
        UiBridge::showAccessDenied();
        ParentClass::getAccessFromFirebase(); // not awaited
        co_return;
    }
    if (SQLHelper::deleteBusiness(businessId, ParentClass::current_date_time()) <= 0) {
        UiBridge::showSnackBar(QStringLiteral("Business not deleted."));
        co_return;
    }
    const QList<CommonModel> remaining = SQLHelper::getAllBusiness();
    if (!remaining.isEmpty()) {
        // The first remaining one, also when the deleted one was not current.
        checkStatus(remaining.first()); // not awaited
        co_return;
    }
    AppSharedPref::saveInfo(QStringLiteral("username"), QString());
    AppSharedPref::saveInfo(QStringLiteral("business_id"), QString());
    Session::businessId.clear();
    Session::currentRecord.clear();
    clearOpenParty();
    applyPane(PaneOp::BusinessChange);
    showAddB();
}

QCoro::Task<> HomeClassService::checkStatus(CommonModel chosen)
{
    if (business.downloading)
        co_return;
    business.selectedBusiness = chosen;
    const std::optional<bool> downloaded = BookRead::downloaded(
        QStringLiteral("trxDone"), chosen.id, this, [this, chosen] {
            // Unless another business was chosen meanwhile.
            if (business.selectedBusiness.id == chosen.id)
                checkStatus(chosen); // not awaited
        });
    if (!downloaded)
        co_return;
    if (*downloaded) {
        switchNow(chosen);
        co_return;
    }
    // Held from here: a click while the network is asked is ignored too.
    business.downloading = true;
    const QPointer<HomeClassService> self(this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    if (!online) {
        business.downloading = false;
        emit networkSheetRequested(context, QStringLiteral("Business"));
        co_return;
    }
    notifyListeners();
    getTransactionsPaginatedByClientId2(); // not awaited
}

void HomeClassService::switchNow(const CommonModel &chosen)
{
    QString currency = chosen.currency;
    if (currency.trimmed() == QLatin1String("s"))
        currency = QStringLiteral("Rs. ");
    const QString symbol = ParentClass::currencySymbolFor(currency);
    AppSharedPref::saveInfo(QStringLiteral("username"), chosen.name);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), chosen.id);
    ParentClass::useCurrencySymbol(symbol);
    AppSharedPref::savebollInfo(QStringLiteral("showDialog"), true);
    Session::businessId = chosen.id;
    Session::currentRecord.clear();
    Session::businessSwitched = true;
    // The old business's party: a later "newEntry" must not read its ledger again.
    clearOpenParty();
    applyPane(PaneOp::BusinessChange);
    resetHomeData();
    homeResume(context); // not awaited
}
