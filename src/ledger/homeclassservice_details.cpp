// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// One entry's details, its hand-over to the form and its delete.
#include "homeclassservice.h"

#include <appsharedpref.h>
#include <colorclass.h>
#include <firebasedata.h>
#include <initials.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sidecolors.h>
#include <sqlhelper.h>
#include <textform.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <QDebug>
#include <QFileInfo>
#include <QMetaMethod>
#include <QLoggingCategory>
#include <QSet>

namespace {

// The default level is info, so the debug lines below stay silent until a logging rule enables
// them, while the warnings show.
Q_LOGGING_CATEGORY(lcDetails, "tolvarane.ledger.details", QtInfoMsg)

const QString kAccess = QStringLiteral("access");
const QString kNotDeleted = QStringLiteral("Entry not deleted!");

// Tells link kinds apart by a case-sensitive search anywhere in the link, so a short word also
// matches longer ones: "Invoice" is found in "Invoices".
bool has(const QString &link, const char *word)
{
    return link.contains(QLatin1String(word));
}

// The shown amount: the prefix (which ends in a blank), one more blank, then
// the en_US decimal pattern.
QString shownAmount(double value)
{
    return Session::currencyPrefix + u' ' + TextForm::decimalPattern(value);
}

// The bill number rides on the notes.
void splitBill(EntryDetailsState &d)
{
    const QString notes = d.detailNotes;
    // Notes of no or one character count as empty: neither a bill nor a details text is set from
    // them.
    if (notes.size() < 2)
        return;
    if (!LedgerRows::hasBill(notes)) {
        d.detailDetailsText = notes;
        return;
    }
    // From here detailNotes holds only the part without the bill, even when that part is empty.
    d.detailHasBill = true;
    const LedgerRows::Notes split = LedgerRows::splitNotes(notes, LedgerRows::BillPiece::Last);
    d.detailBillNo = split.bill;
    d.detailNotes = split.details;
    // Notes that are all bill leave the details text as it is.
    if (!split.details.isEmpty())
        d.detailDetailsText = split.details;
}

} // namespace

// Opens the pane and starts the load, which runs at once up to its first real wait. Listeners
// first hear of a cleared selection and then of the new one, so the old row is not left marked
// meanwhile.
void HomeClassService::showDetails(QString entryId, QString partyKind, QPointer<QObject> context)
{
    flags = paneFlagsAfter(flags, PaneOp::ShowDetails);
    detailPhotos.showImages = false;
    selectedEntryId.clear();
    // The item lines are shared state, and the load refills them only for an entry with a link.
    // Without this clear, an entry without one would keep the previous entry's lines, and a delete
    // would take them along.
    ParentClass::selectedItems.clear();
    notifyListeners();
    detail_setData(entryId, partyKind, context); // not awaited
    selectedEntryId = entryId;
    notifyListeners();
}

// Called by each load right after it has drawn its number from loadGeneration. The reset has to
// leave that counter alone, or the load would take itself for superseded at its first wait.
void HomeClassService::resetDetailsData()
{
    details.reset();
    detailPhotos.reset();
    notifyListeners();
}

