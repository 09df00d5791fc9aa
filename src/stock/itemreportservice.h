// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockreportservice.h"

// The all-items stock report of the current business: every live move of its
// live items (or of its low-stock items), narrowed by period, direction and
// search, printed through the stock home's report PDF.
class ItemReportService : public StockReportService
{
    Q_OBJECT

public:
    explicit ItemReportService(QObject *parent = nullptr);

    // Subscribes "showReport": a message {"stock", "filter"} loads again,
    // keeping the period and the search text.
    void showReport();
    // Reads the rows once ("all" or "low" items) and lists them by `filter`.
    QCoro::Task<> get(QString stock, QString filter);
    // Refuses an empty list and 1000 rows or more; else hands the listed
    // rows to ParentClass::pdfList and publishes "stockReport".
    QCoro::Task<> generateExampleDocument();

    // "Stock Report", "Stock IN Report" or "Stock OUT Report" by the filter.
    static QString titleOf(const QString &filter);
    QString title() const { return titleOf(filter); }
    // The "stockReport" message of the listed rows.
    QString stockReportMessage() const;
};
