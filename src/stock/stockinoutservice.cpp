// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockinoutservice.h"
#include "stocklog.h"

#include <appclock.h>
#include <appsharedpref.h>
#include <bustopics.h>
#include <datepattern.h>
#include <eventbus.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>

#include <cmath>

namespace {

// Fills the stock entry form from a bus message and keeps its numbers, date and time in step
// during editing. onStockInOut decodes the message, resets the form and passes the values to
// setData, which looks up a price for a new entry or hands over to getTransaction for an edit.
// From then on the focus flags decide which number field drives the others, and the text methods
// recompute and notify. Date and time exist both as values and as texts, so the picker setters
// write both. closeForm ends the listening and publishes the cancel topic.
const QString kNull = QStringLiteral("null");

QString columnText(const QVariantMap &row, const char *column)
{
    return TextForm::ofSqlOrEmpty(row.value(QLatin1String(column)));
}

// A key of the entry-form map as text; "" when missing or null.
QString keyText(const QJsonObject &map, const char *key)
{
    const QJsonValue value = map.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return QString();
    return TextForm::ofJson(value).value_or(QString());
}

// A result written into a field: empty unless above 0.
QString positiveText(double value)
{
    // Multiplying two very large numbers can overflow to infinity, which is also above 0, hence
    // the finite check.
    return value > 0 && std::isfinite(value) ? TextForm::amount(value) : QString();
}

} // namespace

// timeOfDay can read pickedDate here because the header declares pickedDate first, and members are
// initialised in declaration order.
StockInOutService::StockInOutService(QObject *parent)
    : Notifier(parent)
    , pickedDate(AppClock::now())
    , timeOfDay(pickedDate.time())
{
    connect(partySearch, &PartySearch::picked, this, [this](const ContactsModels &row) {
        UserSelected(row.name, row.id, row.fbId, row.phone);
    });
}

StockInOutService::~StockInOutService() = default;

double StockInOutService::fieldValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

/*!
    Fills the form for one opening: the map's values, the party lists,
    today's date and the time now, the account phone and, for a new entry,
    the item's price as the rate; an edit starts its load.
*/
QCoro::Task<> StockInOutService::setData(QString cId, QString phone, QString color, QString from,
                                         QString types, QString tId, QPointer<QObject>)
{
    this->from = from;
    direction = color;
    this->types = types;
    itemId = cId;
    rateDefault = tId;
    phoneValue = phone;
    // The map's tId arrives here as the starting rate. It stays in the field unless a price or the
    // loaded entry replaces it below.
    rateController = tId;
    qtyFocused = true;
    rateFocused = amountFocused = false;

    partySearch->setParties(SQLHelper::getAllPartiesAndBanks(Session::businessId));

    const QDate day = pickedDate.date();
    dateLabel = DatePattern::format(TextForm::kEditorDate, QDateTime(day, QTime(0, 0)));
    dateText = QString::number(day.year()) + u'-' + TextForm::twoFigures(day.month()) + u'-'
               + TextForm::twoFigures(day.day());
    timeText = ParentClass::timeWithCurrentSecond(timeOfDay);
    entryDateText = dateText.trimmed() + u' ' + timeText.trimmed();

    QString account = AppSharedPref::getInfo(QStringLiteral("phone"));
    if (account.contains(u'+'))
        account.remove(0, 1);
    Session::phone = account;

    // For an edit, from carries the entry's id, and getTransaction reads it from entryId, so that
    // is set first. getTransaction never suspends, so its values are in place before the
    // notification below.
    if (isEdit()) {
        entryId = from;
        getTransaction(); // not awaited
    } else {
        const QList<QVariantMap> items = SQLHelper::getSingleItem(cId);
        if (!items.isEmpty()) {
            const QVariantMap &item = items.first();
            const std::optional<double> cost = LedgerRows::decimal(item.value(QStringLiteral("costPrice")));
            const std::optional<double> sale = LedgerRows::decimal(item.value(QStringLiteral("sellingPrice")));
            // Both prices must be readable although only one is used. With a cost of 80 and a sale
            // price of 100, a green entry starts at 80 and any other at 100; a price of 0 leaves
            // the rate as it was.
            if (cost && sale) {
                const double price = isGreen() ? *cost : *sale;
                if (price > 0)
                    rateController = TextForm::amount(price);
            } else {
                qCWarning(lcStock) << "form: prices of item" << cId << "do not read";
            }
        }
    }
    notifyListeners();
    co_return;
}