// Fills the detail fields from the stored entry. The running balance and the
// photo slots follow on their own; a later load for another entry makes this
// one stop at its next wait.
QCoro::Task<> HomeClassService::detail_setData(QString entryId, QString partyKind,
                                               QPointer<QObject> context)
{
    const QPointer<HomeClassService> self(this);
    // Each load draws a number and compares it after every wait. If entry A draws 4 and waits for
    // a bank logo while entry B draws 5, A resumes, finds 5 instead of 4 and stops before writing
    // into B's fields. The pointer is tested first because the counter lives in the service.
    const quint64 generation = ++details.loadGeneration;
    const auto superseded = [&] { return !self || details.loadGeneration != generation; };
    resetDetailsData();

    const QList<QVariantMap> rows = SQLHelper::singleTradeNew(entryId);
    // Kind and id are set before the row is checked, so an entry that is not found still leaves
    // the pane with these two and otherwise reset fields.
    details.detailPartyKind = partyKind;
    details.detailEntryId = entryId;
    c = context;
    if (rows.isEmpty()) {
        notifyListeners();
        co_return;
    }
    const QVariantMap &row = rows.first();
    const auto amount = LedgerRows::decimal(row.value(QStringLiteral("amount")));
    const auto subamount = LedgerRows::decimal(row.value(QStringLiteral("subamount")));
    // Both amounts must read before anything else of the row is taken over; otherwise the fields
    // stay as the reset left them.
    if (!amount || !subamount) {
        qCDebug(lcDetails) << "entry" << entryId << "amounts do not read";
        co_return;
    }
    EntryDetailsState &d = details;
    d.detailAmount = *amount;
    d.detailSubamount = *subamount;
    d.detailNotes = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("notes")));
    const QVariant imageCount = row.value(QStringLiteral("ImageCount"));
    // A missing count becomes -1, which keeps it apart from a stored count of 0.
    d.detailImageCount = imageCount.isNull() ? -1 : imageCount.toInt();
    d.detailServerId = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("serverId")));
    d.detailBackedUp = row.value(QStringLiteral("isSynced")).toInt() > 0;
    d.detailPartyPhone = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("phone")));
    entryPartyPhone = d.detailPartyPhone;
    d.detailPartyName = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("name")));
    d.detailEntryPath = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("fb_id")));
    d.detailPartyId = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("customer_id")));
    d.detailDate = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("date")));
    d.detailEntryLink = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("local_path")));

    const QString link = d.detailEntryLink;
    d.detailLinkedParty.clear();
    if (!link.isEmpty()) {
        // Lines saved with a counter entry hang on the link; lines of a plain
        // entry on the entry's own path.
        ParentClass::selectedItems =
            SQLHelper::getSelectedItems(has(link, "Stock") ? d.detailEntryPath : link);
        d.detailItemCount = int(ParentClass::selectedItems.size());
        const QString partyPath = LedgerRows::linkedPartyPath(link);
        // The other party is looked up only for a link to another entry: a link equal to the
        // entry's own path would lead back to the entry itself.
        const QList<QVariantMap> linked = has(link, "Transactions") && link != d.detailEntryPath
                                                  && !partyPath.isEmpty()
                                              ? SQLHelper::getClientFromTrxFbId(partyPath)
                                              : QList<QVariantMap>();
        if (!linked.isEmpty()) {
            const QVariantMap &party = linked.first();
            // Collected in a local first, because the logo may have to be waited for. The pane's
            // state gets the finished party only after the check that this load is still the
            // current one.
            DetailLinkedParty other;
            other.type = TextForm::ofSqlOrEmpty(party.value(QStringLiteral("type")));
            other.id = TextForm::ofSqlOrEmpty(party.value(QStringLiteral("id")));
            other.name = TextForm::ofSqlOrEmpty(party.value(QStringLiteral("name")));
            other.phone = TextForm::ofSqlOrEmpty(party.value(QStringLiteral("phone")));
            other.isBank = other.type == QLatin1String("2");
            if (other.isBank) {
                const QString logo = co_await ParentClass::getBankIcon(other.name);
                if (superseded())
                    co_return;
                other.bankLogo = logo;
            }
            details.detailLinkedParty = other;
        }
    }

    // With party type 2 selected, the avatar is the bank logo for the service's own name field,
    // not for the name read from the row; otherwise it is the initials of the row's party.
    if (selectedPartyType == 2) {
        const QString logo = co_await ParentClass::getBankIcon(name);
        if (superseded())
            co_return;
        details.detailAvatar = logo;
    } else {
        details.detailAvatar = Initials::ofName(details.detailPartyName);
    }
    details.detailAvatarColor = QColor(details.detailPartyKind == QLatin1String("0") ? 0xFFE74425
                                                                                     : 0xFF44AB54);

    EntryDetailsState &e = details;
    const bool customer = e.detailPartyKind == QLatin1String("0");
    // A nonzero amount decides the side, and subamount counts only when amount is 0. So 500 and 0
    // show 500 in red, while 0 and 250 show 250 in green and set detailIsGot, which later picks
    // the form for editing.
    if (e.detailAmount != 0) {
        e.detailAmountText = shownAmount(e.detailAmount);
        e.detailAmountColor = QColor(ColorClass::red);
        e.detailSideCaption = customer ? S::of().you_gave_small() : S::of().payment_caps();
    } else {
        e.detailAmountText = shownAmount(e.detailSubamount);
        e.detailSideCaption = customer ? S::of().you_got_small() : S::of().purchase_small();
        e.detailIsGot = true;
        e.detailAmountColor = QColor(ColorClass::green);
    }
    e.detailDateText = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate,
                                                         e.detailDate);
    e.detailTitle = e.detailPartyName;
    // Runs once detailNotes holds the full stored notes, since it cuts the bill out of that same
    // field.
    splitBill(e);

    // There is no wait inside, so the balance is complete when this call returns. It needs the
    // party id and the date set above.
    detail_setTotal(); // not awaited

    // The photo list request and its merge read the entry from the pane's state.
    detailPhotos.entryId = entryId;
    detailPhotos.entryPath = e.detailEntryPath;
    detailPhotos.entryLink = e.detailEntryLink;
    detailPhotos.serverId = e.detailServerId;
    detailPhotos.imageCount = e.detailImageCount;
    detailPhotos.partyKind = partyKind;
    detailPhotos.imageList.clear();
    detailPhotos.imageList = SQLHelper::getImages(e.detailEntryPath, e.detailEntryLink);
    detail_showSavedImages();
    notifyListeners();
}

