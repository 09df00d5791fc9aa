// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <appsharedpref.h>
#include <firebasedata.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <uibridge.h>

void HomeClassService::setAddBusinessName(QString text)
{
    newBusiness.nameController = std::move(text);
}

void HomeClassService::cancelAddBusiness()
{
    newBusiness.nameController.clear();
    showbusiness();
}

// Every stop leaves the pane open with the typed text and shows nothing; the
// new row gets the defaults of a business made here: no server id, not
// synced, every download flag done, so switching to it never downloads.
QCoro::Task<> HomeClassService::addBusiness(QPointer<QObject> context)
{
    const QPointer<HomeClassService> self(this);
    AppSharedPref::savebollInfo(QStringLiteral("showDialog"), false);
    AppSharedPref::savebollInfo(QStringLiteral("showItemDialog"), true);
    const QString typed = newBusiness.nameController.trimmed();
    if (typed.isEmpty()) {
        notifyListeners();
        co_return;
    }
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canWrite(access)) {
        UiBridge::showAccessDenied(); // getAccess has started a fresh read
        notifyListeners();
        co_return;
    }
    setLoadingTrue();
    const QString now = ParentClass::current_date_time();
    const QString offlineId = Session::phone.isEmpty() ? QString() : ParentClass::newOfflineId();
    const bool rupee = ParentClass::countryIsPakistan();
    const QString currency = rupee ? QStringLiteral("Pakistan Rupee-\u20A8")
                                   : QStringLiteral("United States Dollar-$");
    const qint64 id = offlineId.isEmpty()
                          ? -1
                          : SQLHelper::insertBusiness(Session::userId, typed,
                                                      QStringLiteral("male"), offlineId, now,
                                                      currency, offlineId);
    if (id <= 0) {
        qCDebug(lcLedger) << "new business not stored";
        setLoadingFalse();
        co_return;
    }
    UiBridge::showSnackBar(QStringLiteral("Save"));
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), now);
    AppSharedPref::savebollInfo(QStringLiteral("bussniess_check"), false);
    UiBridge::releaseFocus();
    FirebaseData::sendBusinessToFirebase(); // not awaited; the business stands offline too
    newBusiness.nameController.clear();
    CommonModel business;
    business.id = QString::number(id);
    business.name = typed;
    business.currency = currency;
    if (context)
        this->context = context; // homeResume reloads with the pane's context
    switchNow(business);
    // A switch asks for the business dialog again; a business made here does not.
    AppSharedPref::savebollInfo(QStringLiteral("showDialog"), false);
    notifyListeners();
}
