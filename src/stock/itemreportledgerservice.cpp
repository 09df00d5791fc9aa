// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemreportledgerservice.h"

#include <biditext.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <s.h>

// Feeds one item's stock report page. get() reads the item's moves and hands them to takeRows(),
// then LoadData() lists them under the current tab and period; applyfilter() repeats only that
// last step, so a tab change reads nothing itself. title() depends on the listed rows, as it takes
// the item's name from the first of them.
ItemReportledgerService::ItemReportledgerService(QObject *parent)
    : StockReportService(parent)
    , periodLabel(S::of().All())
{
    filter = QStringLiteral("all");
}

QCoro::Task<> ItemReportledgerService::get(QString itemId)
{
    isLoading = true;
    filter = QStringLiteral("all");
    this->itemId = itemId;
    takeRows({});
    // A failed read leaves the report empty.
    takeRows(SQLHelper::getItemsReport(itemId));
    LoadData(); // not awaited
    notifyListeners();
    co_return;
}

QCoro::Task<> ItemReportledgerService::applyfilter(QString filter)
{
    this->filter = filter;
    LoadData(); // not awaited
    notifyListeners();
    co_return;
}

QCoro::Task<> ItemReportledgerService::generateExampleDocument()
{
    if (printable()) {
        UiBridge::showProgress(S::of().please_wait());
        emit statementRequested();
        UiBridge::hideProgress();
    }
    notifyListeners();
    co_return;
}

QString ItemReportledgerService::title() const
{
    if (filteredRows.isEmpty())
        return S::of().report();
    const QString &name = heldRow(filteredRows.first()).name;
    if (name.isEmpty())
        return S::of().report();
    // The name is isolated so that a right-to-left name beside left-to-right text, or the reverse,
    // does not disturb the order of the words.
    return BidiText::isolated(name) + u' ' + S::of().report_();
}

ReportPeriodService::Fields ItemReportledgerService::periodFields()
{
    Fields fields = StockReportService::periodFields();
    fields.periodLabel = &periodLabel;
    return fields;
}
