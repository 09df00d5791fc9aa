// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billinoutservice.h"
#include "billslog.h"

#include <appclock.h>
#include <appsharedpref.h>
#include <bustopics.h>
#include <datepattern.h>
#include <eventbus.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// getTransaction treats this word like an empty text, both for the stored party id and for the
// details.
const QString kNull = QStringLiteral("null");

QString columnText(const QVariantMap &row, const char *column)
{
    return TextForm::ofSqlOrEmpty(row.value(QLatin1String(column)));
}

// A key of the edit request as text; "" when it is missing.
QString keyText(const QJsonObject &request, const char *key)
{
    // A missing key, a JSON null and a value without a text form all come out as "", so onEditBill
    // has one case to test.
    const QJsonValue value = request.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return QString();
    return TextForm::ofJson(value).value_or(QString());
}

} // namespace

BillInOutService::BillInOutService(QObject *parent)
    : Notifier(parent)
    , pickedDate(AppClock::now())
    , timeOfDay(AppClock::now().time())
    , partyLabel(S::of().selectParty())
{
    // The pick is passed on without a context, so UserSelected runs with its default null one.
    connect(partySearch, &PartySearch::picked, this, [this](const ContactsModels &row) {
        UserSelected(row.name, row.id, row.fbId, row.phone);
    });
}

BillInOutService::~BillInOutService() = default;

/*!
    Fills the editor for one opening: the date and time fields from the
    picked day and time, the login phone and, for a new invoice, the next
    bill number; an edit starts its load. Both party lists are read again.
*/
QCoro::Task<> BillInOutService::setData(QString, QString, QString colour, QString, int,
                                        QString mode, QString tId, QPointer<QObject> context)
{
    color = colour;
    types = mode;
    invoiceId = tId;
    this->context = context;
    businessId = Session::businessId;

    // The time text has to be set before fillDateFields, which joins it to the date to make
    // entryDate.
    time = ParentClass::timeWithCurrentSecond(timeOfDay);
    fillDateFields();

    QString phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    if (phone.contains(u'+'))
        phone.remove(0, 1);
    loginPhone = phone;

    if (mode == QLatin1String("edit")) {
        // The load starts after the date fields are filled from the picked day, so that the
        // invoice's stored date and time replace them. It reads invoiceId, set above.
        getTransaction(); // not awaited: the party lists load meanwhile
    } else {
        // A negative answer leaves billNumber as it was, which is 0 when reopenNew led here.
        const qint64 next = SQLHelper::getBillNumber(businessId);
        if (next >= 0)
            billNumber = next;
    }

    partySearch->setParties(SQLHelper::getAllPartiesAndBanks(businessId));
    notifyListeners();
    co_return;
}

/*!
    Loads the invoice invoiceId into the editor: its link and party (Credit
    with the party's name, else Cash when it hangs on a cash entry), its
    stock lines, the amount, details and bill number, the date and time,
    and its photos.
*/
QCoro::Task<> BillInOutService::getTransaction()
{
    // The editor can be destroyed while a load is suspended, so self is checked after each wait
    // before a member is touched.
    const QPointer<BillInOutService> self(this);
    const QList<QVariantMap> rows = SQLHelper::getInvoiceDetail(invoiceId);
    if (rows.isEmpty()) {
        qCInfo(lcBills) << "editor: no invoice" << invoiceId;
        co_return;
    }
    const QVariantMap &row = rows.first();
    invoicePath = columnText(row, "fbId");
    entryDate = columnText(row, "entryDate");
    linkPath = columnText(row, "local_path");
    originalPartyId = TextForm::ofSql(row.value(QStringLiteral("customer_id")));
    partyId = originalPartyId;
    billNumber = row.value(QStringLiteral("bill")).toLongLong();

    // A party id wins over the link: an invoice with customer 12 opens on Credit even if its link
    // names the cash register. With neither, no settlement is chosen.
    if (originalPartyId != kNull && !originalPartyId.isEmpty()) {
        partyName = SQLHelper::getClientName(originalPartyId);
        partyLabel = partyName;
        partyPhone = SQLHelper::getClientPhone(originalPartyId);
        wasCredit = isCredit = showParty = true;
        cashCredit = {false, true};
    } else if (linkPath.contains(QLatin1String("CashRegister"))) {
        wasCash = isCash = true;
        cashCredit = {true, false};
    }

    // Replaces the shared list of picked lines. It must come before getItemCount below, which
    // counts that list.
    ParentClass::selectedItemsINOUt = SQLHelper::getSelectedItems(invoicePath);

    const double amount = LedgerRows::decimal(row.value(QStringLiteral("amount"))).value_or(0);
    // The field takes a plain figure, so grouping commas go: "1,500" becomes "1500".
    const QString amountText = TextForm::decimalPattern(amount).remove(u',');
    amountField.show(amountText);
    ++amountFocus;

    const QString details = columnText(row, "details");
    if (!details.isEmpty() && details != kNull) {
        // The stored details can carry the bill text as well; the two are split here so that each
        // returns to its own field.
        if (LedgerRows::hasBill(details)) {
            const LedgerRows::Notes notes = LedgerRows::splitNotes(details, LedgerRows::BillPiece::Last);
            // Notes that are all bill leave the details field as it is.
            if (!notes.details.isEmpty())
                detailsController = notes.details;
            billController = notes.bill;
        } else {
            detailsController = details;
        }
    }

    // "2024-03-05 14:07:09" gives the date and the time. A text with fewer than two parts leaves
    // the values that setData filled in.
    const QStringList parts = entryDate.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() >= 2) {
        date = parts.at(0);
        time = parts.at(1);
        if (const std::optional<QDateTime> stored = DatePattern::parse(TextForm::kStorage, entryDate)) {
            dateLabel = DatePattern::format(TextForm::kEditorDate, *stored);
            pickedDate = *stored;
            dateOnly = stored->date();
            // The picker's time drops the seconds, 14:07:09 becoming 14:07, while the time text
            // above keeps them.
            timeOfDay = QTime(stored->time().hour(), stored->time().minute());
        }
    }
    // The form is shown with the invoice's fields now, because the steps below may wait.
    notifyListeners();

    images = SQLHelper::getImages(invoicePath, linkPath);
    // getItemCount also takes a picker total still waiting in Session, which would then replace
    // the stored amount. Without lines the call is skipped.
    if (!ParentClass::selectedItemsINOUt.isEmpty()) {
        co_await getItemCount();
        if (!self)
            co_return;
    }
    co_await showSavedImages();
    if (!self)
        co_return;
    notifyListeners();
}

