// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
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

void HomeClassService::CustomerTransRepot()
{
    const int shown = businessReportShownCount();
    if (businessReportLists.matching.showPending) {
        // The list is still being made under the spinner.
        UiBridge::showToast(S::of().please_wait());
    } else if (shown == 0) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("No Data Found!"));
    } else if (shown >= 1000) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
    } else {
        UiBridge::showProgress(S::of().please_wait());
        // Fewer than a thousand rows: the rest of the index is a page at most.
        businessReportReadAll();
        BusinessStatementInputs &in = businessStatement;
        // The report lists newest first; the statement prints oldest first.
        in.rows.clear();
        in.rows.reserve(shown);
        for (int i = shown - 1; i >= 0; --i) {
            ReportModel &row = in.rows.emplaceBack(businessReportShownRow(i));
            row.balance = businessReportShownBalance(i);
        }
        if (!businessReport_startDate.isEmpty() && !businessReport_endDate.isEmpty()) {
            reportFromLabel = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, kLabelDay,
                                                                businessReport_startDate);
            reportToLabel = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, kLabelDay,
                                                              businessReport_endDate);
        } else {
            reportToLabel = DatePattern::format(kLabelDay, AppClock::now());
            reportFromLabel = ParentClass::dateFormat_month_eng(
                TextForm::kStorage, kLabelDay, in.rows.constFirst().date.toString());
        }
        in.startLabel = reportFromLabel;
        in.endLabel = reportToLabel;
        in.periodLabel = businessReport_periodLabel.trimmed();
        ++in.take;
        qCDebug(lcLedger) << "business statement of" << shown << "rows, take" << in.take;
        showBusinesReport();
        UiBridge::hideProgress();
    }
    notifyListeners();
}

void HomeClassService::showBusinesReport()
{
    applyPane(PaneOp::ShowBusinesReport);
}

void HomeClassService::cancelBusinesReport()
{
    applyPane(PaneOp::CancelBusinesReport);
}

void HomeClassService::closePartiesPdf()
{
    applyPane(PaneOp::ClosePartiesPdf);
}
