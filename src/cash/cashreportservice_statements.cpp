// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

#include <uibridge.h>

#include <s.h>
#include <textform.h>

namespace {

// A statement prints at most 999 rows.
constexpr qsizetype kStatementLimit = 1000;

} // namespace

// Sets the two texts without notifying, so a caller whose view must follow has to notify the
// listeners itself.
void CashReportService::notePickedDay(QDate day)
{
    dayText = TextForm::twoFigures(day.day());
    monthText = TextForm::twoFigures(day.month());
}

// Makes no PDF itself: it sets the title and the flags, then notifies. The body has no co_await,
// so the QCoro task has run to its end when the call returns, and a caller may drop it.
QCoro::Task<> CashReportService::generateExampleDocument(bool detailed)
{
    reportDetailed = detailed;
    if (dayRows.size() >= kStatementLimit) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
    } else {
        UiBridge::showProgress(S::of().please_wait());
        // Labels " 1 May ", "31 May" and "Month" give "1 May - 31 May (Month)".
        reportTitle = startLabel.trimmed() + QStringLiteral(" - ") + endLabel.trimmed()
                      + QStringLiteral(" (") + periodLabel.trimmed() + u')';
        showReportPdf = true;
        showDetails = false;
        showDayPdf = false;
        qCDebug(lcCash) << "period statement of" << dayRows.size() << "days, detailed" << detailed;
        UiBridge::hideProgress();
    }
    notifyListeners();
    co_return;
}

QCoro::Task<> CashReportService::preDate_generateExampleDocument()
{
    if (dayEntries.isEmpty()) {
        UiBridge::showToast(QStringLiteral("No Data Found"));
    } else if (dayEntries.size() >= kStatementLimit) {
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
    } else {
        UiBridge::showProgress(S::of().please_wait());
        // The two statements exclude each other: opening one clears the other's flag, here and in
        // generateExampleDocument.
        showDayPdf = true;
        showReportPdf = false;
        showEditor = false;
        showDetails = false;
        UiBridge::hideProgress();
    }
    notifyListeners();
    co_return;
}

void CashReportService::closePDF()
{
    showDayPdf = false;
    notifyListeners();
}

// Unlike closePDF, this also clears the period statement and the details.
void CashReportService::cancelHomeReport()
{
    showReportPdf = false;
    showDetails = false;
    showDayPdf = false;
    notifyListeners();
}