// Clears what belongs to the invoice being left. The picked day and time, the bill number, the
// link and the party's name, label and path stay; reopenNew resets those itself.
void BillInOutService::resetData()
{
    ParentClass::selectedItemsINOUt.clear();
    isSaved = isSaving = showCalc = invalidAmount = downloading = false;
    isCash = isCredit = wasCash = wasCredit = partyChanged = isNewParty = false;
    cashCredit = {false, false};
    itemCount = 0;
    images.clear();
    file1.clear();
    file2.clear();
    file3.clear();
    for (QString *text : {&invoiceId, &entryDate, &day, &month, &invoicePath, &types, &color,
                          &saveTime, &date, &time, &partyId, &partyFbId, &partyPhone,
                          &originalPartyId, &amountController, &historyController,
                          &resultController, &detailsController, &billController})
        text->clear();
    notifyListeners();
}

void BillInOutService::reopenNew()
{
    resetData();
    // The clock is read once for both fields, so the day and the time cannot fall on different
    // sides of midnight.
    pickedDate = AppClock::now();
    timeOfDay = pickedDate.time();
    dateOnly = QDate();
    dateLabel = QStringLiteral("Text");
    billNumber = 0;
    linkPath.clear();
    runningResult = 0;
    partyName.clear();
    partyLabel = S::of().selectParty();
    partyPath.clear();
    showParty = false;
    addingParty = searching = false;
    searchController.clear();
    mobileController.clear();
    // The empty mode is not "edit", so setData asks for the next bill number instead of loading an
    // invoice.
    setData({}, {}, {}, {}, 0, {}, {}, context); // not awaited
}

void BillInOutService::clearItemx()
{
    ParentClass::selectedItemsINOUt.clear();
    notifyListeners();
}

void BillInOutService::startListenEditt()
{
    EventBus::subscribe(BusTopics::editBill, this, [this](const QString &message) { onEditBill(message); });
}

void BillInOutService::onEditBill(const QString &message)
{
    // Messages that are empty, are not a JSON object or have no tId leave the open invoice
    // untouched, since nothing is reset before those checks.
    if (isDisposed() || message.isEmpty())
        return;
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    if (!document.isObject())
        return;
    const QJsonObject request = document.object();
    const QString tId = keyText(request, "tId");
    if (tId.isEmpty())
        return;
    // The reset has to come before the fill: getTransaction only sets the settlement flags that
    // apply, so an earlier invoice's Credit would otherwise remain on one without a party.
    resetData();
    clearItemx();
    setData(keyText(request, "cId"), keyText(request, "phone"), keyText(request, "color"),
            keyText(request, "from"), keyText(request, "type").toInt(), keyText(request, "types"),
            tId, UiBridge::windowContext()); // not awaited
    // removeAll also drops this editor's own subscription, so it subscribes again to hear the next
    // request.
    EventBus::removeAll(BusTopics::editBill);
    startListenEditt();
}

void BillInOutService::itemsService()
{
    // The message brings no figures: getItemCount reads the lines from ParentClass and the total
    // from Session.
    EventBus::subscribeRenewing(BusTopics::addItems, this, QStringLiteral("true"), [this] {
        if (!isDisposed())
            getItemCount(); // not awaited
    });
}

/*!
    Counts the lines not marked removed and takes the picker's total once:
    it becomes the amount and the history line, and the history runs.
*/
QCoro::Task<> BillInOutService::getItemCount()
{
    const QList<ItemModel> &lines = ParentClass::selectedItemsINOUt;
    // Removed lines stay in the list with their mark, so its size is not the count: four lines
    // with one removed give 3.
    itemCount = int(std::count_if(lines.cbegin(), lines.cend(),
                                  [](const ItemModel &line) { return !line.isRemoved; }));
    // -1 means that no total is waiting, so a total of 0 is still taken, though without moving the
    // focus.
    if (Session::pickedItemsTotal > -1) {
        const double total = Session::pickedItemsTotal;
        if (total > 0)
            ++amountFocus;
        // Marked as taken, so a later recount does not overwrite an amount typed since. A total of
        // 250 is used once; the next call only counts lines.
        Session::pickedItemsTotal = -1;
        amountField.takeTotal(total);
    }
    notifyListeners();
    co_return;
}

// The value is ignored; the call only asks for a repaint.
void BillInOutService::topTexts(double) { notifyListeners(); }

void BillInOutService::closeEditor()
{
    // After this the editor hears no edit request until startListenEditt runs again.
    EventBus::removeAll(BusTopics::editBill);
    EventBus::publish(BusTopics::cancelInout, QStringLiteral("true"));
}
