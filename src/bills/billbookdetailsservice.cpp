// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookdetailsservice.h"
#include "billslog.h"

#include <appsharedpref.h>
#include <bustopics.h>
#include <colorclass.h>
#include <eventbus.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <partyaddress.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <validation.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {


// A column missing from the row reads as an invalid QVariant rather than failing, so a mistyped
// name goes unnoticed here.
QString textOf(const QVariantMap &row, const char *column)
{
    return TextForm::nullToEmpty(TextForm::ofSqlOrEmpty(row.value(QLatin1String(column))));
}

// Body text on the card: white in the dark theme, black at 60 % otherwise.
QColor normalInk()
{
    if (Session::isDark)
        return ColorClass::color(ColorClass::white);
    QColor ink = ColorClass::color(ColorClass::black);
    ink.setAlphaF(0.6f);
    return ink;
}

// The five parts of a stored address on one line; a part stored as the text
// "null" counts as missing, and a text that holds no JSON object gives nothing.
QString addressLine(const QString &status)
{
    std::optional<PartyAddress> address = PartyAddress::read(status);
    if (!address)
        return QString();
    // The loop goes over pointers so that each cleaned part is written back into address before
    // oneLine joins them.
    for (QString *part : {&address->flat, &address->landmark, &address->pincode, &address->city,
                          &address->state})
        *part = TextForm::nullToEmpty(*part);
    return address->oneLine().trimmed();
}

// The bill number and the details shown, from the stored details and bill column.
struct BillText
{
    QString number;
    QString details;
};

// The number comes from one of two places. With empty details only the column counts, and "0"
// there means no number: "0" gives "", "17" gives "17". Otherwise a bill number held inside the
// details wins over the column, and the details come back as splitNotes separates them.
BillText billText(const QString &details, const QString &billColumn)
{
    if (details.isEmpty())
        return {billColumn == QLatin1String("0") ? QString() : billColumn, QString()};
    const LedgerRows::Notes notes = LedgerRows::splitNotes(details);
    if (!LedgerRows::hasBill(details))
        return {billColumn, notes.details};
    return {notes.bill, notes.details};
}

// What a selection message carries into onCreate: tid becomes the entry id and from becomes the
// source.
struct Selection
{
    QString tid;
    QString from;
    QString partyId;
};

// A "changeBill" message: a JSON object read by its keys; nothing without a tid.
std::optional<Selection> selectionOf(const QString &message)
{
    if (message.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    // A key that is absent, or whose text is "null", comes out as an empty string, so the check on
    // tid below refuses both.
    const auto text = [&object](const char *key) {
        return TextForm::nullToEmpty(
            TextForm::ofJson(object.value(QLatin1String(key))).value_or(QString()));
    };
    Selection selection{text("tid"), text("from"), text("partyId")};
    if (selection.tid.isEmpty())
        return std::nullopt;
    return selection;
}

} // namespace

// Only hands the parent on; the first load and the two subscriptions each need a call of their
// own.
BillBookDetailsService::BillBookDetailsService(QObject *parent)
    : Notifier(parent)
{
}

BillBookDetailsService::~BillBookDetailsService() = default;

// Nothing in here suspends and a QCoro task starts at once, so the reset is complete when the call
// returns, even for callers that do not await it. The strings are taken by value because a reload
// passes this object's own fields, which are overwritten below.
QCoro::Task<> BillBookDetailsService::onCreate(QString id, QString source,
                                               QPointer<QObject> context, QString businessId,
                                               QString partyId)
{
    ++loadGeneration;
    // Everything but the pointer's hover goes back to where a new service starts.
    images.clear();
    imageFile1.clear();
    imageFile2.clear();
    imageFile3.clear();
    loading1 = loading2 = loading3 = false;
    showImages = false;
    entryDate.clear();
    partyAddress.clear();
    details.clear();
    billTitle.clear();
    serverId.clear();
    entryPath.clear();
    linkPath.clear();
    showParty = false;
    businessName.clear();
    dateText.clear();
    partyName.clear();
    adjustLabel.clear();
    adjustText.clear();
    businessPhone.clear();
    businessAddress.clear();
    partyPhone.clear();
    itemsTotal = 0;
    itemsTotalText.clear();
    grandTotalText.clear();
    showEdit = false;
    showDelete = false;
    headerColour = QColor();
    // -1 means that no count is known, which keeps it apart from a stored count of 0.
    imageCount = -1;
    addressColour = QColor();
    expectSlot1 = expectSlot2 = expectSlot3 = false;
    fetchedForLoad = false;
    // This list is shared through ParentClass, so without the clear the lines of the previous bill
    // would remain when the next one is not found.
    ParentClass::selectedItems.clear();

    entryId = id;
    cid = id;
    this->source = source;
    this->context = context;
    this->businessId = businessId;
    this->partyId = partyId;
    co_return;
}

