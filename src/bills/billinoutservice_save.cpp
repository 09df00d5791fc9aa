// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Saving a new invoice or an edit, with every row that hangs on it.
#include "billinoutservice.h"
#include "billslog.h"

#include <amountcalculator.h>
#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <apputil.h>
#include <bustopics.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <savetransaction.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <QFile>

#include <cstdint>

namespace {

// The slashes at both ends let a record path and an id be joined directly: "P" and "x1" give
// "P/Transactions/x1". The last section of such a path is the id again, which insertPartyEntry
// relies on.
const QString kTransactions = QStringLiteral("/Transactions/");
const QString kCashRegister = QStringLiteral("/CashRegister/");

// What one save works out before its first write.
struct SaveValues
{
    // The prepare step of btnSaveClick fills these once, and the write functions only read them,
    // so every row of one save carries the same amount, details and times.
    double amount = 0;
    QString amountText; // the party entry's two sides
    QString subamountText;
    QString details;    // with the bill suffix
    QString date;
    QString stamp;
};

// ---- The edit cases ----
// The first row whose conditions all hold chooses what the edit does.

enum class Need : std::uint8_t { Any, Yes, No };

// The values are single bits, so a row of the table can combine several, such as TypedParty |
// DropCash. A new value must be the next free power of two, and 64 is the highest in use.
enum Prep : std::uint8_t {
    NoPrep = 0,
    TypedParty = 1,         // insert the typed party, fresh offline id N
    FreshId = 2,            // make a fresh offline id N
    FreshIdWithParty = 4,   // the same, only when the party has a record path
    DropCash = 8,           // soft-delete the cash entry the link names
    DropLedger = 16,        // soft-delete the ledger entry the link names
    DropLedgerIfChanged = 32,  // the same, only when the party was given up
    DropLedgerIfOriginal = 64, // the same, only when the invoice had a party
};

// Says which path the invoice's link holds after the edit. PartyFresh, PartyOwnId and CashFresh
// also name a new entry that writeEdit has to insert.
enum class NewLink : std::uint8_t {
    Kept,       // the stored link
    Own,        // the invoice's own record path with lines, else none
    PartyFresh, // the party's record path, "/Transactions/", N
    PartyOwnId, // the party's record path, "/Transactions/", the invoice's own offline id
    CashFresh,  // the business's record path, "/CashRegister/", N
};

struct EditCase
{
    // Only written to the log; the choice depends on the position in the table.
    int number;
    // The fields are in the order of the table's columns, and the rows are initialised by
    // position, so a column moved here must be moved in each row as well.
    Need wasCash, wasCredit, isCash, isCredit, newParty, partySet, sameParty, linkEmpty,
        partyChanged;
    std::uint8_t prep;
    NewLink link;
    bool writesPartyId; // cId of the invoice: the party, else empty
};

constexpr Need Y = Need::Yes;
// In the table N means that the condition must not hold; in the comments on Prep and NewLink it
// stands for the fresh offline id.
constexpr Need N = Need::No;
constexpr Need A = Need::Any;

// clang-format off
constexpr EditCase kEditCases[] = {
//   #   wasCash wasCredit isCash isCredit newParty partySet sameParty linkEmpty changed
    {1,  Y, A, A, Y, Y, A, A, A, A, TypedParty | DropCash,           NewLink::PartyFresh, false},
    {2,  Y, A, A, Y, A, A, A, A, A, FreshIdWithParty | DropCash,     NewLink::PartyFresh, false},
    {3,  Y, A, Y, A, A, A, A, A, A, NoPrep,                          NewLink::Kept,       false},
    {4,  Y, A, N, N, A, A, A, A, A, DropCash,                        NewLink::Own,        false},
    {5,  A, Y, Y, A, A, A, A, A, A, DropLedgerIfChanged | FreshId,   NewLink::CashFresh,  false},
    {6,  A, Y, A, A, A, Y, Y, A, A, NoPrep,                          NewLink::Kept,       true},
    {7,  A, Y, A, A, A, Y, N, A, A, DropLedger,                      NewLink::PartyOwnId, true},
    {8,  A, Y, A, A, A, N, A, Y, A, NoPrep,                          NewLink::Own,        false},
    {9,  A, Y, A, A, A, N, A, A, Y, DropLedger,                      NewLink::Own,        false},
    {10, A, Y, A, A, Y, N, A, A, A, TypedParty | DropLedgerIfOriginal, NewLink::PartyFresh, false},
    {11, A, Y, A, A, A, N, A, A, A, NoPrep,                          NewLink::Kept,       false},
    {12, N, N, Y, A, A, A, A, A, A, FreshId,                         NewLink::CashFresh,  false},
    {13, N, N, A, Y, Y, A, A, A, A, TypedParty,                      NewLink::PartyFresh, false},
    {14, N, N, A, Y, A, A, A, A, A, FreshIdWithParty,                NewLink::PartyFresh, false},
    {15, N, N, N, N, A, A, A, A, A, NoPrep,                          NewLink::Own,        false},
};
// clang-format on

bool fits(Need need, bool value)
{
    // Any accepts both values. Otherwise the comparison yields true for Yes with true and for No
    // with false.
    return need == Need::Any || (need == Need::Yes) == value;
}

// Order matters, because a typed party on a former cash invoice fits rows 1 and 2, but only row 1
// inserts it. As an example, a credit invoice that stays on credit and gets another stored party
// fails rows 1 to 4 on wasCash, row 5 on isCash and row 6 on sameParty, so row 7 is taken: the old
// ledger entry goes and a new one is made under the new party.
const EditCase *editCaseOf(const BillInOutService &b)
{
    const bool partySet = TextForm::isSet(b.partyId);
    // Rows 1 to 4 serve former cash invoices, 5 to 11 former credit ones, and 12 to 15 those that
    // were neither. Rows 4, 11 and 15 catch what is left of their group, so a more special row has
    // to stand above them.
    for (const EditCase &c : kEditCases) {
        if (fits(c.wasCash, b.wasCash) && fits(c.wasCredit, b.wasCredit)
            && fits(c.isCash, b.isCash) && fits(c.isCredit, b.isCredit)
            && fits(c.newParty, b.isNewParty) && fits(c.partySet, partySet)
            && fits(c.sameParty, b.partyId == b.originalPartyId)
            && fits(c.linkEmpty, b.linkPath.isEmpty()) && fits(c.partyChanged, b.partyChanged))
            return &c;
    }
    return nullptr;
}

// How one guarded write went.
struct Written
{
    // Starts as false, so each early return of the write functions reports a failure; only their
    // last lines set it.
    bool ok = false;
    bool silent = false; // stopped without a message
    // Together with ownerPath this tells the photo step which invoice the picked photos belong to.
    qint64 ownerId = -1;
    QString ownerPath;
    QStringList parties; // whose balance cache is to be recomputed
};

// The party typed in the party dialog, in a savepoint of its own: a refused
// row leaves the invoice to be stored without it. Sets partyId and partyFbId.
bool insertTypedParty(BillInOutService &b, const QString &businessPath, const QString &offlineId,
                      const QString &stamp)
{
    // The party's record path is built from the same offline id that goes into its row: business
    // path "B" and id "x1" give "B/Clients/x1".
    const QString path = businessPath + QStringLiteral("/Clients/") + offlineId;
    TransactionGuard guard;
    const qint64 id = guard.isActive()
                          ? SQLHelper::insertClient(b.businessId, 0, b.partyName.trimmed(), path,
                                                    stamp, b.partyPhone, offlineId)
                          : -1;
    // Both the insert and the commit must succeed before the service is touched, so a refused
    // party leaves partyId and partyFbId as they were.
    if (id < 0 || !guard.commit()) {
        qCWarning(lcBills) << "typed party not stored; the invoice goes without it";
        return false;
    }
    // The callers build the ledger path from these two right afterwards. If a later write fails,
    // the undo step in btnSaveClick restores them.
    b.partyId = QString::number(id);
    b.partyFbId = path;
    return true;
}

// The picked lines go out of stock, each move linked to the invoice.
bool writeLines(const SaveValues &s, const QString &moveKey, const QString &invoicePath)
{
    // The lines are read from the shared list in ParentClass, not from the service, so that list
    // must still hold this invoice's lines when the save runs.
    return SQLHelper::writeItemLines(ParentClass::selectedItemsINOUt, false, moveKey, invoicePath,
                                     true, QStringLiteral("Invoice"), s.details, s.date, s.stamp);
}

bool insertPartyEntry(const BillInOutService &b, const SaveValues &s, const QString &entryPath,
                      const QString &invoicePath)
{
    // The last section of the entry path is passed on as the entry's offline id, so path and id
    // cannot disagree. A negative result means the row was refused.
    return SQLHelper::insertTransaction(b.partyId, s.amountText, s.subamountText, s.details, s.date,
                                        entryPath, invoicePath, s.stamp,
                                        entryPath.section(u'/', -1))
           >= 0;
}

Written writeNewInvoice(BillInOutService &b, const SaveValues &s)
{
    Written w;
    const QString business = SQLHelper::getBusinessFbId(b.businessId);
    // One offline id serves the invoice, its stock moves, its party or cash entry and a typed
    // party; the collection name in each path keeps the records apart.
    const QString x = ParentClass::newOfflineId();
    // Nothing has been written yet at this point, so the save can stop without a message and
    // without leaving rows behind.
    if (!TextForm::isSet(business) || x.isEmpty()) {
        w.silent = true;
        return w;
    }
    const QString invoicePath = business + QStringLiteral("/Invoices/") + x;
    // This comes before the link is chosen, because it may set partyFbId. The result is not
    // checked: when the party is refused and no record path is there, the branches below go on to
    // cash, to the lines, or to no link.
    if (b.isNewParty)
        insertTypedParty(b, business, x, s.stamp);

    QString partyEntry;
    QString cashEntry;
    QString link;
    // The first match wins, so at most one of the two entries is written. A party's record path
    // takes precedence over cash, and without either the invoice links to itself if it has lines.
    // With no lines the link stays empty.
    if (!b.partyFbId.isEmpty()) {
        partyEntry = b.partyFbId + kTransactions + x;
        link = partyEntry;
    } else if (b.isCash) {
        cashEntry = business + kCashRegister + x;
        link = cashEntry;
    } else if (b.itemCount >= 1) {
        link = invoicePath;
    }

    const qint64 id = SQLHelper::insertInvoice(b.businessId, b.partyId, b.billNumber, s.amount,
                                               s.details, s.date, invoicePath, s.stamp, link, x);
    // Returning here leaves ok false, so btnSaveClick reports the save as failed, even though the
    // invoice row may already have been inserted within it.
    if (id < 0 || !writeLines(s, x, invoicePath))
        return w;
    if (!partyEntry.isEmpty()) {
        if (!insertPartyEntry(b, s, partyEntry, invoicePath))
            return w;
        // The new entry changes what this party owes or is owed, so its cached balance is
        // recomputed after all rows are written.
        w.parties << b.partyId;
    }
    if (!cashEntry.isEmpty()
        && SQLHelper::insertCashEntry(b.businessId, s.date, s.amount, 0, s.details, cashEntry,
                                      s.stamp, invoicePath, x)
               < 0)
        return w;
    w.ok = true;
    w.ownerId = id;
    w.ownerPath = invoicePath;
    return w;
}

Written writeEdit(BillInOutService &b, const SaveValues &s)
{
    Written w;
    // The case is chosen before anything is written, because inserting a typed party changes
    // partyId, which the table tests. The pointer refers to the constant table and stays valid
    // throughout.
    const EditCase *edit = editCaseOf(b);
    const QString invoicePath = b.invoicePath;
    // The link as loaded names the entry to delete or update below, even after the invoice row has
    // received its new link.
    const QString oldLink = b.linkPath;
    // The id the invoice got when it was created, taken from the end of its path:
    // ".../Invoices/x7" gives "x7". The stock moves are keyed by it both in a new invoice and in
    // an edit.
    const QString ownId = invoicePath.section(u'/', -1);
    if (!edit || !TextForm::isSet(invoicePath))
        return w;
    // Another party without a record path gets no ledger entry: the edit stops.
    if (edit->link == NewLink::PartyOwnId && !TextForm::isSet(b.partyFbId))
        return w;
    qCDebug(lcBills) << "edit case" << edit->number << "of invoice" << b.invoiceId;

    QString business;
    // Only the cases that insert a party or a cash entry need the business's record path. The
    // others can be saved without it; cases 2 and 14 build on the party's own path instead.
    if ((edit->prep & (TypedParty | FreshId)) || edit->link == NewLink::CashFresh) {
        business = SQLHelper::getBusinessFbId(b.businessId);
        if (!TextForm::isSet(business))
            return w;
    }
    // Stays empty when the case needs no id or none could be made. The switch below then builds
    // neither a party entry nor a cash entry from it.
    QString fresh;
    bool typedStored = false;
    if ((edit->prep & (TypedParty | FreshId))
        || ((edit->prep & FreshIdWithParty) && !b.partyFbId.isEmpty()))
        fresh = ParentClass::newOfflineId();
    if ((edit->prep & TypedParty) && !fresh.isEmpty())
        typedStored = insertTypedParty(b, business, fresh, s.stamp);

    // Gathers the three ways a case can ask for the deletion. Case 5, for instance, turns credit
    // into cash and deletes the ledger entry only if partyChanged is set, while case 10 looks at
    // whether the invoice had a party at the start.
    const bool dropLedger = (edit->prep & DropLedger)
                            || ((edit->prep & DropLedgerIfChanged) && b.partyChanged)
                            || ((edit->prep & DropLedgerIfOriginal) && TextForm::isSet(b.originalPartyId));
    // Only a negative result stops the edit; zero lets it go on.
    if ((edit->prep & DropCash) && SQLHelper::deleteCashEntryFromInvoice(oldLink, s.stamp) < 0)
        return w;
    if (dropLedger) {
        if (SQLHelper::permanentDeleteTransactionStatusFromCah(oldLink, s.stamp) < 0)
            return w;
        // The former party loses an entry, so its balance has to be recomputed too. In case 7 the
        // list ends up with two parties: this one and the new one added further down.
        w.parties << b.originalPartyId;
    }

    QString partyEntry;
    QString cashEntry;
    QString link;
    switch (edit->link) {
    case NewLink::Kept: link = oldLink; break;
    case NewLink::Own: link = b.itemCount >= 1 ? invoicePath : QString(); break;
    case NewLink::PartyFresh:
        // Cases 1, 10 and 13 carry TypedParty and get an entry only if that party was really
        // stored; cases 2 and 14 need just a record path. Otherwise both the entry and the link
        // stay empty.
        if (!fresh.isEmpty() && !b.partyFbId.isEmpty()
            && (!(edit->prep & TypedParty) || typedStored))
            partyEntry = b.partyFbId + kTransactions + fresh;
        link = partyEntry;
        break;
    case NewLink::PartyOwnId:
        // The invoice's own id is used again for the entry: with the id "x7" it becomes
        // "/Transactions/x7" under the new party. The party's path was checked at the top, so it
        // is set here.
        partyEntry = b.partyFbId + kTransactions + ownId;
        link = partyEntry;
        break;
    case NewLink::CashFresh:
        if (!fresh.isEmpty())
            cashEntry = business + kCashRegister + fresh;
        link = cashEntry;
        break;
    }

    const std::optional<int> changed =
        SQLHelper::updateInvoice(b.invoiceId, edit->writesPartyId ? b.partyId : QString(), s.amount,
                                 s.details, s.date, s.stamp, link);
    // No result and zero changed rows both count as failure, so the entries below are written only
    // when the invoice row was really updated.
    if (!changed || *changed < 1)
        return w;

    // A new path means a new ledger entry. Without one the entry under the old link is brought up
    // to date, as in case 6, where the party has stayed the same.
    if (TextForm::isSet(b.partyId)) {
        if (!partyEntry.isEmpty()) {
            if (!insertPartyEntry(b, s, partyEntry, invoicePath))
                return w;
        } else if (SQLHelper::updateTrxCash(oldLink, s.amountText, s.subamountText, s.details,
                                            s.date, s.stamp)
                   < 0) {
            return w;
        }
        w.parties << b.partyId;
    } else if (b.isCash) {
        // Case 3 keeps its link, so the existing cash entry is updated. Cases 5 and 12 insert one
        // when a fresh path was made for it.
        const bool written =
            cashEntry.isEmpty()
                ? SQLHelper::updateCashEntry(oldLink, s.amount, 0, s.details, s.date, s.stamp) >= 0
                : SQLHelper::insertCashEntry(b.businessId, s.date, s.amount, 0, s.details,
                                             cashEntry, s.stamp, invoicePath, fresh)
                      >= 0;
        if (!written)
            return w;
    }
    if (!writeLines(s, ownId, invoicePath))
        return w;
    if (!partyEntry.isEmpty())
        b.linkPath = partyEntry;
    w.ok = true;
    w.ownerId = b.invoiceId.toLongLong();
    w.ownerPath = invoicePath;
    return w;
}

} // namespace

