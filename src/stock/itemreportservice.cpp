// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemreportservice.h"
#include "stocklog.h"

#include <apptimer.h>
#include <bustopics.h>
#include <eventbus.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace {

// The first page: the first screen and some scrolling; the pages after it
// are sized to hold the event loop about kPageMs.
constexpr int kFirstPage = 1000;
constexpr qint64 kPageMs = 20;

} // namespace

ItemReportService::ItemReportService(QObject *parent)
    : StockReportService(parent)
{
}

void ItemReportService::showReport()
{
    const QPointer<ItemReportService> self(this);
    EventBus::subscribe(BusTopics::showReport, this, [self](const QString &message) {
        if (!self || self->isDisposed() || message.isEmpty())
            return;
        const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
        if (!document.isObject()) {
            qCDebug(lcStock) << "showReport: not a JSON object";
            return;
        }
        const QJsonObject request = document.object();
        // get() awaits nothing, so its first page is in place when this call returns; only the
        // pages queued by readLater() are still to come.
        self->get(request.value(QStringLiteral("stock")).toString(),
                  request.value(QStringLiteral("filter")).toString()); // not awaited
        EventBus::removeAll(BusTopics::showReport);
        // get() notifies listeners, who may delete the service, so the pointer is tested again
        // before subscribing for the next message.
        if (self)
            self->showReport();
    });
}

QCoro::Task<> ItemReportService::get(QString stock, QString filter)
{
    isLoading = true;
    this->filter = filter;
    // A page of an earlier load still to come stops at its turn.
    ++m_load;
    // Kept for the later pages, which must read the same business and item set as the first one
    // even if Session::businessId changes in between.
    m_businessId = Session::businessId;
    m_stock = stock;
    const auto summary = SQLHelper::getStockReportSummary(m_businessId, stock, filter);
    // The index is started anew from the summary before any page is appended. A failed summary
    // starts it with default values, and the test below then skips the page read and empties the
    // report.
    startPagedIndex(summary.value_or(SQLHelper::StockReportSummary()), filter);
    const int firstPage = pageRows > 0 ? pageRows : kFirstPage;
    if (!summary || !readPage(firstPage, false)) {
        // A failed read leaves the report empty.
        qCWarning(lcStock) << Q_FUNC_INFO << "the report's rows could not be read";
        takeRows({});
    }
    LoadData(); // not awaited
    notifyListeners();
    readLater();
    co_return;
}

// Appends the page that follows the last key read. Returns true also when nothing is left to read,
// and false only when the query failed, in which case the index and the next key stay as they
// were.
bool ItemReportService::readPage(int rows, bool notify)
{
    if (indexIsComplete())
        return true;
    const auto page = SQLHelper::getStockReportKeysNewest(m_businessId, m_stock, nextPageKey(), rows);
    if (!page)
        return false;
    // Taken before the appends, so that indexGrew() is told where the new rows begin.
    const qsizetype first = indexCount();
    for (const SQLHelper::StockReportKey &key : page->lines)
        appendMove(key);
    // Date and id together mark where the next page continues, so moves sharing a date can still
    // be told apart.
    setNextPageKey(page->next.date, page->next.id);
    indexGrew(first, notify);
    if (page->atEnd)
        indexComplete(notify);
    return true;
}

void ItemReportService::readLater()
{
    if (indexIsComplete())
        return;
    // Ties the queued page to its load. If load 3 has a page waiting and get() runs again, m_load
    // is 4 at that page's turn, the numbers differ and the old chain ends without reading.
    const int load = m_load;
    AppTimer::singleShot(0, this, [this, load] {
        if (load != m_load || isDisposed() || indexIsComplete())
            return;
        // m_nextRows starts at 0, so the first later page asks for 1000 rows; after that the
        // timing of the page before sets the size, never below 1000. A pageRows of 200 gives 200
        // each time.
        const int rows = pageRows > 0 ? pageRows : qMax(m_nextRows, kFirstPage);
        QElapsedTimer timer;
        timer.start();
        if (!readPage(rows, true)) {
            // The rows read so far stay listed; the rest reads as empty rows.
            qCWarning(lcStock) << Q_FUNC_INFO << "the report's next page could not be read";
            return;
        }
        if (pageRows <= 0)
            m_nextRows = nextPageRows(rows, timer.elapsed(), kFirstPage, kPageMs);
        // Queues one page only after the one before it is done, so the event loop gets a turn
        // between pages.
        readLater();
    });
}

QCoro::Task<> ItemReportService::generateExampleDocument()
{
    if (printable()) {
        UiBridge::showProgress(S::of().please_wait());
        // Set before the publish, so that a subscriber reading the list on "stockReport" finds the
        // rows of this report.
        ParentClass::pdfList = shownRowList();
        EventBus::publish(BusTopics::stockReport, stockReportMessage());
        UiBridge::hideProgress();
    }
    notifyListeners();
    co_return;
}

QString ItemReportService::titleOf(const QString &filter)
{
    if (filter == QLatin1String("in"))
        return S::of().stock_in_report();
    if (filter == QLatin1String("out"))
        return S::of().stock_out_report();
    return S::of().stock_report();
}

QString ItemReportService::stockReportMessage() const
{
    // No one reads "list": the listed moves' ids are enough to tell it.
    QStringList ids;
    const QList<qint64> shown = shownIds();
    ids.reserve(shown.size());
    for (const qint64 id : shown)
        ids.append(QString::number(id));
    // Writes key and value both as JSON strings: the ids 7 and 9 become "list":"7,9". That is why
    // "bool" is spelled out below, as its value has to be a bare false.
    const auto member = [](const char *key, const QString &value) {
        return TextForm::jsonString(QString::fromLatin1(key)) + u':' + TextForm::jsonString(value);
    };
    // In this order; QJsonObject would sort the keys.
    return QStringLiteral("{")
           + QStringList{member("title", QStringLiteral("allReport")),
                         member("list", ids.join(u',')),
                         QStringLiteral("\"bool\":false"),
                         member("tvGot", tvGot),
                         member("tvGave", tvGave),
                         member("fill", fillText()),
                         member("startDate", startDate),
                         member("endDate", endDate)}
                 .join(u',')
           + QStringLiteral("}");
}
