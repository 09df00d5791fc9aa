// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <appsharedpref.h>

QCoro::Task<> HomeClassService::getCitiesList()
{
    // The built-in catalogue comes with the add-party pane; until then the
    // stored list is all there is.
    const QString stored = AppSharedPref::getInfo(QStringLiteral("cities"));
    partyList.citiesList = stored.isEmpty() ? QStringList()
                                            : stored.split(u',', Qt::SkipEmptyParts);
    notifyListeners();
    co_return;
}

void HomeClassService::showCustomerProfiles()
{
    applyPane(PaneOp::ShowCustomerProfiles);
}

void HomeClassService::cancelCustomerProfile()
{
    applyPane(PaneOp::CancelCustomerProfile);
}
