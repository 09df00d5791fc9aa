// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

#include <amountcalculator.h>
#include <appsharedpref.h>
#include <bustopics.h>
#include <commonservice.h>
#include <eventbus.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>
#include <validation.h>

#include <QLocale>

#include <algorithm>

namespace {


// Fills, resets and updates the cash entry editor. Opening runs setData, which calls resetData
// first and then, for mode "edit", getCashEntry; that reads the stored row by editCashId and ends
// by asking for the photos and the item count. Later choices in the pane write into the same
// members, such as selectedPartyId, selectedPartyPath and entryDateTime, which the save reads
// afterwards. Typing goes on to amountField and partySearch. ParentClass::selectedItems and
// Session::pickedItemsTotal live outside the service and carry the item picker's result in.
QString columnText(const QVariantMap &row, const char *column)
{
    return TextForm::nullToEmpty(TextForm::ofSqlOrEmpty(row.value(QLatin1String(column))));
}

} // namespace

/*!
    Prepares the editor for one opening: every field back to its default,
    the entry's day at the current hour and minute, the business's parties
    for the picker and, in mode "edit", the stored entry.
*/
QCoro::Task<> CashReportService::setData(QString cashId, QString businessId, QString colour,
                                         QString mode, QString dateText, QPointer<QObject> context)
{
    const QPointer<CashReportService> self(this);
    // resetData empties editCashId, editorMode, entryColour and editorBusinessId too, so it has to
    // run before the arguments are stored; the other way round the editor would lose what it was
    // opened with.
    resetData();
    selectedPartyId.clear();
    loadedEntryLink.clear();
    selectedPartyPhone.clear();
    selectedPartyPath.clear();

    this->context = context;
    editCashId = cashId;
    entryColour = colour;
    editorMode = mode;
    editorBusinessId = businessId;

    // A day, or a stored date-time whose time the pattern passes over.
    this->dateText = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, TextForm::kStorageDay,
                                                       dateText);
    // entryTime was read from the clock by resetData, and the seconds are fixed at 00. At 9:05
    // this gives "09:05:00".
    timeText = TextForm::twoFigures(entryTime.hour()) + QLatin1Char(':')
               + TextForm::twoFigures(entryTime.minute()) + QStringLiteral(":00");
    entryDateTime = this->dateText.trimmed() + QLatin1Char(' ') + timeText.trimmed();

    QString phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    if (phone.contains(QLatin1Char('+')))
        phone.remove(0, 1);
    Session::phone = phone;
    ++amountFocus;
    notifyListeners();

    partySearch->setParties(SQLHelper::getAllPartiesAndBanks(Session::businessId));

    // editCashId must be set by now, since getCashEntry takes no argument and finds the row by it.
    if (mode == QLatin1String("edit"))
        getCashEntry(); // not awaited: the pane fills as the load proceeds
    if (!self)
        co_return;
    notifyListeners();
}

// Has no notifyListeners of its own, so a caller notifies once its own values are stored. A new
// member that belongs to a single entry needs clearing here, or it would carry over into the next
// entry opened.
void CashReportService::resetData()
{
    clearList();
    showHistory = false;
    invalidAmount = false;
    addPartyMode = false;
    shownParties.clear();
    allParties.clear();
    saving = false;
    photoFile1.clear();
    photoFile2.clear();
    photoFile3.clear();
    photoLoading1 = photoLoading2 = photoLoading3 = false;
    serverPhoto1 = serverPhoto2 = serverPhoto3 = false;
    serverPhotoCount = -1;
    editorImages.clear();
    loadedPartyId.clear();
    editCashId.clear();
    editRecordPath.clear();
    entryColour.clear();
    dateText.clear();
    timeText.clear();
    editorMode.clear();
    newParty = false;
    itemCount = 0;
    entryTime = AppClock::now().time();
    editorBusinessId.clear();
    entryDateTime.clear();
    partyLabel = S::of().selectParty();
    showSavedMark = false;
    amountController.clear();
    historyController.clear();
    resultController.clear();
    detailsController.clear();
    billNoController.clear();
    partyPhoneController.clear();
    selectedPartyId.clear();
    selectedPartyPath.clear();
    selectedPartyPhone.clear();
    loadedEntryLink.clear();
}

