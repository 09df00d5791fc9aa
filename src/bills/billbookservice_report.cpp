// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Opening and closing the bill report.
#include "billbookservice.h"
#include "billslog.h"

#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <cmath>

namespace {

// More rows than this make a document nobody reads and take too long to build.
constexpr qsizetype kMaxRows = 999;

} // namespace

std::optional<double> BillBookService::reportAmount(const ItemModel &row)
{
    const QVariant value = BillRow::amount(row);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // A download may have stored a text such as "1,500": it is no number here.
    bool ok = false;
    const double amount = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok || !std::isfinite(amount))
        return std::nullopt;
    return amount;
}

QCoro::Task<> BillBookService::generateExampleDocument()
{
    if (shownInvoices.isEmpty()) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("No Data Found"));
    } else if (shownInvoices.size() > kMaxRows) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
    } else {
        // The total of the rows as listed; a row whose amount does not read
        // adds nothing, and the document prints it empty.
        pdfTotal = 0;
        for (const ItemModel &row : std::as_const(shownInvoices))
            pdfTotal += reportAmount(row).value_or(0);
        pdfTotalText = TextForm::decimalPattern(pdfTotal);
        UiBridge::showProgress(S::of().please_wait());
        showPdf = true;
        showEditor = false;
        UiBridge::hideProgress();
    }
    notifyListeners();
    co_return;
}

void BillBookService::closePDF()
{
    showPdf = false;
    notifyListeners();
}