QCoro::Task<> BillInOutService::btnSaveClick()
{
    const bool editing = types == QLatin1String("edit");
    std::optional<QString> amount;
    SaveValues s;
    // insertTypedParty and writeEdit change these three members while they write. The values kept
    // here let the undo step bring the editor back to where it was, so that the save can be tried
    // again.
    const QString partyBefore = partyId;
    const QString partyPathBefore = partyFbId;
    const QString linkBefore = linkPath;
    Written w;

    // The steps capture the locals above by reference. This is sound because the coroutine's frame
    // keeps them until the awaited run at the end has finished.
    SaveSteps steps;
    steps.busy = &isSaving;
    steps.check = [&] {
        // An expression counts by its value, never by its figures run together.
        amount = AmountCalculator::savedAmount(resultController);
        // An amount over the limit is treated like a missing one, and amountRefusal then supplies
        // the text to show.
        if (amount && AmountCalculator::exceedsLimit(*amount))
            amount.reset();
        const QString refusal = amountRefusal(amount);
        return refusal.isEmpty() ? QStringList() : QStringList{refusal};
    };
    steps.prepare = [&]() -> QCoro::Task<SaveOutcome> {
        // The amount is dereferenced without a test, so this step must run only after check has
        // passed.
        const QString cleaned = TextForm::cleanAmount(*amount);
        s.amount = cleaned.toDouble();
        const bool green = color == QLatin1String("green");
        // The figure goes to one side and "0" to the other: 250 gives "0" and "250" when the
        // colour is green, and "250" and "0" otherwise.
        s.amountText = green ? QStringLiteral("0") : cleaned;
        s.subamountText = green ? cleaned : QStringLiteral("0");
        if (loginPhone.isEmpty())
            co_return SaveOutcome::silent();
        // The details are built from the input field at each attempt, so a bill suffix added by a
        // failed save is not added a second time.
        s.details = detailsController.trimmed();
        const QString typedBill = billController.trimmed();
        // A bill text typed by the user replaces the running number: the number is set to 0 and
        // the text joins the details. With an empty field, a number above 0 is joined instead.
        if (!typedBill.isEmpty()) {
            billNumber = 0;
            s.details = LedgerRows::joinNotes(s.details, typedBill);
        } else if (billNumber > 0) {
            s.details = LedgerRows::joinNotes(s.details, QString::number(billNumber));
        }
        // An entry date that is already set is kept; otherwise it is put together from the date
        // and time fields with a space between them.
        if (entryDate.isEmpty())
            entryDate = date.trimmed() + u' ' + time.trimmed();
        s.date = entryDate;
        // Taken once, so that all rows of this save and its photos carry the same time.
        saveTime = ParentClass::current_date_time();
        s.stamp = saveTime;
        co_return SaveOutcome::done();
    };
    steps.write = [&] {
        w = editing ? writeEdit(*this, s) : writeNewInvoice(*this, s);
        if (w.ok) {
            // Runs after all the rows are in place, since a balance computed earlier would miss
            // some of this save's entries.
            SQLHelper::recacheCustomerBalances(w.parties, s.stamp);
            return SaveOutcome::done();
        }
        // A silent stop shows the user nothing, whereas a failed write is logged and reported as
        // failed.
        if (w.silent)
            return SaveOutcome::silent();
        qCWarning(lcBills) << "invoice not stored:" << (editing ? invoiceId : QString());
        return SaveOutcome::failed();
    };
    steps.undo = [&] {
        // A typed party stored in the rolled-back writes is gone again.
        partyId = partyBefore;
        partyFbId = partyPathBefore;
        linkPath = linkBefore;
    };
    steps.surface = [](const QString &text) { UiBridge::showToast(text); };
    steps.failText = SaveTexts::of(editing);
    steps.photos = [&] {
        if (!images.isEmpty() && TextForm::isSet(w.ownerPath))
            saveImagesPath(w.ownerId, w.ownerPath, saveTime); // not awaited
    };
    steps.done = [this] {
        completeTrx();
        isSaving = false;
        notifyListeners();
    };
    steps.notify = [this] { notifyListeners(); };
    co_await EntrySave::run(this, steps);
}

