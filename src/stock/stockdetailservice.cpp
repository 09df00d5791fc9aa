// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockdetailservice.h"
#include "stocklevel.h"
#include "stocklog.h"
#include "unitcatalogue.h"

#include <bustopics.h>
#include <eventbus.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>

namespace {

// Loads one stock movement by its id and turns its database row into the texts, colours and flags
// that the pane draws. start() runs the first load, empties the shared pick list and then listens
// on the bus, where each message is the id of another movement and sends the same service through
// oncreate() again. oncreate() clears the old movement before it reads, then notifies once with
// the figures and party and once more with the backup text and photos.
const QString kDetailNull = QStringLiteral("null");

QString textOf(const QVariantMap &row, const char *column)
{
    return TextForm::ofSqlOrEmpty(row.value(QLatin1String(column)));
}

// A figure of the row; one that does not read counts as 0, logged by the entry.
double figureOf(const QVariantMap &row, const char *column, const QString &entryId)
{
    const QVariant value = row.value(QLatin1String(column));
    // A NULL column is an ordinary 0 and is not logged; the warning is for values that are there
    // but cannot be read as a number.
    if (value.isNull())
        return 0;
    const std::optional<double> read = LedgerRows::decimal(value);
    if (!read) {
        qCWarning(lcStock) << "stock entry" << entryId << column << "does not read";
        return 0;
    }
    return *read;
}

} // namespace

StockDetailService::StockDetailService(QObject *parent)
    : Notifier(parent)
{
}

StockDetailService::~StockDetailService() = default;

QString StockDetailService::unitLabel() const
{
    return UnitCatalogue::label(unitCode);
}

QString StockDetailService::rateLabel() const
{
    // A movement with nothing going out, including the blank state before a load, takes the
    // purchase caption.
    return stockOut > 0 ? S::of().rate_sale() : S::of().rate_purchase();
}

QColor StockDetailService::drawn(const QColor &colour)
{
    return colour.isValid() ? colour : QColor::fromRgba(StockLevel::stockOut);
}

void StockDetailService::start(QString id, QPointer<QObject> context)
{
    // The coroutine starts at the call and has no co_await, so the load has run to its end before
    // the list is cleared and the listener is set up.
    oncreate(id, context); // not awaited
    clearList();
    startListenForNew();
}

