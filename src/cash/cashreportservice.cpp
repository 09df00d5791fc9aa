// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashdayentrymodel.h"
#include "cashdayrowmodel.h"

#include <parentclass.h>
#include <s.h>

// Starts the register on this month's labels with both period ends at the current moment, makes
// the two row models as its children, and hands a contact chosen in the party search to
// UserSelected.
CashReportService::CashReportService(QObject *parent)
    : Notifier(parent)
    , startLabel(S::of().start())
    , endLabel(S::of().end())
    , periodLabel(S::of().this_month())
    , periodFrom(AppClock::now())
    , periodTo(periodFrom)
    , entryTime(AppClock::now().time())
    , m_dayRowModel(new CashDayRowModel(this))
    , m_dayEntryModel(new CashDayEntryModel(this))
{
    connect(partySearch, &PartySearch::picked, this, [this](const ContactsModels &row) {
        UserSelected(row.name, row.id, row.fbId, row.phone);
    });
}

CashReportService::~CashReportService() = default;

void CashReportService::clearList()
{
    // The list is static, so it is emptied before the notification for listeners to find it empty.
    ParentClass::selectedItems.clear();
    notifyListeners();
}