/*!
    Loads the entry editCashId into the editor: date and time, link and
    party, its stock lines (its own, else those of its ledger entry), the
    amount, details and bill number, and the photos of both.
*/
QCoro::Task<> CashReportService::getCashEntry()
{
    const QString cashId = editCashId;
    const QList<QVariantMap> rows = SQLHelper::getSingleCashEntries(cashId);
    if (!rows.isEmpty()) {
        const QVariantMap &row = rows.first();
        entryDateTime = columnText(row, "entryDate");
        loadedEntryLink = columnText(row, "local_path");
        // Both start out equal. A later pick in UserSelected replaces selectedPartyPath, while
        // loadedEntryLink keeps the stored link, by which a same-party save finds the ledger
        // entry.
        selectedPartyPath = loadedEntryLink;
        editRecordPath = columnText(row, "fb_id");
        const QVariant party = row.value(QStringLiteral("coustmer_id"));
        // A database null becomes the text "null", kept apart from an empty id: "null" gives an
        // empty party label without a name lookup, an empty id gives the select-party label.
        loadedPartyId = party.isNull() ? QStringLiteral("null") : party.toString();
        selectedPartyId = loadedPartyId;

        if (!selectedPartyPath.isEmpty()) {
            QList<ItemModel> items = SQLHelper::getSelectedItems(editRecordPath);
            if (items.isEmpty())
                items = SQLHelper::getSelectedItems(selectedPartyPath);
            ParentClass::selectedItems = items;
        }

        if (loadedPartyId.isEmpty()) {
            partyLabel = S::of().selectParty();
        } else {
            const bool none = loadedPartyId == QLatin1String("null");
            partyLabel = none ? QString() : SQLHelper::getClientName(loadedPartyId);
            selectedPartyPhone = none ? QString() : SQLHelper::getClientPhone(loadedPartyId);
        }

        const QStringList pieces = entryDateTime.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A stored text with fewer than two parts leaves the date and time as setData filled them.
        // One that splits but does not parse still shows its parts, and entryTime stays at the
        // opening time.
        if (pieces.size() >= 2) {
            dateText = pieces.at(0);
            timeText = pieces.at(1);
            const QDateTime stored = QLocale(QLocale::English).toDateTime(entryDateTime, TextForm::kStorage);
            if (stored.isValid())
                entryTime = QTime(stored.time().hour(), stored.time().minute());
        }

        const double cashIn = TextForm::parseAmount(columnText(row, "cashIN"));
        // A positive Cash In wins: cashIN "0" with cashOUT "250" shows 250, cashIN "80" shows 80.
        const double amount = cashIn > 0 ? cashIn : TextForm::parseAmount(columnText(row, "cashOUT"));
        amountField.show(AmountCalculator::amountText(amount));

        const QString details = columnText(row, "details");
        if (LedgerRows::hasBill(details)) {
            const LedgerRows::Notes notes = LedgerRows::splitNotes(details, LedgerRows::BillPiece::Last);
            // Notes that are all bill leave the details field as it is.
            if (!notes.details.isEmpty())
                detailsController = notes.details;
            billNoController = notes.bill;
        } else {
            detailsController = details;
        }
        notifyListeners();
    } else {
        qCWarning(lcCash) << "editor: no cash entry" << cashId;
    }

    // The text "null" counts as no link, so it is cleared before getImages would take it for a
    // path.
    if (selectedPartyPath == QLatin1String("null"))
        selectedPartyPath.clear();
    editorImages = SQLHelper::getImages(editRecordPath, selectedPartyPath);
    Cash_InOut_showSavedImages(); // not awaited
    notifyListeners();
    getitemCount(); // not awaited
    notifyListeners();
    co_return;
}

/*!
    Counts the shown item lines and takes the total the item picker left,
    once: it becomes the amount and the history line, and the history runs.
*/
QCoro::Task<> CashReportService::getitemCount()
{
    itemCount = int(std::count_if(ParentClass::selectedItems.cbegin(), ParentClass::selectedItems.cend(),
                                  [](const ItemModel &item) { return !item.isRemoved; }));
    // Minus one means that no total is waiting, while 0 is a valid one. The reset keeps the next
    // call, such as the one after loading an entry, from applying the same total again.
    if (Session::pickedItemsTotal > -1) {
        const double total = Session::pickedItemsTotal;
        Session::pickedItemsTotal = -1;
        amountField.takeTotal(total);
    }
    notifyListeners();
    co_return;
}

// From here on an addItems event runs getitemCount, so lines picked while the editor is open reach
// itemCount and the amount.
void CashReportService::itemsService()
{
    EventBus::subscribeRenewing(BusTopics::addItems, this, QStringLiteral("true"), [this] { getitemCount(); });
}

void CashReportService::closeCashInout(QPointer<QObject> context)
{
    Q_UNUSED(context)
    showEditor = false;
    showDetails = false;
    editorColour = QStringLiteral("green");
    notifyListeners();
}

// Rebuilds entryDateTime as well, because the save takes the entry's date from that text and falls
// back on dateText and timeText when it is empty.
void CashReportService::setTime(const QString &time)
{
    timeText = time;
    entryDateTime = dateText.trimmed() + QLatin1Char(' ') + timeText.trimmed();
    notifyListeners();
}

// Keeps the QTime and hands setTime a text with the seconds at 00: 14:30 becomes "14:30:00".
void CashReportService::setEntryTime(QTime picked)
{
    entryTime = picked;
    setTime(picked.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00"));
}

void CashReportService::onChange(const QString &text)
{
    amountField.edit(text);
}

std::optional<double> CashReportService::evalExpression(const QString &text)
{
    return amountField.submit(text);
}

QString CashReportService::calculate_history()
{
    return amountField.runLine();
}

void CashReportService::backSpace()
{
    amountField.backSpace();
}

void CashReportService::partyDialog(QPointer<QObject> context)
{
    partySearch->open();
    emit partyPickerRequested(context);
}

void CashReportService::filterSearchResults(const QString &text)
{
    partySearch->filter(text);
}

void CashReportService::clearSearch()
{
    partySearch->clear();
}

void CashReportService::AddClick()
{
    partySearch->addNew();
}

void CashReportService::setPartyPhone(const QString &text)
{
    partySearch->setPhone(text);
}

bool CashReportService::continueNewParty()
{
    return partySearch->continueNewParty();
}

// An empty id marks a party typed by hand: newParty turns true, and the save creates the party
// from partyLabel and selectedPartyPhone. With an id such as "12" newParty is false, and
// recordPath becomes the start of the ledger entry's path.
void CashReportService::UserSelected(const QString &name, const QString &id, const QString &recordPath,
                                     const QString &phone)
{
    selectedPartyId = id;
    selectedPartyPath = recordPath;
    selectedPartyPhone = phone;
    newParty = id.isEmpty();
    partyLabel = name;
    notifyListeners();
}