// Every field is written before the one suspension, the photo step, so a load
// started later (a selection, the reload after a delete) always writes last.
QCoro::Task<> BillBookDetailsService::onResume()
{
    // Relies on onCreate having run just before. It supplies the ids, and fields such as details,
    // partyName and adjustLabel are written below only when they apply, so they would otherwise
    // keep the previous bill's text.
    Session::currentRecord = QStringLiteral("invoice_detail");

    const QList<QVariantMap> businesses = SQLHelper::getBusinessDetails(businessId);
    if (!businesses.isEmpty()) {
        const QVariantMap &business = businesses.first();
        // Name and phone fall back to the saved user info separately, so a business with a name
        // but no phone keeps its own name.
        QString name = textOf(business, "name");
        if (name.isEmpty())
            name = AppSharedPref::getInfo(QStringLiteral("username"));
        QString phone = textOf(business, "phone");
        if (phone.isEmpty())
            phone = AppSharedPref::getInfo(QStringLiteral("phone"));
        businessName = name;
        businessPhone = Validation::localPhone(phone);
        headerColour = normalInk();
        const QString address = textOf(business, "address");
        if (!address.isEmpty()) {
            // The stored separator ",_," becomes a space: "Shop 4,_,Main Road" reads "Shop 4 Main
            // Road".
            businessAddress = QString(address).replace(QLatin1String(",_,"), QLatin1String(" "));
            addressColour = normalInk();
        }
    }

    showEdit = true;
    showDelete = true;
    const QList<QVariantMap> rows = SQLHelper::getInvoiceDetail(entryId);
    // The load ends here for an unknown id: the business header is already filled in, while party,
    // totals and photos stay as onCreate left them.
    if (rows.isEmpty()) {
        qCDebug(lcBills) << "bill" << entryId << "not found";
        co_return;
    }
    const QVariantMap &row = rows.first();
    // An amount that does not read counts as 0.
    const double amount = row.value(QStringLiteral("amount")).toDouble();
    entryDate = textOf(row, "entryDate");
    linkPath = textOf(row, "local_path");
    entryPath = textOf(row, "fbId");
    // The party on the stored row replaces the one passed to onCreate, and a later reload passes
    // this value on.
    partyId = TextForm::ofSql(row.value(QStringLiteral("customer_id")));
    const QVariant count = row.value(QStringLiteral("ImageCount"));
    imageCount = count.isNull() ? -1 : count.toInt();
    serverId = textOf(row, "serverId");
    dateText = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate, entryDate);
    const BillText bill = billText(textOf(row, "details"), textOf(row, "bill"));
    const QString oneLineDetails = QString(bill.details).replace(u'\n', u' ');

    if (TextForm::isSet(partyId)) {
        const QList<QVariantMap> parties = SQLHelper::getClientData(partyId);
        if (!parties.isEmpty()) {
            const QVariantMap &party = parties.first();
            partyName = textOf(party, "name");
            partyPhone = Validation::localPhone(textOf(party, "phone"));
            partyAddress = addressLine(textOf(party, "status"));
            showParty = true;
        }
    }

    // entryPath, read from the fbId column, is the key to the item lines; an empty one skips the
    // query.
    QList<ItemModel> lines = entryPath.isEmpty() ? QList<ItemModel>()
                                                 : SQLHelper::getSelectedItems(entryPath);
    // A bill without item lines gets a single line for the whole amount. With amount 500 and
    // details "Rice\nOil" it is named "Rice Oil" with value 500. The details field stays empty
    // then, so the text is not held twice, and the total equals the amount, so no adjustment
    // follows.
    if (lines.isEmpty()) {
        ItemModel line;
        line.name = oneLineDetails.isEmpty() ? QStringLiteral("Item") : oneLineDetails;
        line.pickedQty = 0;
        line.unitPrice = 0;
        line.value = amount;
        lines.append(line);
    } else if (!oneLineDetails.isEmpty()) {
        details = oneLineDetails;
    }
    ParentClass::selectedItems = lines;
    billTitle = QStringLiteral("Bill # ") + bill.number;

    itemsTotal = 0;
    for (const ItemModel &line : std::as_const(lines))
        itemsTotal += line.value.toDouble();
    const QString &prefix = Session::currencyPrefix;
    itemsTotalText = prefix + TextForm::decimalPattern(itemsTotal);
    grandTotalText = prefix + TextForm::decimalPattern(amount);
    // The gap between the bill amount and its lines becomes a positive adjustment. Lines of 500
    // give "Other Charges" 50 for an amount of 550 and "Discount" 50 for 450. When both are equal,
    // label and text stay empty.
    if (amount > itemsTotal) {
        adjustLabel = QStringLiteral("Other Charges");
        adjustText = prefix + TextForm::decimalPattern(amount - itemsTotal);
    } else if (amount < itemsTotal) {
        adjustLabel = QStringLiteral("Discount");
        adjustText = prefix + TextForm::decimalPattern(itemsTotal - amount);
    }

    images = SQLHelper::getImages(entryPath, linkPath);
    co_await showSavedImages();
}