void BillInOutService::completeTrx()
{
    if (Session::isMigrated) {
        FirebaseData::businessAPI(true); // not awaited
    } else {
        // These calls are started one after another without waiting for any of them, so the mark
        // below appears without waiting for the uploads.
        FirebaseData::invoiceAPI(false);           // not awaited
        FirebaseData::sendTransactionToFirebase(); // not awaited
        FirebaseData::sendCashRegisterToFirebase(); // not awaited
        FirebaseData::itemsAPI(false);             // not awaited
        FirebaseData::stockAPI(false);             // not awaited
    }
    showCorrectMark(); // not awaited
}

QCoro::Task<> BillInOutService::showCorrectMark()
{
    isSaved = true;
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), ParentClass::current_date_time());
    notifyListeners();

    // Read now and captured by value, because types may have changed by the time the timer fires.
    const bool edited = types == QLatin1String("edit");
    // The mark stays for one second. After that an edit clears the editor, while a new invoice
    // reopens it for the next one; listeners are notified only after the reset, so they see the
    // fresh state.
    AppTimer::singleShot(1000, this, [this, edited] {
        isSaved = false;
        if (edited)
            resetData();
        else
            reopenNew();
        notifyListeners();
    });
    EventBus::publish(BusTopics::saveBill, QStringLiteral("true"));
    if (edited) {
        EventBus::publish(BusTopics::editBillDetails, QStringLiteral("true"));
        // For an edit the order is: the two save topics at once, cancelInout after 100 ms, and the
        // reset of the editor after 1000 ms.
        AppTimer::singleShot(100, this, [] {
            EventBus::publish(BusTopics::cancelInout, QStringLiteral("true"));
        });
    }
    notifyListeners();
    co_return;
}

