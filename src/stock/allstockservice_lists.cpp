// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The item lists: order, search and list actions.
#include "allstockservice.h"
#include "stocklog.h"

#include <apptimer.h>
#include <bustopics.h>
#include <eventbus.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Reads the value text as a number. Text that is no number, and "nan" or "inf", count as 0,
// because a NaN would break the strict ordering std::stable_sort needs.
double storedValue(const ItemModel &item)
{
    bool ok = false;
    const double value = item.value.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The order of a sort key; an unknown key orders as "recent".
void sortRows(QList<int> &order, const QList<ItemModel> &rows, const QString &key)
{
    // The stamps are compared as text, so this order is by time only while their format sorts that
    // way. Rows with equal stamps keep their former order, as the sort is stable.
    const auto byTime = [&rows](bool newest) {
        return [&rows, newest](int a, int b) {
            const QString &left = rows.at(a).updatedAt;
            const QString &right = rows.at(b).updatedAt;
            return newest ? right < left : left < right;
        };
    };
    if (key == QLatin1String("oldest")) {
        std::stable_sort(order.begin(), order.end(), byTime(false));
    } else if (key == QLatin1String("a-z") || key == QLatin1String("z-a")) {
        // Lower-cased once per row, not once per comparison.
        QList<QString> lower(rows.size());
        // The names are stored by row index, not by position in the order. For a filtered order of
        // 4, 1 only slots 4 and 1 are filled, and the comparison reads no others.
        for (int at : std::as_const(order))
            lower[at] = rows.at(at).name.toLower();
        const bool up = key == QLatin1String("a-z");
        std::stable_sort(order.begin(), order.end(), [&lower, up](int a, int b) {
            return up ? lower.at(a) < lower.at(b) : lower.at(b) < lower.at(a);
        });
    } else if (key == QLatin1String("highest") || key == QLatin1String("least")) {
        // Parsed once per row and stored by row index, as the names are above.
        QList<double> values(rows.size());
        for (int at : std::as_const(order))
            values[at] = storedValue(rows.at(at));
        const bool high = key == QLatin1String("highest");
        std::stable_sort(order.begin(), order.end(), [&values, high](int a, int b) {
            return high ? values.at(b) < values.at(a) : values.at(a) < values.at(b);
        });
    } else {
        std::stable_sort(order.begin(), order.end(), byTime(true));
    }
}

} // namespace

// Returns copies of the rows in display order; shownItems itself holds only indices into itemRows.
QList<ItemModel> AllStockService::shownItemList() const
{
    QList<ItemModel> out;
    out.reserve(shownItems.size());
    for (int at : shownItems)
        out.append(itemRows.at(at));
    return out;
}

QList<ItemModel> AllStockService::allItemList() const
{
    QList<ItemModel> out;
    out.reserve(allItems.size());
    for (int at : allItems)
        out.append(itemRows.at(at));
    return out;
}

// Replaces the rows and numbers them afresh from 0. The old indices belong to the old rows, so the
// filter has to go with them.
void AllStockService::setItemList(QList<ItemModel> items)
{
    itemRows = std::move(items);
    allItems.resize(itemRows.size());
    for (qsizetype at = 0; at < itemRows.size(); ++at)
        allItems[at] = int(at);
    shownItems = allItems;
    itemFilterOn = false;
}

// Sorts the list, opens the first item's ledger and ends the loading state. The key is kept, so
// getlowStockItems can sort its rows the same way.
void AllStockService::loadAllItemsData(QString sort)
{
    sortKey = sort;
    // With a filter on, only the matches are reordered, so the search result stays. Otherwise the
    // whole list is sorted and shown.
    if (itemFilterOn) {
        sortRows(shownItems, itemRows, sortKey);
    } else {
        sortRows(allItems, itemRows, sortKey);
        shownItems = allItems;
    }
    listShownItems();
    // An empty list has no first row to open; the ledger is then left as it is.
    if (!shownItems.isEmpty())
        loadLedger(shownItem(0).id);
    // One repaint for the new order and the cleared spinner.
    setDataAdapter();
}

void AllStockService::setDataAdapter()
{
    isLoading = false;
    notifyListeners();
}

void AllStockService::Search(QString text)
{
    ++itemFilterRuns;
    // An emptied search goes back to the whole list in the order allItems holds.
    if (text.isEmpty()) {
        shownItems = allItems;
        itemFilterOn = false;
    } else {
        itemSearchOn = true;
        itemFilterOn = true;
        // Both sides are lower-cased, so "RI" finds "Rice" and "Dried peas".
        const QString needle = text.toLower();
        QList<int> matches;
        // Walking allItems keeps the matches in its order, so no new sort is needed.
        for (int at : std::as_const(allItems)) {
            if (itemRows.at(at).name.toLower().contains(needle))
                matches.append(at);
        }
        shownItems = std::move(matches);
    }
    listShownItems();
    notifyListeners();
}