/*!
    Loads the edited entry with its linked ledger entry's party, its
    figures, details and bill number, date and time, and its photos.
*/
QCoro::Task<> StockInOutService::getTransaction()
{
    const QList<QVariantMap> rows = SQLHelper::getStockDetail(entryId);
    if (rows.isEmpty()) {
        qCInfo(lcStock) << "form: no stock entry" << entryId;
        co_return;
    }
    const QVariantMap &row = rows.first();
    const std::optional<double> out = LedgerRows::decimal(row.value(QStringLiteral("stockOUT")));
    const std::optional<double> in = LedgerRows::decimal(row.value(QStringLiteral("stockIN")));
    const std::optional<double> rate = LedgerRows::decimal(row.value(QStringLiteral("unitPrice")));

    entryFbId = columnText(row, "fbId");
    entryDateText = columnText(row, "entryDate");
    entryLink = columnText(row, "local_path");
    loadedPartyId = TextForm::ofSql(row.value(QStringLiteral("customer_id")));
    partyId = loadedPartyId;
    linkedEntryId = TextForm::ofSql(row.value(QStringLiteral("tId")));

    // The link column can hold the text "null" as well as be empty. When a linked ledger entry is
    // found, its party and id replace those read from the stock row; otherwise the row's own stay.
    if (!entryLink.isEmpty() && entryLink != kNull) {
        const QList<QVariantMap> linked = SQLHelper::getClientDataFromLocalPath(entryLink);
        if (!linked.isEmpty()) {
            const QVariantMap &entry = linked.first();
            linkedEntryId = columnText(entry, "id");
            loadedPartyId = columnText(entry, "clientId");
            partyId = loadedPartyId;
            partyName = columnText(entry, "name");
            partyFieldText = partyName;
            partyPhone = columnText(entry, "phone");
            partyFbId = columnText(entry, "clientFbId");
        }
    }

    // The party read so far is kept and shown, while the number fields stay as setData left them.
    if (!out || !in || !rate) {
        qCWarning(lcStock) << "form: figures of entry" << entryId << "do not read";
        notifyListeners();
        co_return;
    }
    // A nonzero stockOUT makes the row a stock out, with its total in amount; otherwise the total
    // is in subamount. With stockOUT 5 the quantity is 5 and stockIN is not used.
    const bool isOut = *out != 0;
    const std::optional<double> amount =
        LedgerRows::decimal(row.value(isOut ? QStringLiteral("amount") : QStringLiteral("subamount")));
    if (!amount) {
        qCWarning(lcStock) << "form: amount of entry" << entryId << "does not read";
        notifyListeners();
        co_return;
    }
    qtyController = TextForm::amount(isOut ? *out : *in);
    amountController = TextForm::amount(*amount);
    rateController = TextForm::amount(*rate);

    const QString details = columnText(row, "details");
    if (!details.isEmpty() && details != kNull) {
        const LedgerRows::Notes notes = LedgerRows::splitNotes(details);
        detailsController = notes.details;
        billController = notes.bill;
    }

    // "2024-03-05 14:07:09" splits into the date and time texts, and timeOfDay becomes 14:07
    // without the seconds, which timeText keeps. If the clock part does not read as a valid hour
    // and minute, timeOfDay is left alone.
    const QStringList parts = entryDateText.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() >= 2) {
        dateText = parts.at(0);
        timeText = parts.at(1);
        const std::optional<QDateTime> stored = DatePattern::parse(TextForm::kStorage, entryDateText);
        dateLabel = stored ? DatePattern::format(TextForm::kEditorDate, *stored) : entryDateText;
        const QStringList clock = timeText.split(u':');
        bool hourOk = false;
        bool minuteOk = false;
        const int hour = clock.value(0).toInt(&hourOk);
        const int minute = clock.value(1).toInt(&minuteOk);
        if (hourOk && minuteOk && QTime::isValid(hour, minute, 0))
            timeOfDay = QTime(hour, minute);
    }

    if (entryLink == kNull)
        entryLink.clear();
    // The list must be read first, since showSavedImages derives the slot files from it.
    imageList = SQLHelper::getImages(entryFbId, entryLink);
    showSavedImages();
    notifyListeners();
}

void StockInOutService::startListenInOut()
{
    EventBus::subscribe(BusTopics::stockInOut, this, [this](const QString &message) { onStockInOut(message); });
}

