// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"

#include <parentclass.h>
#include <s.h>

CashReportService::CashReportService(QObject *parent)
    : Notifier(parent)
    , startLabel(S::of().start())
    , endLabel(S::of().end())
    , periodLabel(S::of().this_month())
    , periodFrom(AppClock::now())
    , periodTo(periodFrom)
    , entryTime(AppClock::now().time())
{
}

CashReportService::~CashReportService() = default;

void CashReportService::clearList()
{
    ParentClass::selectedItems.clear();
    notifyListeners();
}
