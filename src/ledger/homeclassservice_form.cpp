// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "amountcalculator.h"

#include <appsharedpref.h>
#include <bustopics.h>
#include <eventbus.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QLocale>

#include <cmath>

namespace {


// The date fields of the form from `pickedDate` and `entryTime`.
void rebuildEntryDate(EntryFormState &form)
{
    // Callers set entryTime first, because entryDateTime joins it to the date made here from
    // pickedDate. The clock time inside pickedDate is left out.
    form.entryDateOnly = form.pickedDate.date();
    form.entryDateLabel = QLocale(QLocale::English).toString(form.entryDateOnly, TextForm::kEditorDate);
    form.entryDay = TextForm::twoFigures(form.entryDateOnly.day());
    form.entryMonth = TextForm::twoFigures(form.entryDateOnly.month());
    form.entryDate = QString::number(form.entryDateOnly.year()) + QLatin1Char('-') + form.entryMonth
                     + QLatin1Char('-') + form.entryDay;
    form.entryDateTime = form.entryDate.trimmed() + QLatin1Char(' ') + form.entryTime.trimmed();
}

} // namespace

// Opens the pane for a new entry on the red side. The ids go to setData by value, which matters:
// resetValues clears selectedPartyId and formOrigin before setData stores them again from its own
// copies.
void HomeClassService::redEntry()
{
    formSide = QStringLiteral("red");
    editEntryId.clear();
    formMode = QStringLiteral("new");
    applyPane(PaneOp::NewEntry);
    setData(selectedPartyId, selectedPartyPhone, QStringLiteral("red"), formOrigin,
            selectedPartyType, QStringLiteral("new"), QString(), context);
    clearSelectedItems();
}

void HomeClassService::greenEntry()
{
    formSide = QStringLiteral("green");
    editEntryId.clear();
    formMode = QStringLiteral("new");
    applyPane(PaneOp::NewEntry);
    setData(selectedPartyId, selectedPartyPhone, QStringLiteral("green"), formOrigin,
            selectedPartyType, QStringLiteral("new"), QString(), context);
    clearSelectedItems();
}

/*!
    Resets the form and fills it for one opening: the party, side and mode,
    today's date and the current time. In mode "edit" the entry's load starts
    afterwards and fills the form when it completes.
*/
QCoro::Task<> HomeClassService::setData(QString partyId, QString partyPhone, QString side,
                                        QString origin, int partyType, QString mode,
                                        QString entryId, QPointer<QObject> context)
{
    const QPointer<HomeClassService> self(this);
    clearSelectedItems();
    // Must come before the assignments below. resetValues empties the party, origin, side and
    // entry id and puts the mode back to new, so a reset after them would lose the whole opening.
    resetValues();
    this->context = context;
    selectedPartyId = partyId;
    formOrigin = origin;
    entrySide = side;
    selectedPartyType = partyType;
    formMode = mode;
    entryMode = mode;
    editEntryId = entryId;
    entryPartyPhone = partyPhone;

    form.entryTime = ParentClass::timeWithCurrentSecond(form.entryTimeOfDay);
    rebuildEntryDate(form);

    QString phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    if (phone.contains(QLatin1Char('+')))
        phone.remove(0, 1);
    Session::phone = phone;

    form.amountController.setText(QString());
    form.resultController.setText(QString());
    form.expressionController.setText(QString());
    ++form.amountFocus;
    // Not awaited. The load runs at once until it has to wait for a linked bank's icon; without
    // such a link the entry is already in the form when setData goes on. It takes its id from
    // editEntryId, which has to be set by now.
    if (mode == QLatin1String("edit"))
        getTransaction();
    if (!self)
        co_return;
    notifyListeners();
}

void HomeClassService::resetValues()
{
    form.reset();
    resetSelectData();
    // resetSelectData has just put the open party's phone here, and a fresh form starts without
    // one.
    form.counterPartyPhone.clear();
    photos.reset();
    // An edit's save keeps the form's save state until the form closes; the
    // next opening starts from none, or every later save would be refused.
    saveInput = EntrySaveInput();
    saveState.resetForNextEntry();
    editEntryId.clear();
    selectedPartyId.clear();
    formOrigin.clear();
    entryMode.clear();
    entrySide.clear();
    formMode = QStringLiteral("new");
}

// Returns the counter side to nothing picked. The first toggle stands for cash and the second for
// a party, as getTransaction sets them. partyLinked is true even here, so it does not tell whether
// a counter party was chosen.
void HomeClassService::resetSelectData()
{
    form.counterToggles = {false, false};
    form.counterPickedFbId.clear();
    form.counterPartyId.clear();
    form.counterPartyFbId.clear();
    form.partyLinked = true;
    form.cashLinked = false;
    form.counterPartyPhone = selectedPartyPhone;
    form.counterLinkDropped = false;
    form.counterPartyIsNew = false;
    form.counterLabel.clear();
    form.counterPartyName.clear();
    form.counterBoxVisible = false;
    notifyListeners();
}