/*!
    Copies each photo picked in this editor into the photo folder as
    <epoch ms>.jpg and files it under the owner; stored photos are left alone.
*/
QCoro::Task<> BillInOutService::saveImagesPath(qint64 ownerId, QString ownerPath, QString time)
{
    // The editor may be reset meanwhile: this save's list is kept.
    const QList<ImageModel> photos = images;
    if (photos.isEmpty())
        co_return;
    const QString folder = AppUtil::createFolderInAppDocDir();
    qint64 stamp = AppClock::now().toMSecsSinceEpoch();
    for (qsizetype position = 0; position < photos.size(); ++position) {
        const ImageModel &photo = photos.at(position);
        if (photo.isStored())
            continue;
        const QString offlineId = ParentClass::newOfflineId();
        if (offlineId.isEmpty() || folder.isEmpty())
            continue;
        const QString name = AppUtil::copyIntoPhotoFolder(photo.file, stamp);
        qint64 id = -1;
        if (!name.isEmpty()) {
            id = SQLHelper::insertTransactionImages(ownerId, name,
                                                    ownerPath + QStringLiteral("/Images/") + offlineId,
                                                    time, offlineId);
            // The row was refused, so the copy just made is deleted; otherwise a file that no row
            // names would stay in the folder. The name carries no extension, which is why ".jpg"
            // is added here.
            if (id < 0)
                QFile::remove(folder + name + QStringLiteral(".jpg"));
        } else {
            qCWarning(lcBills) << "photo" << position << "could not be copied";
        }
        // A photo that fails does not stop the loop, so the remaining ones are still saved, and
        // the invoice itself is not affected.
        if (id < 0)
            UiBridge::showToast(QStringLiteral("Image  + ") + QString::number(position)
                                + QStringLiteral(" +  not saved!"));
    }
}