QCoro::Task<> StockDetailService::oncreate(QString id, QPointer<QObject> context)
{
    // Everything of the movement shown before goes, so a second movement never
    // shows a detail, bill, party or photo of the first.
    ++loadGeneration;
    this->context = context;
    entryId = id;
    itemName.clear();
    itemId.clear();
    unitCode.clear();
    entryDate.clear();
    recordPath.clear();
    entryLink.clear();
    source.clear();
    serverId.clear();
    stockOut = stockIn = 0;
    isStockIn = false;
    qtyText.clear();
    dateText.clear();
    rateText.clear();
    amountText.clear();
    qtyColour = rateColour = amountColour = QColor();
    detailsText.clear();
    billNumber.clear();
    hasParty = false;
    partyName.clear();
    partyTypeLabel.clear();
    partyDeleted = false;
    backupText.clear();
    images.clear();
    // -1 stands for an unknown count, which keeps a NULL ImageCount apart from a stored 0.
    imageCount = -1;
    showImages = false;
    photoSlots = {};
    Session::currentRecord = QStringLiteral("item_stock_detail");

    const QList<QVariantMap> rows = SQLHelper::getItemDetail(id);
    // The fields are already blank at this point, so the notification makes the pane drop the
    // previous movement.
    if (rows.isEmpty()) {
        qCDebug(lcStock) << "stock entry" << id << "not found";
        notifyListeners();
        co_return;
    }
    const QVariantMap &row = rows.first();
    stockOut = figureOf(row, "stockOUT", id);
    stockIn = figureOf(row, "stockIN", id);
    const double amount = figureOf(row, "amount", id);
    const double subamount = figureOf(row, "subamount", id);
    const double unitPrice = figureOf(row, "unitPrice", id);
    itemName = textOf(row, "name");
    itemId = textOf(row, "itemId");
    unitCode = textOf(row, "unit");
    recordPath = textOf(row, "fbId");
    entryDate = textOf(row, "entryDate");
    entryLink = TextForm::nullToEmpty(textOf(row, "local_path"));
    source = textOf(row, "source");
    serverId = textOf(row, "serverId");
    const QVariant count = row.value(QStringLiteral("ImageCount"));
    imageCount = count.isNull() ? -1 : count.toInt();

    const QString &prefix = Session::currencyPrefix;
    rateText = prefix + TextForm::decimalPattern(unitPrice);
    double shown = 0;
    // The direction also picks the amount column. With stockOut 3 the quantity reads as minus 3
    // and the total is amount; with stockOut 0 and stockIn 5 it reads as plus 5 and the total is
    // subamount. A row with both at 0 counts as stock in.
    if (stockOut != 0) {
        qtyText = u'-' + TextForm::decimalPattern(stockOut);
        qtyColour = QColor::fromRgba(StockLevel::stockOut);
        shown = amount;
    } else {
        qtyText = u'+' + TextForm::decimalPattern(stockIn);
        isStockIn = true;
        qtyColour = rateColour = amountColour = QColor::fromRgba(StockLevel::inReport);
        shown = subamount;
    }
    dateText = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate, entryDate);
    amountText = prefix + TextForm::decimalPattern(shown);

    const QVariant storedDetails = row.value(QStringLiteral("details"));
    // NULL becomes the word "null", four characters long, so it passes the length test below and
    // goes through the split like real text; the pane leaves it out.
    const QString details = storedDetails.isNull() ? kDetailNull : TextForm::ofSql(storedDetails);
    if (details.size() >= 2) {
        const LedgerRows::Notes notes =
            LedgerRows::splitNotes(details, LedgerRows::BillPiece::Last);
        detailsText = notes.details;
        billNumber = notes.bill;
    }

    // Without a link, or with one that finds no client, hasParty stays false. A deleted party is
    // still shown, with partyDeleted set.
    if (!entryLink.isEmpty()) {
        const QList<QVariantMap> parties = SQLHelper::getClientDataFromLocalPath(entryLink);
        if (!parties.isEmpty()) {
            const QVariantMap &party = parties.first();
            const QString type = textOf(party, "type");
            partyName = textOf(party, "name");
            partyTypeLabel = type == QLatin1String("0")   ? S::of().customer()
                             : type == QLatin1String("1") ? S::of().supplier()
                                                          : QString();
            partyDeleted = party.value(QStringLiteral("isDeleted")).toInt() > 0;
            hasParty = true;
        }
    }
    // Lets the figures and party appear before the photos are looked up; the backup text is still
    // empty in this round.
    notifyListeners();

    backupText = row.value(QStringLiteral("isSynced")).toInt() > 0 ? S::of().entry_is_backed_up()
                                                                   : S::of().entry_is_not_backed_up();

    images = SQLHelper::getImages(recordPath, entryLink);
    showSavedImages();
    notifyListeners();
    co_return;
}

void StockDetailService::clearList()
{
    // The list is shared by the whole process, so lines picked earlier elsewhere are dropped too.
    ParentClass::selectedItems.clear();
    notifyListeners();
}

void StockDetailService::startListenForNew()
{
    const QPointer<StockDetailService> self(this);
    EventBus::subscribe(BusTopics::stockDetails, this, [self](const QString &message) {
        // An empty message carries no id; it is ignored and the subscription stays.
        if (!self || self->isDisposed() || message.isEmpty())
            return;
        self->oncreate(message, UiBridge::windowContext()); // not awaited
        // removeAll() takes away every subscriber of the topic, so it has to come before the new
        // subscription; the other way round nobody would be listening. self is tested again
        // because the load notifies listeners, and one of them may have destroyed the service.
        EventBus::removeAll(BusTopics::stockDetails);
        if (self)
            self->startListenForNew();
    });
}
