// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The item ledger.
#include "allstockservice.h"
#include "stocklevel.h"
#include "stocklog.h"

#include <bustopics.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <parentclass.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>

// getData has no wait inside, so the ledger is already loaded when the listeners are notified
// here.
void AllStockService::loadLedger(QString itemId)
{
    switchPanes(StockPanes::Switch::LoadLedger, itemId);
    getData(itemId); // not awaited
    notifyListeners();
}

// Loads one item's ledger: resets what the last item left, reads the rows, lists them newest first
// and lets setTotal work out the figures.
QCoro::Task<> AllStockService::getData(QString itemId)
{
    // Each load takes a new number. After the read, a changed number tells this load that a later
    // one has begun.
    const quint64 generation = ++ledgerGeneration;
    ledgerItemId = itemId;
    Session::currentRecord = QStringLiteral("item_ledger");
    stockInHand = 0;
    // An average left from the item opened before must not reach this item's form.
    avgRateText.reset();
    itemName = SQLHelper::getItemName(itemId).value_or(QString());
    itemUnit = SQLHelper::getItemUnit(itemId).value_or(QString());

    // The shown list holds indices into ledgerRows, so both are emptied together; an index left
    // over would point past the end.
    ledgerRows.clear();
    shownLedgerRows.clear();
    SQLHelper::ItemLedger ledger = SQLHelper::getItemLedger(itemId);
    // A later load owns the rows by now. This one only lists them again and drops what it read.
    if (generation != ledgerGeneration) {
        listShownLedger();
        co_return;
    }
    // Kept for setTotal, which shows zero and stores nothing after a failed read.
    ledgerReadOk = ledger.ok;
    ledgerEndQty = ledger.stockInHand;
    ledgerEndValue = ledger.stockValue;
    if (!ledger.ok)
        qCWarning(lcStock) << "item ledger" << itemId << "not read";
    ledgerRows = std::move(ledger.rows);
    shownLedgerRows.resize(ledgerRows.size());
    // The rows are held oldest first and shown newest first: three rows give the indices 2, 1, 0.
    for (qsizetype at = 0; at < ledgerRows.size(); ++at)
        shownLedgerRows[at] = int(ledgerRows.size() - 1 - at);
    listShownLedger();
    qCDebug(lcStock) << "item ledger" << itemId << "rows" << ledgerRows.size();

    setTotal(true); // not awaited
    isLoading = false;
    notifyListeners();
}

// Works out stock in hand, stock value and average rate, either from the ledger's end figures or,
// during a search, from the shown rows alone. Only a load may write the result back to the item.
QCoro::Task<> AllStockService::setTotal(bool afterLoad)
{
    const quint64 generation = ledgerGeneration;
    // Every listed row shown (a load, an emptied search): the figures after
    // the last move, which a hidden repeated link still moved.
    const bool whole = afterLoad || shownLedgerRows.size() == ledgerRows.size();
    double stockValue = 0;
    if (whole) {
        stockValue = ledgerReadOk ? ledgerEndValue : 0;
        stockInHand = ledgerReadOk ? ledgerEndQty : 0;
    } else {
        // Rows with a positive amountValue lower the stock value and the others raise it: a value
        // of 500 with amount -5 and one of 300 with amount 2 add up to 200.
        for (int at = 0; at < shownLedgerCount(); ++at) {
            const CommonModel &row = shownLedgerRow(at);
            const double value = row.value.value_or(0);
            stockValue += row.amountValue > 0 ? -value : value;
        }
        // Row 0 is the newest one shown, and its running totals give the stock after that move:
        // got 12 and gave 5 leave 7. With no match, stockInHand keeps its former value.
        if (shownLedgerCount() > 0) {
            const CommonModel &newest = shownLedgerRow(0);
            stockInHand = newest.runningGot - newest.runningGave;
        }
    }
    // The text drops the sign; the colour is still chosen from the signed figure.
    stockInHandText = TextForm::amount(qAbs(stockInHand)) + QStringLiteral(" (") + itemUnit
                      + QLatin1Char(')');
    // The average feeds the entry form's rate; the part of the ledger a
    // search shows has no average of its own.
    if (whole) {
        // Stock of zero or less has no average, which also avoids dividing by zero. A value of 600
        // over 8 in hand gives 75.
        const double average = stockInHand > 0 ? stockValue / stockInHand : 0;
        if (average != 0)
            avgRateText = Session::currencyPrefix + TextForm::amount(qAbs(average));
    }
    stockColor = QColor::fromRgba(StockLevel::colorOf(stockInHand));
    // A search covers part of the ledger and a failed read has no figures, so neither may
    // overwrite the stored stock.
    if (afterLoad && ledgerReadOk && generation == ledgerGeneration)
        SQLHelper::updateStockValue(ledgerItemId, stockValue, stockInHand);
    isLoading = false;
    notifyListeners();
    co_return;
}