void StockInOutService::onStockInOut(const QString &message)
{
    if (message.isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject map = document.object();
    // Every press refills the form, also for an item without an average rate
    // (empty tId): otherwise the form kept its first direction and saved a
    // purchase as a sale. Only a map without its item is passed over.
    const QString cId = keyText(map, "cId");
    if (cId.isEmpty())
        return;
    // The reset has to come before the fill, or it would act on the values just set.
    resetData();
    setData(cId, keyText(map, "phone"), keyText(map, "color"), keyText(map, "from"),
            keyText(map, "types"), keyText(map, "tId"), UiBridge::windowContext()); // not awaited
    // Dropping the topic before subscribing again keeps repeated messages from piling up listeners
    // that would each refill the form.
    EventBus::removeAll(BusTopics::stockInOut);
    startListenInOut();
}

void StockInOutService::qtyFocus()
{
    qtyFocused = true;
    rateFocused = amountFocused = false;
}

void StockInOutService::edAmountfocus()
{
    rateFocused = true;
    qtyFocused = amountFocused = false;
}

void StockInOutService::edtotalFocus()
{
    amountFocused = true;
    qtyFocused = rateFocused = false;
}

// A positive rate takes precedence over the amount: quantity 4 at rate 25 gives 100. Only without
// a rate is it worked back, so 4 with amount 100 gives rate 25. A quantity that is blank, zero or
// negative clears the amount but leaves the rate.
void StockInOutService::qtyOnTextChange(const QString &text)
{
    qtyController = text;
    if (qtyFocused) {
        const double q = fieldValue(text);
        const double r = fieldValue(rateController);
        const double a = fieldValue(amountController);
        if (!(q > 0))
            amountController.clear();
        else if (r > 0)
            amountController = positiveText(q * r);
        else if (a > 0)
            rateController = positiveText(a / q);
    }
    notifyListeners();
}

// This serves the rate field, despite the name. The quantity is never changed here; if it or the
// rate is blank, the product is 0 and the amount becomes empty.
void StockInOutService::edAmountOnTextChange(const QString &text)
{
    rateController = text;
    if (rateFocused)
        amountController = positiveText(fieldValue(qtyController) * fieldValue(text));
    notifyListeners();
}

void StockInOutService::etTotalOnTextChange(const QString &text)
{
    amountController = text;
    if (amountFocused) {
        const double q = fieldValue(qtyController);
        const double a = fieldValue(text);
        // The quantity test also prevents a division by zero; without a usable quantity or amount
        // the rate is cleared.
        rateController = q > 0 && a > 0 ? positiveText(a / q) : QString();
    }
    notifyListeners();
}

// Expects pickedDate to be set already. The time text is kept, so only the day part of
// entryDateText changes.
void StockInOutService::selectedDate()
{
    const QDate day = pickedDate.date();
    dateText = QString::number(day.year()) + u'-' + TextForm::twoFigures(day.month()) + u'-'
               + TextForm::twoFigures(day.day());
    dateLabel = DatePattern::format(TextForm::kEditorDate, QDateTime(day, QTime(0, 0)));
    entryDateText = dateText + u' ' + timeText;
    notifyListeners();
}

void StockInOutService::setTime(const QString &text)
{
    timeText = text;
    entryDateText = dateText + u' ' + timeText;
    notifyListeners();
}

void StockInOutService::setPickedDate(QDate day)
{
    // Midnight loses nothing, because the chosen time is held separately in timeOfDay and
    // timeText.
    pickedDate = QDateTime(day, QTime(0, 0));
    selectedDate();
}

void StockInOutService::setTimeOfDay(QTime picked)
{
    timeOfDay = picked;
    setTime(ParentClass::timeWithCurrentSecond(picked));
}

// Unlike the number fields this does not notify, as no other field is derived from the text;
// setBill works the same way.
void StockInOutService::setDetails(const QString &text)
{
    detailsController = text;
}

void StockInOutService::setBill(const QString &text)
{
    billController = text;
}

void StockInOutService::showDialogs(QPointer<QObject> context)
{
    // With no receiver the question would go nowhere and the form would stay open, so it closes
    // directly.
    if (isSignalConnected(QMetaMethod::fromSignal(&StockInOutService::exitConfirmationRequested)))
        emit exitConfirmationRequested(context);
    else
        closeForm();
}

void StockInOutService::closeButton(QPointer<QObject> context)
{
    if (isEdit())
        showDialogs(context);
    else
        closeForm();
}

void StockInOutService::closeForm()
{
    // From here on stockInOut messages no longer reach this form until startListenInOut is called
    // again.
    EventBus::removeAll(BusTopics::stockInOut);
    EventBus::publish(BusTopics::cancelStockInout, QStringLiteral("true"));
}
