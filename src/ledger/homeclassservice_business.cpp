// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>

void HomeClassService::showbusiness()
{
    applyPane(PaneOp::Showbusiness);
}

void HomeClassService::showAddB()
{
    applyPane(PaneOp::ShowAddB);
}

void HomeClassService::cancleBusines()
{
    applyPane(PaneOp::CancleBusines);
}

void HomeClassService::switchNow(const CommonModel &business)
{
    QString currency = business.currency;
    if (currency.trimmed() == QLatin1String("s"))
        currency = QStringLiteral("Rs. ");
    QString symbol = currency.mid(currency.lastIndexOf(u'-') + 1);
    if (currency.isEmpty())
        symbol = QStringLiteral("Rs");
    AppSharedPref::saveInfo(QStringLiteral("username"), business.name);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business.id);
    AppSharedPref::saveInfo(QStringLiteral("currency"), symbol);
    AppSharedPref::savebollInfo(QStringLiteral("showDialog"), true);
    Session::businessId = business.id;
    Session::currentRecord.clear();
    Session::currencyPrefix = ParentClass::currencyPrefixFor(symbol);
    Session::businessSwitched = true;
    selectedPartyId.clear();
    name.clear();
    applyPane(PaneOp::BusinessChange);
    resetHomeData();
    homeResume(context); // not awaited
}