/*!
    Loads the entry being edited into the form: amount, notes and bill
    number, date and time, the item lines, the counter party or cash link of
    its link, and its photos. An id that no longer exists loads nothing.
*/
QCoro::Task<> HomeClassService::getTransaction()
{
    const QPointer<HomeClassService> self(this);
    const QString entryId = editEntryId;
    const QList<QVariantMap> rows = SQLHelper::singleTradeNew(entryId);
    if (rows.isEmpty())
        co_return;
    const QVariantMap row = rows.first();
    const auto text = [&row](const char *column) {
        return TextForm::nullToEmpty(TextForm::ofSqlOrEmpty(row.value(QLatin1String(column))));
    };
    // An entry can carry its figure in either of two columns. With amount 0 and subamount 250 the
    // form shows 250; if both are filled, amount wins.
    const double gave = TextForm::parseAmount(text("amount"));
    const double got = TextForm::parseAmount(text("subamount"));
    const double amount = gave != 0 ? gave : got;

    const QString notes = text("notes");
    form.editEntryFbId = text("fb_id");
    form.entryDateTime = text("date");
    form.editEntryLink = text("local_path");
    form.editEntryImageCount = row.value(QStringLiteral("ImageCount")).toInt();
    form.editEntryServerId = text("serverId");

    const QString link = form.editEntryLink;
    if (!link.isEmpty()) {
        // Item lines are looked up under the entry's own id first, and under its link when that
        // finds none. Without a link nothing is looked up and the list stays empty, as setData
        // left it.
        QList<ItemModel> items = SQLHelper::getSelectedItems(form.editEntryFbId);
        if (items.isEmpty())
            items = SQLHelper::getSelectedItems(link);
        ParentClass::selectedItems = items;

        // A link equal to the entry's own id names no counter entry and is skipped. From
        // "A/Transactions/7" the part "A" is the path by which the counter party is found.
        if (link.contains(QLatin1String("Transactions")) && link != form.editEntryFbId) {
            const QString partyPath = link.section(QStringLiteral("/Transactions/"), 0, 0);
            const QList<QVariantMap> parties = SQLHelper::getClientFromTrxFbId(partyPath);
            if (!parties.isEmpty()) {
                const QVariantMap &party = parties.first();
                const QString partyName = party.value(QStringLiteral("name")).toString();
                const bool isBank = party.value(QStringLiteral("type")).toInt() == 2;
                QString icon;
                if (isBank)
                    icon = co_await ParentClass::getBankIcon(partyName);
                // While the icon was fetched, the service may have been destroyed or the form
                // opened for another entry. Going on would write this entry's amount, notes and
                // date over the newer form.
                if (!self || editEntryId != entryId)
                    co_return;
                // Remembered beside counterPartyId so that the save receives both the party linked
                // before the edit and the one chosen now; takeFormForSave copies the two.
                form.previousCounterPartyId = party.value(QStringLiteral("id")).toString();
                form.counterPartyId = form.previousCounterPartyId;
                form.counterLabel = partyName;
                form.counterPartyName = partyName;
                form.counterPartyPhone = party.value(QStringLiteral("phone")).toString();
                form.counterBoxVisible = true;
                // If the counter party is no bank but the open party is, the icon that showLedger
                // set for it stays. It is cleared only when neither of them is a bank.
                if (isBank)
                    formBankIcon = icon;
                else if (selectedPartyType != 2)
                    formBankIcon.clear();
                form.loadedPartyLink = true;
                form.partyLinked = true;
                form.counterToggles = {false, true};
            }
        } else if (link.contains(QLatin1String("CashRegister"))) {
            form.cashLinked = true;
            form.counterToggles = {true, false};
        }
    }

    formAmount.show(AmountCalculator::amountText(amount));
    topTexts(amount);

    if (LedgerRows::hasBill(notes)) {
        const LedgerRows::Notes split = LedgerRows::splitNotes(notes, LedgerRows::BillPiece::Last);
        form.notesController.setText(split.details);
        form.billNoController.setText(split.bill);
    } else {
        form.notesController.setText(notes);
    }

    const QStringList pieces = form.entryDateTime.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() >= 2) {
        form.entryDate = pieces.at(0);
        form.entryTime = pieces.at(1);
        const QDateTime stored = QLocale(QLocale::English).toDateTime(form.entryDateTime, TextForm::kStorage);
        if (stored.isValid()) {
            form.entryDateLabel = QLocale(QLocale::English).toString(stored.date(), TextForm::kEditorDate);
            // entryTimeOfDay is cut to the minute, while entryTime above keeps the full stored
            // text.
            form.entryTimeOfDay = QTime(stored.time().hour(), stored.time().minute());
            // setTime and selectedDate rebuild the entry date from pickedDate, so it has to move
            // to the stored day. Left at today, changing just the time would also move the entry
            // to today.
            form.pickedDate = QDateTime(stored.date(), form.pickedDate.time());
            form.entryDateOnly = stored.date();
        } else {
            form.entryDateLabel = form.entryDateTime;
        }
    }

    photos.entryId = entryId;
    photos.entryPath = form.editEntryFbId;
    photos.entryLink = form.editEntryLink;
    photos.serverId = form.editEntryServerId;
    photos.imageCount = form.editEntryImageCount;
    photos.imageList = SQLHelper::getImages(form.editEntryFbId, form.editEntryLink);
    getItemCount();
    showSavedImages();
    notifyListeners();
}