// Builds the arguments for a new in or out entry. The direction changes only the colour, and "tId"
// carries the average rate text, empty when setTotal found none.
QMap<QString, QString> AllStockService::inOutArgs(bool in, const QString &itemId) const
{
    QMap<QString, QString> args;
    args.insert(QStringLiteral("phone"), QString());
    args.insert(QStringLiteral("name"), itemName);
    args.insert(QStringLiteral("cId"), itemId);
    args.insert(QStringLiteral("tId"), avgRateText.value_or(QString()));
    args.insert(QStringLiteral("color"), in ? QStringLiteral("green") : QStringLiteral("red"));
    args.insert(QStringLiteral("types"), QStringLiteral("new"));
    args.insert(QStringLiteral("from"), QStringLiteral("0"));
    args.insert(QStringLiteral("entryCount"), QStringLiteral("0"));
    return args;
}

QCoro::Task<> AllStockService::deleteDialog(QPointer<QObject> context)
{
    QPointer<AllStockService> self(this);
    const QString access = co_await ParentClass::getAccess();
    // The guard is tested first, since isDisposed() may not be called on a destroyed service.
    if (!self || isDisposed())
        co_return;
    if (!ParentClass::canDelete(access)) {
        ParentClass::showToast();
        co_return;
    }
    const S &s = S::of();
    // The answer comes through a callback that may outlive the service, so it captures the guard
    // and not a bare this.
    ServiceDialogs::confirm(context, s.delete_item(), s.cancel().toUpper(), s.ok().toUpper(),
                            [self](bool ok) {
                                if (ok && self)
                                    self->deletData(); // not awaited
                            });
}

QCoro::Task<> AllStockService::deletData()
{
    const int changed = SQLHelper::deleteItem(ledgerItemId, ParentClass::current_date_time());
    // Fewer than one changed row means nothing was deleted; the panes stay and no message goes
    // out.
    if (changed < 1) {
        UiBridge::showToast(QStringLiteral("Item not deleted!"));
        co_return;
    }
    qCDebug(lcStock) << "item" << ledgerItemId << "deleted";
    UiBridge::showToast(QStringLiteral("Item deleted!"));
    if (Session::isMigrated)
        FirebaseData::businessAPI(true); // not awaited
    // The panes leave the deleted item before listeners hear of the change.
    switchPanes(StockPanes::Switch::ItemDeleted);
    EventBus::publish(BusTopics::newEntry, QStringLiteral("true"));
}

void AllStockService::showItemProfile()
{
    switchPanes(StockPanes::Switch::ItemProfile);
    closeProfile();
    notifyListeners();
}

void AllStockService::closeProfile()
{
    const QString topic = BusTopics::closeProfile;
    // Listens until a "true" arrives, then switches the panes back and drops the topic's handlers.
    // Other messages leave the subscription standing.
    EventBus::subscribe(topic, this, [this, topic](const QString &message) {
        if (message != QLatin1String("true") || isDisposed())
            return;
        switchPanes(StockPanes::Switch::ProfileClosed);
        EventBus::removeAll(topic);
    });
}
