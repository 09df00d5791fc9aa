// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportservice.h"
#include "ledgerlog.h"

#include <appclock.h>
#include <datepattern.h>
#include <parentclass.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

namespace {

const QString kLabelDay = QStringLiteral("dd MMM yy");

} // namespace

bool BusinessReportService::takeStatement()
{
    const int shown = shownCount();
    if (lists.matching.showPending) {
        // The list is still being made under the spinner.
        UiBridge::showToast(S::of().please_wait());
        return false;
    }
    if (shown == 0) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("No Data Found!"));
        return false;
    }
    if (shown >= 1000) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
        return false;
    }
    UiBridge::showProgress(S::of().please_wait());
    // Fewer than a thousand rows: the rest of the index is a page at most.
    readAll();
    StatementInputs &in = statement;
    // The report lists newest first; the statement prints oldest first.
    in.rows.clear();
    in.rows.reserve(shown);
    for (int i = shown - 1; i >= 0; --i) {
        ReportModel &row = in.rows.emplaceBack(shownRow(i));
        row.balance = shownBalance(i);
    }
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        fromLabel = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, kLabelDay, startDate);
        toLabel = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, kLabelDay, endDate);
    } else {
        toLabel = DatePattern::format(kLabelDay, AppClock::now());
        fromLabel = ParentClass::dateFormat_month_eng(TextForm::kStorage, kLabelDay,
                                                      in.rows.constFirst().date.toString());
    }
    in.startLabel = fromLabel;
    in.endLabel = toLabel;
    in.periodLabel = periodLabel.trimmed();
    ++in.take;
    qCDebug(lcLedger) << "business statement of" << shown << "rows, take" << in.take;
    return true;
}