void HomeClassService::clearSelectedItems()
{
    ParentClass::selectedItems = QList<ItemModel>();
    getItemCount();
    notifyListeners();
}

void HomeClassService::getItemCount()
{
    // Removed lines stay in the list with a mark, so its size would count too many: three lines
    // with one removed give 2.
    form.itemLineCount = int(std::count_if(ParentClass::selectedItems.cbegin(),
                                           ParentClass::selectedItems.cend(),
                                           [](const ItemModel &item) { return !item.isRemoved; }));
    // -1 means no total is waiting, while 0 is a real total and is taken. The value goes back to
    // -1 before takeTotal, so a total reaches the amount once even if that call leads back here.
    if (Session::pickedItemsTotal > -1) {
        const double total = Session::pickedItemsTotal;
        Session::pickedItemsTotal = -1;
        formAmount.takeTotal(total);
    }
    notifyListeners();
}

void HomeClassService::topTexts(double)
{
    notifyListeners();
}

QString HomeClassService::calculate_history()
{
    return formAmount.runLine();
}

void HomeClassService::onChange(const QString &text)
{
    formAmount.edit(text);
}

std::optional<double> HomeClassService::evalExpression(const QString &text)
{
    return formAmount.submit(text);
}

void HomeClassService::backSpace()
{
    formAmount.backSpace();
}

void HomeClassService::setTime(const QString &time)
{
    form.entryTime = time;
    rebuildEntryDate(form);
    notifyListeners();
}

// To be called after setPickedDate, which stores the day but neither rebuilds the date fields nor
// tells the listeners.
void HomeClassService::selectedDate()
{
    rebuildEntryDate(form);
    notifyListeners();
}

void HomeClassService::itemsService()
{
    // The event hands no figures to getItemCount, which reads the shared item list and
    // Session::pickedItemsTotal; both have to be set by the time it arrives.
    EventBus::subscribeRenewing(BusTopics::addItems, this, QStringLiteral("true"), [this] { getItemCount(); });
}

void HomeClassService::closeEntryForm()
{
    applyPane(PaneOp::CloseEntryForm);
}

void HomeClassService::setNotes(const QString &text)
{
    form.notesController.text = text;
}

void HomeClassService::setBillNo(const QString &text)
{
    form.billNoController.text = text;
}

void HomeClassService::setPickedDate(const QDate &date)
{
    form.pickedDate = QDateTime(date, form.pickedDate.time());
}

void HomeClassService::setEntryTimeOfDay(const QTime &time)
{
    form.entryTimeOfDay = QTime(time.hour(), time.minute());
}

/*!
    The amount Save stores, by the one rule of the entry forms
    (AmountCalculator::savedAmount): a typed expression that was never
    submitted is saved as Enter evaluates it, never as its figures run
    together ("100+50" is 150, not 10050), and one that does not evaluate is
    refused; a value not above 0 ("-5", "2-7") is "", which the save refuses.
*/
std::optional<QString> HomeClassService::amountToStore()
{
    const std::optional<QString> amount = AmountCalculator::savedAmount(form.resultController.text);
    if (!amount) {
        // saveEntry refuses at once while this flag is set, without evaluating the text again, so
        // the flag has to be cleared before another try can succeed.
        form.invalidAmount = true;
        notifyListeners();
    }
    return amount;
}

void HomeClassService::saveEntry(QPointer<QObject> context)
{
    // No value means the entry is refused here with the toast. An empty string is a value and
    // passes on to the save.
    const std::optional<QString> amount = form.invalidAmount ? std::nullopt : amountToStore();
    if (!amount) {
        UiBridge::showToast(QStringLiteral("Invalid Amount"));
        return;
    }
    // The copy is taken before the save starts, since the save is not awaited and the form can
    // change while it runs.
    takeFormForSave(*amount);
    btnSaveClick(context); // not awaited
}

void HomeClassService::takeFormForSave(const QString &amount)
{
    EntrySaveInput in;
    in.resultText = amount;
    in.notes = form.notesController.text;
    in.billNo = form.billNoController.text;
    in.entryDateTime = form.entryDateTime;
    in.entryDate = form.entryDate;
    in.entryTime = form.entryTime;
    in.cashLinked = form.cashLinked;
    in.partyLinked = form.partyLinked;
    in.counterLinkDropped = form.counterLinkDropped;
    in.counterPartyIsNew = form.counterPartyIsNew;
    in.counterPartyId = form.counterPartyId;
    in.counterPartyFbId = form.counterPartyFbId;
    in.counterPartyName = form.counterPartyName;
    in.counterPartyPhone = form.counterPartyPhone;
    in.previousCounterPartyId = form.previousCounterPartyId;
    in.editEntryFbId = form.editEntryFbId;
    in.editEntryLink = form.editEntryLink;
    in.loadedPartyLink = form.loadedPartyLink;
    saveInput = in;
}