// Reads the party's balance up to the entry's date. The sign shows only in the colour: -750
// appears as 750 in green, +750 as 750 in the gave colour.
QCoro::Task<> HomeClassService::detail_setTotal()
{
    EntryDetailsState &d = details;
    d.detailBalance = SQLHelper::getBalanceTillEntry(d.detailPartyId, d.detailDate);
    if (d.detailBalance > 0) {
        d.detailBalanceText = shownAmount(d.detailBalance);
        d.detailBalanceColor = QColor(SideColors::gaveDeep);
    } else if (d.detailBalance == 0) {
        d.detailBalanceText = Session::currencyPrefix + QStringLiteral(" 0");
        d.detailBalanceColor = QColor(ColorClass::settled);
    } else {
        d.detailBalanceText = shownAmount(-d.detailBalance);
        d.detailBalanceColor = QColor(ColorClass::green);
    }
    qCDebug(lcDetails) << "running balance of party" << d.detailPartyId << "read";
    notifyListeners();
    co_return;
}

// Only closes the pane: the detail fields and the item lines are not reset here but by the next
// load.
void HomeClassService::cancleDetails()
{
    flags = paneFlagsAfter(flags, PaneOp::CancleDetails);
    detailPhotos.showImages = false;
    selectedEntryId.clear();
    notifyListeners();
}

// A link is refused as soon as it contains one of these words. An empty link passes, and so does
// one that only names "Transactions" or "BankTrx".
bool HomeClassService::isEditableLink(const QString &link)
{
    for (const char *word : {"CashRegister", "Online", "EasyLoad", "Stock", "Invoice"})
        if (has(link, word))
            return false;
    return true;
}

void HomeClassService::detail_editEntry(QPointer<QObject> context)
{
    if (ParentClass::canWrite(AppSharedPref::getInfo(kAccess)))
        detail_EditTran(context);
    else
        ParentClass::showToast();
}

void HomeClassService::detail_EditTran(QPointer<QObject> context)
{
    // Must be stored before the form opens, because openDetailsInForm hands the member, not this
    // parameter, to setData.
    this->context = context;
    if (!isEditableLink(details.detailEntryLink)) {
        UiBridge::showSnackBar(QStringLiteral("Not editable!"));
        return;
    }
    detail_openShetTrans();
}

void HomeClassService::detail_openShetTrans()
{
    // The side comes from detailIsGot, so the entry's load must have got as far as its amounts
    // before this runs.
    applyPane(PaneOp::DetailOpenShetTrans);
    if (details.detailIsGot)
        details_greenEntry();
    else
        details_redEntry();
}

void HomeClassService::details_redEntry()
{
    openDetailsInForm(QStringLiteral("red"));
}

void HomeClassService::details_greenEntry()
{
    openDetailsInForm(QStringLiteral("green"));
}

// Both sides end here and differ only in the side word. Party, kind and entry id are taken from
// the loaded details, so the form edits whichever entry was loaded last.
void HomeClassService::openDetailsInForm(const QString &side)
{
    formSide = side;
    editEntryId.clear();
    formMode = QStringLiteral("edit");
    applyPane(PaneOp::DetailsEditEntry);
    const EntryDetailsState &d = details;
    setData(d.detailPartyId, d.detailPartyPhone, side, d.detailPartyKind, selectedPartyType,
            QStringLiteral("edit"), d.detailEntryId, context); // not awaited
    ParentClass::selectedItems.clear();
    notifyListeners();
}

// Deletes nothing itself: it checks the right to delete and asks for a confirmation. The
// connection is tested first because a signal without a receiver would vanish without a trace.
void HomeClassService::detail_deleteDialog(QPointer<QObject> context)
{
    if (!ParentClass::canDelete(AppSharedPref::getInfo(kAccess))) {
        ParentClass::showToast();
        return;
    }
    if (!isSignalConnected(QMetaMethod::fromSignal(&HomeClassService::deleteConfirmationRequested))) {
        qCWarning(lcDetails) << "no delete confirmation connected";
        return;
    }
    emit deleteConfirmationRequested(context);
}