// Searches the open ledger by owner, details or bill; a hit in one of them is enough. The totals
// are then worked out for the rows left.
void AllStockService::filterSearchResults(QString text)
{
    ++ledgerFilterRuns;
    ledgerSearchOn = true;
    shownLedgerRows.clear();
    const QString needle = text.toLower();
    // Goes backwards to list the newest row first, as getData does. setTotal relies on this when
    // it takes row 0 as the newest.
    for (qsizetype at = ledgerRows.size() - 1; at >= 0; --at) {
        const CommonModel &row = ledgerRows.at(at);
        if (needle.isEmpty() || row.owner.toString().toLower().contains(needle)
            || row.details.toLower().contains(needle) || row.bill.toLower().contains(needle))
            shownLedgerRows.append(int(at));
    }
    listShownLedger();
    setTotal(false); // not awaited; a search stores nothing
    notifyListeners();
}

// Gathers quick typing into one search: while a run is waiting, a further keystroke only replaces
// its text. "r" and then "ri" before the timer fires give a single search for "ri".
void AllStockService::queueSearch(const QString &text)
{
    searchController = text;
    // Must be read before the new text is stored, or the slot would always look taken and no timer
    // would start.
    const bool scheduled = queuedSearch.has_value();
    queuedSearch = text;
    if (scheduled)
        return;
    AppTimer::singleShot(0, this, [this] {
        if (!queuedSearch || isDisposed())
            return; // cleared meanwhile
        const QString latest = *queuedSearch;
        // Emptied before the search runs, so a keystroke from then on schedules a run of its own.
        queuedSearch.reset();
        Search(latest);
    });
}

// Works like queueSearch but with its own slot, so a waiting item search and a waiting ledger
// search do not replace each other.
void AllStockService::queueLedgerSearch(const QString &text)
{
    searchController = text;
    const bool scheduled = queuedLedgerSearch.has_value();
    queuedLedgerSearch = text;
    if (scheduled)
        return;
    AppTimer::singleShot(0, this, [this] {
        if (!queuedLedgerSearch || isDisposed())
            return; // cleared meanwhile
        const QString latest = *queuedLedgerSearch;
        queuedLedgerSearch.reset();
        filterSearchResults(latest);
    });
}

void AllStockService::clearSearch()
{
    itemSearchOn = false;
    searchController.clear();
    // A keystroke still waiting would bring the old text back.
    queuedSearch.reset();
    queuedLedgerSearch.reset();
    shownItems = allItems;
    itemFilterOn = false;
    listShownItems();
    // An empty text lists every ledger row again, which also brings the totals back to the whole
    // ledger.
    filterSearchResults(QString());
    notifyListeners();
    UiBridge::releaseFocus();
}

QCoro::Task<> AllStockService::getlowStockItems()
{
    isLoading = true;
    // The old rows are dropped before the read, so the list is empty until the new ones are in.
    setItemList({});
    QList<ItemModel> low = SQLHelper::getlowStockItems(Session::businessId);
    qCDebug(lcStock) << "low stock items" << low.size();
    setItemList(std::move(low));
    // Sorts by the last key used, opens the first item and ends the loading state, also when no
    // item is low.
    loadAllItemsData(sortKey);
    co_return;
}

// Each text is quoted by jsonString, so the message reads {"stock":"7","filter":"all"}. Both go
// into one arg() call, which fills the places in a single pass, so a "%2" inside the first text
// stays untouched.
void AllStockService::showReportButton(QString stock, QString filter)
{
    reportStock = stock;
    reportFilter = filter;
    // Published before the pane opens: an open report reloads from the
    // message, a new one loads as it is made, so each request reads once.
    EventBus::publish(BusTopics::showReport,
                      QStringLiteral("{\"stock\":%1,\"filter\":%2}")
                          .arg(TextForm::jsonString(stock), TextForm::jsonString(filter)));
    switchPanes(StockPanes::Switch::ShowReport);
    notifyListeners();
}

void AllStockService::generateExampleDocument()
{
    if (shownItems.size() >= 1000) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
    } else {
        // The progress covers only the pane switch and is hidden as soon as that returns.
        UiBridge::showProgress(S::of().please_wait());
        switchPanes(StockPanes::Switch::ItemsPdf);
        UiBridge::hideProgress();
    }
    notifyListeners();
}

// Only notes the choice and repaints; the rows are reordered by filterData.
void AllStockService::setSorting(QString sort)
{
    chosenSort = sort;
    notifyListeners();
}

void AllStockService::filterData(QString sort)
{
    loadAllItemsData(sort); // notifies
}
