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
    // Reads the rows once ("all" or "low" items) and lists them by `filter`:
    // the count and totals and the newest page at once, the rest page by page
    // on later event-loop turns.
    QCoro::Task<> get(QString stock, QString filter);
    // The moves per page (0: the first page of 1000, then pages sized to hold
    // the event loop some 20 ms); tests set it.
    int pageRows = 0;
    // Refuses an empty list and 1000 rows or more; else hands the listed
    // rows to ParentClass::pdfList and publishes "stockReport".
    QCoro::Task<> generateExampleDocument();

    // "Stock Report", "Stock IN Report" or "Stock OUT Report" by the filter.
    static QString titleOf(const QString &filter);
    QString title() const { return titleOf(filter); }
    // The "stockReport" message of the listed rows.
    QString stockReportMessage() const;

protected:
    bool readPage(int rows, bool notify) override;

private:
    // The next page on a later event-loop turn.
    void readLater();

    // What the pages of the current load read, and which load they belong to.
    QString m_businessId;
    QString m_stock;
    int m_load = 0;
    int m_nextRows = 0;
};