namespace {

// What the delete changed beyond the entry, for the uploads after the commit.
struct DeleteOutcome
{
    // Set for every cash link whose delete step did not fail, even when it matched no row; the
    // bill flag below needs at least one bill.
    bool cashRow = false;
    bool bill = false;
    // A set, so a party reached both through the entry and through its link is recomputed once.
    QSet<QString> parties;
};

// Marks the entry and whatever was made with it, then recomputes the touched
// balances and stock, all inside the caller's transaction. False on the
// first failure the delete does not ride over.
bool markDeleted(const EntryDetailsState &d, const QString &now, DeleteOutcome &out)
{
    // The entry itself must be hit, so 0 rows is a failure here. The linked steps below fail only
    // on a negative result, because their counterpart may be absent.
    if (SQLHelper::deleteTransactionStatus(d.detailEntryId, now) < 1)
        return false;
    out.parties.insert(d.detailPartyId);
    const QString &link = d.detailEntryLink;
    // The entries the link names or shares it, for their parties' balances.
    const auto partiesOfLink = [&] {
        for (const QVariantMap &row : SQLHelper::getClientDataFromLocalPath(link))
            out.parties.insert(TextForm::ofSqlOrEmpty(row.value(QStringLiteral("clientId"))));
    };
    // The first matching word decides, so the order of the branches matters. An entry without a
    // link, or with one that matches none, such as "Stock", skips to the item lines and balances.
    if (link.isEmpty()) {
    } else if (has(link, "CashRegister")) {
        const int cash = SQLHelper::deleteCashEntryFromTrans(link, now);
        if (cash < 0)
            return false;
        out.cashRow = true;
        // The parties are collected before the counter entries are marked, so the lookup does not
        // depend on still finding rows already marked deleted.
        if (cash > 0) {
            partiesOfLink();
            if (SQLHelper::deleteCashDoubleEntry(d.detailEntryId, link, now) < 0)
                return false;
        }
    } else if (has(link, "Invoices")) {
        const int bills = SQLHelper::deleteBillFromTrans(link, now);
        if (bills < 0)
            return false;
        out.bill = bills > 0;
    } else if (has(link, "Transactions")) {
        partiesOfLink();
        if (SQLHelper::deleteCashDoubleEntry(d.detailEntryId, link, now) < 0)
            return false;
    } else if (has(link, "BankTrx")) {
        if (SQLHelper::deleteBankTrxFromTrans(link, now) < 0)
            return false;
    }

    // These are the shared lines filled by the details load, so they must still belong to this
    // entry when the delete runs.
    if (!SQLHelper::permanentDeleteItemLines(ParentClass::selectedItems, now))
        return false;

    // Comes after all marks so that the balances are computed without the deleted rows. A balance
    // that cannot be cached is only logged and does not undo the delete.
    for (const QString &party : std::as_const(out.parties)) {
        if (party.isEmpty())
            continue;
        if (!SQLHelper::recacheCustomerBalance(party, now))
            qCWarning(lcDetails) << "balance of party" << party << "not cached";
    }
    return true;
}

} // namespace

QCoro::Task<> HomeClassService::detail_deleteTrans(QPointer<QObject> context)
{
    // Taken once, so every row this delete marks carries the same time.
    const QString now = ParentClass::current_date_time();
    DeleteOutcome outcome;
    bool done = false;
    {
        TransactionGuard guard;
        // The commit is reached only when the transaction is open and every mark succeeded. The
        // block ends the guard before any message, redraw or upload.
        done = guard.isActive() && markDeleted(details, now, outcome) && guard.commit();
    }
    if (!done) {
        qCWarning(lcDetails) << "entry" << details.detailEntryId << "not deleted";
        UiBridge::showSnackBar(kNotDeleted);
        AppSharedPref::saveInfo(QStringLiteral("device_activity_date"),
                                ParentClass::current_date_time());
        co_return;
    }
    qCDebug(lcDetails) << "entry" << details.detailEntryId << "deleted with"
                       << ParentClass::selectedItems.size() << "item lines,"
                       << outcome.parties.size() << "parties rebalanced";

    // The committed delete shows at once: the row and the balances do not
    // wait for the uploads, which a slow network can hold for long.
    notifyListeners();
    applyPane(PaneOp::DetailDeleteTrans);
    homeResume(context); // not awaited

    // The uploads go once the rows are committed, in the order the steps made them.
    if (outcome.cashRow)
        co_await FirebaseData::sendCashRegisterToFirebase();
    if (outcome.bill && Session::isMigrated)
        FirebaseData::invoiceAPI(true); // not awaited
    // From the first upload on, only locals and static calls are used, which is why no check for a
    // destroyed service follows the waits. Reading a member down here would need one, as in
    // detail_setData.
    co_await FirebaseData::sendSingleClientToFirebase();
    co_await FirebaseData::sendTransactionToFirebase();
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), ParentClass::current_date_time());
}

void HomeClassService::detail_openPhotos()
{
    // Only picOneFile is checked on disk, though the viewer gets the whole list. When a condition
    // fails, the listeners are just told to redraw.
    if (!detailPhotos.imageList.isEmpty() && !detailPhotos.picOneFile.isEmpty()
        && QFileInfo::exists(detailPhotos.picOneFile)
        && isSignalConnected(QMetaMethod::fromSignal(&HomeClassService::photoViewerRequested))) {
        emit photoViewerRequested(detailPhotos.imageList);
        return;
    }
    notifyListeners();
}