void BillBookDetailsService::startListen()
{
    // The handler holds a QPointer, which turns null once the service is deleted, so a late
    // message is dropped.
    const QPointer<BillBookDetailsService> self(this);
    EventBus::subscribe(BusTopics::changeBill, this, [self](const QString &message) {
        if (!self || self->isDisposed())
            return;
        const std::optional<Selection> selection = selectionOf(message);
        if (!selection)
            return;
        // The order matters: onCreate sets the ids that onResume loads by. The business comes from
        // the session, not from the message, and the context is carried over.
        self->onCreate(selection->tid, selection->from, self->context, Session::businessId,
                       selection->partyId); // not awaited
        self->onResume(); // not awaited
        // Once the topic's subscriptions are removed, this service has to subscribe again or later
        // selections would not reach it. A message refused above returns earlier and leaves the
        // subscription in place.
        EventBus::removeAll(BusTopics::changeBill);
        if (self)
            self->startListen();
    });
}

void BillBookDetailsService::startListenForNew()
{
    // Loads the same entry again from the start, so edited values replace the shown ones. Unlike
    // startListen, the handler does not subscribe again itself.
    const QPointer<BillBookDetailsService> self(this);
    EventBus::subscribeRenewing(BusTopics::editBillDetails, this, QStringLiteral("true"), [self] {
        if (!self || self->isDisposed())
            return;
        self->onCreate(self->entryId, self->source, self->context, Session::businessId,
                       self->partyId); // not awaited
        self->onResume(); // not awaited
    });
}

void BillBookDetailsService::setEditHover(bool hover)
{
    // An unchanged value returns early, so repeated pointer moves over the button emit nothing.
    // After disposal the flag is still stored, but no signal goes out.
    if (editHover == hover)
        return;
    editHover = hover;
    if (!isDisposed())
        emit hoverChanged();
}

void BillBookDetailsService::setDeleteHover(bool hover)
{
    // Works like setEditHover with its own flag, so moving straight from one button to the other
    // takes a call to each setter.
    if (deleteHover == hover)
        return;
    deleteHover = hover;
    if (!isDisposed())
        emit hoverChanged();
}
