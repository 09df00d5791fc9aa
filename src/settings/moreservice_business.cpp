// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

#include <firebasedata.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

QCoro::Task<> MoreService::showBusinessDialog(QPointer<QObject> context)
{
    const QString name = AppSharedPref::getInfo(QStringLiteral("username"));
    businessNameController.clear();
    emit businessDialogRequested(context, name);
    co_return;
}

bool MoreService::confirmBusinessDelete(const QString &name)
{
    if (businessNameController != name) {
        UiBridge::showToast(QStringLiteral("Incorrect Name!"));
        return false;
    }
    DeleteBusinessSingle(Session::businessId); // not awaited: the dialog closes at once
    return true;
}

QCoro::Task<> MoreService::DeleteBusinessSingle(QString businessId)
{
    const int changed = SQLHelper::deleteBusiness(businessId, ParentClass::current_date_time());
    if (changed < 0)
        co_return; // a database failure, logged where it happened; nothing changes
    if (changed < 1) {
        UiBridge::showToast(QStringLiteral("Business not deleted."));
        co_return;
    }
    const QList<CommonModel> remaining = SQLHelper::getAllBusiness();
    if (remaining.isEmpty()) {
        // The currency preference stays: the next business starts from it.
        AppSharedPref::saveInfo(QStringLiteral("username"), QString());
        AppSharedPref::saveInfo(QStringLiteral("business_id"), QString());
        Session::businessId.clear();
        Session::currentRecord.clear();
        // The deleted row waits for the next upload pass.
        emit showAddBusiness();
        co_return;
    }
    // The first in table order, whichever business a list showed before.
    const CommonModel &next = remaining.first();
    AppSharedPref::saveInfo(QStringLiteral("username"), next.name);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), next.id);
    AppSharedPref::saveInfo(QStringLiteral("currency"), ParentClass::currencySymbolFor(next.currency));
    AppSharedPref::savebollInfo(QStringLiteral("showDialog"), true);
    Session::businessId = next.id;
    Session::currentRecord.clear();
    Session::businessSwitched = true;
    FirebaseData::sendBusinessToFirebase(); // not awaited: the deleted row goes with it
    // The new home window builds the currency prefix from `currency`.
    if (ParentClass::showHomeScreen)
        ParentClass::showHomeScreen();
}
