// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

#include <amountcalculator.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <firebasedata.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <savetransaction.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <QDebug>
#include <QFileInfo>

#include <optional>

namespace {

// Stores a cash entry from the editor, as a new row or through one of three kinds of edit,
// together with its stock lines, its party's ledger entries and its photos.
// Cash_InOut_btnSaveClick gives EntrySave::run a set of steps: check and prepare gather the amount
// and a SaveValues, write picks the routine and turns its Written result into an outcome, and
// photos and done deal with what follows a stored entry. With a party, the cash row's link is the
// record path of its money entry, and the ledger entries carry the cash row's record path as their
// link.
const QString kTransactions = QStringLiteral("/Transactions/");
const QString kRemovedPhoto = QStringLiteral("deleted");
const QString kNotSaved = SaveTexts::notSaved();
const QString kNotUpdated = SaveTexts::notUpdated();

// What one save works out before its first write.
struct SaveValues
{
    bool cashInEntry = false;
    // One of the two is 0; the entry's colour decides which side takes the amount.
    double cashIn = 0;
    double cashOut = 0;
    QString inText;  // the ledger's "###.##" texts of the two amounts
    QString outText;
    QString details; // with the bill suffix
    QString date;
    QString stamp;
    int itemCount = 0;
    QList<ItemModel> lines;
};

// How the writes of one save went, and what follows a committed one.
struct Written
{
    enum Status { Done, Silent, Failed };
    // Silent is the default, so a routine that returns an empty Written ends the save without an
    // error text.
    Status status = Silent;
    QString failText;
    qint64 ownerId = -1; // the row the photos belong to
    QString ownerPath;
    // Set when the entry got a new row, which has no photos of its own yet.
    bool photosAllNew = false;
    bool withParty = false;
    bool ledgerRemoved = false;
    // Ids of the parties whose cached balances the write step renews; after a change of party both
    // the old and the new one belong here.
    QStringList touchedParties;
    QStringList notices;

    static Written failed(const QString &text)
    {
        Written w;
        w.status = Failed;
        w.failText = text;
        return w;
    }
};

// Where the moves of one save go: a new move's record path ends in `moveKey`
// and it links to `link`; with `relink` the kept moves take `link` as well.
struct MovePlan
{
    QString moveKey;
    QString link;
    bool relink = false;
};

// Cash In takes the goods out of stock, Cash Out brings them in.
bool writeLines(const SaveValues &s, const MovePlan &plan)
{
    // The second argument is true for goods coming in, hence the negation: a Cash In entry passes
    // false.
    return SQLHelper::writeItemLines(s.lines, !s.cashInEntry, plan.moveKey, plan.link, plan.relink,
                                     QStringLiteral("CashRegister"), s.details, s.date, s.stamp);
}

// The money entry in the party's ledger and, with items, the goods entry the
// other way round, so that the goods leave the party's balance as it was.
bool writePartyEntries(const QString &partyId, const QString &partyPath, const QString &entryPath,
                       const QString &offlineId, const QString &link, const SaveValues &s)
{
    // The money entry passes outText before inText, the goods entry the reverse. For Cash In 500
    // with items the first carries 0 and 500, the second 500 and 0, and the two even out.
    if (SQLHelper::insertTransaction(partyId, s.outText, s.inText, s.details, s.date, entryPath,
                                     link, s.stamp, offlineId)
        < 0)
        return false;
    if (s.itemCount <= 0)
        return true;
    // The goods entry needs an id and a record path of its own, while the link to the cash row is
    // the same for both; followGoodsEntry finds it again by that link.
    const QString goodsId = ParentClass::newOfflineId();
    return SQLHelper::insertTransaction(partyId, s.inText, s.outText, s.details, s.date,
                                        partyPath + kTransactions + goodsId, link, s.stamp, goodsId)
           >= 0;
}

// The party typed in the party dialog, in a savepoint of its own: a refused
// row leaves the entry to be stored without party. The new row id, or -1.
qint64 insertTypedParty(const CashReportService &c, const QString &fbId, const QString &offlineId,
                        const QString &stamp)
{
    TransactionGuard guard;
    const qint64 id = guard.isActive()
                          ? SQLHelper::insertClient(Session::businessId, 0, c.partyLabel.trimmed(),
                                                    fbId, stamp, c.selectedPartyPhone, offlineId)
                          : -1;
    if (id < 0 || !guard.commit()) {
        qCWarning(lcCash) << "typed party not stored; the entry goes without party";
        return -1;
    }
    return id;
}

// The link of an entry without party: its own record path when it carries items.
QString ownLink(const SaveValues &s, const QString &recordPath)
{
    // getCashEntry loads item lines for an entry with a link, so one that has items but no party
    // must still carry a link.
    return s.itemCount > 0 ? recordPath : QString();
}

// The business path and offline id of a row the save adds; nothing without
// a business, its record path or an offline id.
struct NewRow
{
    QString business;
    QString offlineId;
    QString recordPath;
};

// Works out the ids and paths of a cash row that is about to be added. Business path "b" and
// offline id "k" give the record path "b/CashRegister/k". writeNewEntry asks for it before its
// first write, so an empty result there leaves nothing stored.
std::optional<NewRow> newRowOf(const CashReportService &c)
{
    if (!TextForm::isSet(c.editorBusinessId) || c.editorBusinessId == QLatin1String("0"))
        return std::nullopt;
    NewRow row{SQLHelper::getBusinessFbId(c.editorBusinessId), ParentClass::newOfflineId(), {}};
    if (row.business.isEmpty() || row.offlineId.isEmpty())
        return std::nullopt;
    row.recordPath = row.business + QStringLiteral("/CashRegister/") + row.offlineId;
    return row;
}

// One offline id serves the cash row, the money entry and, where one was typed, the new party;
// their paths differ in what stands before it. The party is stored first because its path is part
// of the link, then come the cash row, the stock lines and the ledger entries.
Written writeNewEntry(CashReportService &c, const SaveValues &s)
{
    const std::optional<NewRow> row = newRowOf(c);
    if (!row)
        return {};
    const QString &business = row->business;
    const QString &offlineId = row->offlineId;
    const QString &recordPath = row->recordPath;

    QString link;
    if (TextForm::isSet(c.selectedPartyId)) {
        if (TextForm::isSet(c.selectedPartyPath))
            link = c.selectedPartyPath + kTransactions + offlineId;
    } else if (c.newParty) {
        const QString partyPath = business + QStringLiteral("/Clients/") + offlineId;
        const qint64 party = insertTypedParty(c, partyPath, offlineId, s.stamp);
        if (party >= 0) {
            // Kept in the service so that the rest of the save treats the typed party like a
            // chosen one; the undo step puts the former values back.
            c.selectedPartyId = QString::number(party);
            c.selectedPartyPath = partyPath;
            link = partyPath + kTransactions + offlineId;
        }
    }
    if (link.isEmpty())
        link = ownLink(s, recordPath);

    const qint64 rowId = SQLHelper::insertCashEntry(c.editorBusinessId, s.date, s.cashIn, s.cashOut,
                                                    s.details, recordPath, s.stamp, link, offlineId);
    if (rowId < 0 || !writeLines(s, {offlineId, recordPath, false}))
        return Written::failed(kNotSaved);

    Written w;
    if (TextForm::isSet(c.selectedPartyId) && TextForm::isSet(c.selectedPartyPath)) {
        // The two paths swap roles: link is the ledger entry's own path, and recordPath is what it
        // points back to.
        if (!writePartyEntries(c.selectedPartyId, c.selectedPartyPath, link, offlineId, recordPath, s))
            return Written::failed(kNotSaved);
        w.touchedParties << c.selectedPartyId;
    }
    w.status = Written::Done;
    w.ownerId = rowId;
    w.ownerPath = recordPath;
    w.photosAllNew = true;
    w.withParty = TextForm::isSet(c.selectedPartyId);
    return w;
}

// The routes of an edit. Recreate serves a change from one party to another, FirstParty an entry
// that had none, and InPlace the remaining edits; Nothing and NoRecordPath are stopped by the
// prepare step before any write.
enum class EditCase { Nothing, NoRecordPath, Recreate, FirstParty, InPlace };

// The tests run in order and the first match decides. Loaded party 4 with 9 selected and a path is
// Recreate, no loaded party with 9 selected is FirstParty, and 4 with 4 is InPlace. A party typed
// by hand has no id yet, so it also ends up in InPlace.
EditCase editCaseOf(const CashReportService &c)
{
    if (!TextForm::isSet(c.editCashId) || c.editCashId == QLatin1String("0"))
        return EditCase::Nothing;
    if (!TextForm::isSet(c.editRecordPath))
        return EditCase::NoRecordPath;
    if (TextForm::isSet(c.loadedPartyId) && TextForm::isSet(c.selectedPartyId) && c.selectedPartyId != c.loadedPartyId)
        return TextForm::isSet(c.selectedPartyPath) ? EditCase::Recreate : EditCase::Nothing;
    if (!TextForm::isSet(c.loadedPartyId) && TextForm::isSet(c.selectedPartyId))
        return EditCase::FirstParty;
    return EditCase::InPlace;
}

// Another party: the edited row and its ledger entries go, the entry is
// stored again as a new row for the new party.
Written writeRecreated(CashReportService &c, const SaveValues &s)
{
    Written w;
    const int old = c.Cash_InOut_deletData(s.stamp);
    if (old < 0)
        return Written::failed(kNotUpdated);
    if (old == 0) {
        w.notices << QStringLiteral("Entry not Update!");
    } else {
        const int removed = c.Cash_InOut_dltTrans(s.stamp);
        if (removed < 0)
            return Written::failed(kNotUpdated);
        w.ledgerRemoved = removed > 0;
    }

    const std::optional<NewRow> row = newRowOf(c);
    if (!row)
        return {};
    const QString &offlineId = row->offlineId;
    const QString &recordPath = row->recordPath;
    const QString link = c.selectedPartyPath + kTransactions + offlineId;

    const qint64 rowId = SQLHelper::insertCashEntry(c.editorBusinessId, s.date, s.cashIn, s.cashOut,
                                                    s.details, recordPath, s.stamp, link, offlineId);
    if (rowId < 0)
        return Written::failed(kNotSaved);
    // relink is true here because the kept stock moves still link to the deleted entry; they have
    // to take the new record path.
    if (!writeLines(s, {offlineId, recordPath, true})
        || !writePartyEntries(c.selectedPartyId, c.selectedPartyPath, link, offlineId, recordPath, s))
        return Written::failed(kNotUpdated);

    // Both balances change: the old party loses the entry and the new one gains it.
    w.touchedParties << c.loadedPartyId << c.selectedPartyId;
    w.status = Written::Done;
    w.ownerId = rowId;
    w.ownerPath = recordPath;
    w.photosAllNew = true;
    w.withParty = true;
    return w;
}

// The rewrite of the edited row; Silent when it changed no row.
Written::Status rewriteCashRow(const CashReportService &c, const SaveValues &s, const QString &link)
{
    const int changed = SQLHelper::updateCashEntryWithUser(c.editCashId, s.cashIn, s.cashOut, s.date,
                                                           s.details, s.stamp, link);
    if (changed < 0)
        return Written::Failed;
    return changed == 0 ? Written::Silent : Written::Done;
}

// The cash row keeps its id and record path and takes a new link, while the ledger entry is new
// and needs a fresh offline id. The link has to be known before the row is rewritten, since both
// go in with one update.
Written writeFirstParty(CashReportService &c, const SaveValues &s)
{
    const QString offlineId = ParentClass::newOfflineId();
    if (offlineId.isEmpty())
        return {};
    const bool withParty = TextForm::isSet(c.selectedPartyPath);
    const QString link = withParty ? c.selectedPartyPath + kTransactions + offlineId
                                   : ownLink(s, c.editRecordPath);
    const Written::Status row = rewriteCashRow(c, s, link);
    // Leaves before any stock line or ledger entry is written, so these stay untouched when the
    // cash row was not changed.
    if (row != Written::Done)
        return row == Written::Failed ? Written::failed(kNotUpdated) : Written();
    if (!writeLines(s, {offlineId, c.editRecordPath, false}))
        return Written::failed(kNotUpdated);

    Written w;
    if (withParty) {
        if (!writePartyEntries(c.selectedPartyId, c.selectedPartyPath, link, offlineId,
                               c.editRecordPath, s))
            return Written::failed(kNotUpdated);
        w.touchedParties << c.selectedPartyId;
    }
    w.status = Written::Done;
    w.ownerId = c.editCashId.toLongLong();
    w.ownerPath = c.editRecordPath;
    w.withParty = withParty;
    return w;
}

// A same-party edit: the goods entry made with the entry's items follows
// them, rewritten with the swapped amounts, made when items came later, or
// removed with the last item.
bool followGoodsEntry(const CashReportService &c, const SaveValues &s)
{
    QStringList goods;
    const QList<QVariantMap> linked = SQLHelper::getClientDataFromLocalPath(c.editRecordPath);
    for (const QVariantMap &row : linked) {
        // A linked row counts as a goods entry if it is not the money entry itself, points to this
        // cash row and belongs to the loaded party.
        const QString fbId = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("fb_id")));
        if (fbId == c.loadedEntryLink
            || TextForm::ofSqlOrEmpty(row.value(QStringLiteral("local_path"))) != c.editRecordPath
            || TextForm::ofSql(row.value(QStringLiteral("customer_id"))) != c.loadedPartyId)
            continue;
        // The joined read names the party's isDeleted; the entry's own is read by its id.
        const QVariantMap entry =
            SQLHelper::singleTradeNew(TextForm::ofSql(row.value(QStringLiteral("id")))).value(0);
        // value(0) gives an empty map when the read found nothing, and such a row is passed over
        // like a deleted one.
        if (!entry.isEmpty() && entry.value(QStringLiteral("isDeleted")).toInt() == 0)
            goods << fbId;
    }

    if (s.itemCount > 0) {
        if (goods.isEmpty()) {
            const QString partyPath = SQLHelper::getClientFbId(c.loadedPartyId);
            const QString goodsId = ParentClass::newOfflineId();
            if (partyPath.isEmpty())
                return true;
            return SQLHelper::insertTransaction(c.loadedPartyId, s.inText, s.outText, s.details,
                                                s.date, partyPath + kTransactions + goodsId,
                                                c.editRecordPath, s.stamp, goodsId)
                   >= 0;
        }
        // takeFirst also removes the rewritten entry from the list, so the loop below deletes what
        // is left. With g1 and g2 found, an entry with items keeps g1 and loses g2; without items
        // both go.
        if (SQLHelper::updateTrxCash(goods.takeFirst(), s.inText, s.outText, s.details, s.date,
                                     s.stamp)
            < 0)
            return false;
    }
    for (const QString &fbId : std::as_const(goods)) {
        if (SQLHelper::permanentDeleteTransactionStatusFromCah(fbId, s.stamp) < 0)
            return false;
    }
    return true;
}

// The same party has its ledger entries rewritten, and a party typed by hand is stored and gets
// new ones; otherwise just the cash row and its stock lines are written. The cash row keeps its id
// and record path throughout, so its photos stay with it.
Written writeInPlace(CashReportService &c, const SaveValues &s)
{
    Written w;
    const bool sameParty = TextForm::isSet(c.loadedPartyId) && c.loadedPartyId == c.selectedPartyId;
    QString link;
    QString typedOfflineId;
    if (sameParty) {
        // loadedEntryLink is a static member, shared by all instances of the service. Writing the
        // loaded link back keeps the row tied to its existing ledger entry.
        link = CashReportService::loadedEntryLink;
        w.touchedParties << c.loadedPartyId;
    } else if (c.newParty) {
        const QString business = SQLHelper::getBusinessFbId(Session::businessId);
        const QString offlineId = ParentClass::newOfflineId();
        const QString partyPath = business + QStringLiteral("/Clients/") + offlineId;
        const qint64 party = business.isEmpty() || offlineId.isEmpty()
                                 ? -1
                                 : insertTypedParty(c, partyPath, offlineId, s.stamp);
        if (party >= 0) {
            c.selectedPartyId = QString::number(party);
            c.selectedPartyPath = partyPath;
            link = partyPath + kTransactions + offlineId;
            typedOfflineId = offlineId;
            w.touchedParties << c.selectedPartyId;
            if (TextForm::isSet(c.loadedPartyId)) {
                // The old ledger entries go before writePartyEntries adds the new ones. Both
                // belong to the same editRecordPath, so in the other order this delete could reach
                // the new ones too.
                if (SQLHelper::permanentDeleteBothTransactionStatusFromCash(c.editRecordPath) < 0)
                    qCWarning(lcCash) << "old ledger entries of cash entry" << c.editCashId
                                      << "not removed";
                w.touchedParties << c.loadedPartyId;
            }
        }
    }
    if (!sameParty && link.isEmpty())
        link = ownLink(s, c.editRecordPath);

    const Written::Status row = rewriteCashRow(c, s, link);
    if (row != Written::Done)
        return row == Written::Failed ? Written::failed(kNotUpdated) : Written();
    // The move key is the last section of the record path: "b/CashRegister/k" gives "k", the same
    // key that writeNewEntry passes as the offline id.
    if (!writeLines(s, {c.editRecordPath.section(u'/', -1), c.editRecordPath, false}))
        return Written::failed(kNotUpdated);

    // typedOfflineId is filled once the typed party has been stored, so a refused party leads to
    // no ledger entries here.
    if (!typedOfflineId.isEmpty()) {
        if (!writePartyEntries(c.selectedPartyId, c.selectedPartyPath, link, typedOfflineId,
                               c.editRecordPath, s))
            return Written::failed(kNotUpdated);
    } else if (sameParty) {
        // The amounts stand in the order of the money entry, outText first; followGoodsEntry
        // passes them the other way round.
        if (SQLHelper::updateTrxCash(CashReportService::loadedEntryLink, s.outText, s.inText,
                                     s.details, s.date, s.stamp)
                < 0
            || !followGoodsEntry(c, s))
            return Written::failed(kNotUpdated);
    }

    w.status = Written::Done;
    w.ownerId = c.editCashId.toLongLong();
    w.ownerPath = c.editRecordPath;
    w.withParty = TextForm::isSet(c.selectedPartyPath);
    return w;
}

// The photos go with the committed row: the new ones copied, the removals
// written. A new row takes every photo as new; a stored photo whose file is
// only on the service has nothing to copy and stays with the old row.
void storePhotos(CashReportService &c, const Written &w, const QString &stamp)
{
    if (c.editorImages.isEmpty())
        return;
    if (w.photosAllNew) {
        QList<ImageModel> photos;
        for (ImageModel photo : std::as_const(c.editorImages)) {
            if (photo.isStored() && photo.localPath != kRemovedPhoto) {
                if (photo.file.isEmpty() || !QFileInfo::exists(photo.file)) {
                    qCInfo(lcCash) << "photo" << photo.id.toString() << "not on this device; not copied";
                    continue;
                }
                // Without its id the photo counts as new for saveImagesPath, which copies the file
                // and adds a row under the new owner. A photo marked as removed keeps its id, so
                // its old row is deleted and not copied.
                photo.id = QVariant();
            }
            photos.append(photo);
        }
        c.editorImages = photos;
    }
    c.saveImagesPath(QString::number(w.ownerId), w.ownerPath, stamp); // not awaited
}

// The one-day pane and the day book reload, and the editor opens empty again.
void reloadAfterSave(CashReportService &c)
{
    // The delays decide the order, not the sequence in the code: preDate_get runs after 300 ms,
    // loadDateWiseData after 800 and the reset of the editor after 1000, so the saved mark stays
    // visible for about a second.
    CashReportService *service = &c;
    AppTimer::singleShot(800, service, [service] {
        service->loadDateWiseData(service->context); // not awaited
    });
    AppTimer::singleShot(300, service, [service] {
        service->preDate_get(service->context, Session::businessId, service->day); // not awaited
    });
    AppTimer::singleShot(1000, service, [service] {
        service->showSavedMark = false;
        service->saving = false;
        // An empty cash id with mode "new" makes setData reset the pane without loading a row;
        // editorColour becomes the entryColour of the next entry.
        service->setData(QString(), Session::businessId, service->editorColour,
                         QStringLiteral("new"), service->day, service->context); // not awaited
        service->notifyListeners();
    });
}

} // namespace

// Builds the steps of one save and awaits their run. The steps share amount, s, edit and w by
// reference, which holds because this coroutine keeps its locals alive until run has finished;
// started without co_await, they would be left with dangling references.
QCoro::Task<> CashReportService::Cash_InOut_btnSaveClick(QPointer<QObject> context)
{
    const QPointer<CashReportService> self(this);
    const bool editing = editorMode == QLatin1String("edit");
    std::optional<QString> amount;
    SaveValues s;
    EditCase edit = EditCase::Nothing;
    // The party as it stood before the save, for the undo step: writeNewEntry and writeInPlace
    // overwrite both members when they store a typed party.
    const QString partyId = selectedPartyId;
    const QString partyPath = selectedPartyPath;
    Written w;

    SaveSteps steps;
    steps.busy = &saving;
    steps.check = [&] {
        // check fills amount and prepare dereferences it without a test, so amountRefusal has to
        // turn down an empty one.
        amount = AmountCalculator::savedAmount(resultController);
        const QString refusal = amountRefusal(amount);
        return refusal.isEmpty() ? QStringList() : QStringList{refusal};
    };
    steps.prepare = [&]() -> QCoro::Task<SaveOutcome> {
        UiBridge::releaseFocus();
        this->context = context;
        const double value = QString(*amount).remove(u',').toDouble();
        s.cashInEntry = entryColour == QLatin1String("green");
        s.cashIn = s.cashInEntry ? value : 0;
        s.cashOut = s.cashInEntry ? 0 : value;
        if (Session::phone.isEmpty())
            co_return SaveOutcome::silent();
        s.details = LedgerRows::joinNotes(detailsController.trimmed(), billNoController.trimmed());
        s.stamp = ParentClass::current_date_time();
        if (entryDateTime.isEmpty())
            entryDateTime = dateText.trimmed() + u' ' + timeText.trimmed();
        s.date = entryDateTime;
        s.inText = TextForm::amount(s.cashIn).remove(u',');
        s.outText = TextForm::amount(s.cashOut).remove(u',');
        // itemCount leaves out removed lines, whereas the list still holds them, so writeItemLines
        // is given the removals as well.
        s.itemCount = itemCount;
        s.lines = ParentClass::selectedItems;

        edit = editing ? editCaseOf(*this) : EditCase::Nothing;
        if (edit == EditCase::NoRecordPath)
            co_return SaveOutcome::failed(SaveTexts::notUpdated());
        if (editing && edit == EditCase::Nothing)
            co_return SaveOutcome::silent();
        if (edit == EditCase::Recreate) {
            // The old row goes for good: that takes the delete right, checked before any write.
            const QString access = co_await ParentClass::getAccess();
            // getAccess can suspend, and the service may be gone when it resumes, so no member may
            // be touched before this test.
            if (!self)
                co_return SaveOutcome::silent();
            if (!ParentClass::canDelete(access)) {
                UiBridge::showAccessDenied();
                co_return SaveOutcome::silent();
            }
        }
        co_return SaveOutcome::done();
    };
    steps.write = [&] {
        switch (edit) {
        case EditCase::Recreate: w = writeRecreated(*this, s); break;
        case EditCase::FirstParty: w = writeFirstParty(*this, s); break;
        case EditCase::InPlace: w = writeInPlace(*this, s); break;
        // New entries take this branch; prepare has already stopped an edit whose case is Nothing
        // or NoRecordPath.
        default: w = writeNewEntry(*this, s); break;
        }
        switch (w.status) {
        case Written::Done:
            // The balances are renewed after the ledger entries have been written, so that they
            // include this save.
            SQLHelper::recacheCustomerBalances(w.touchedParties, s.stamp);
            return SaveOutcome::done();
        case Written::Silent:
            return SaveOutcome::silent();
        case Written::Failed:
            break;
        }
        qCWarning(lcCash) << "cash entry not stored:" << (editing ? editCashId : QString());
        return SaveOutcome::failed(w.failText);
    };
    steps.undo = [&] {
        // A typed party stored in the rolled-back writes is gone again.
        selectedPartyId = partyId;
        selectedPartyPath = partyPath;
    };
    steps.surface = [](const QString &text) { UiBridge::showToast(text); };
    steps.failText = SaveTexts::of(editing);
    steps.photos = [&] { storePhotos(*this, w, s.stamp); };
    steps.done = [&] {
        // A recreated entry has a new row id, so the id of the old row is passed along with it;
        // otherwise the last text is empty.
        noteSavedEntry(s.date, QString::number(w.ownerId),
                       edit == EditCase::Recreate ? editCashId : QString());
        for (const QString &notice : std::as_const(w.notices))
            UiBridge::showToast(notice);
        if (w.ledgerRemoved)
            FirebaseData::sendTransactionToFirebase(); // not awaited
        if (w.withParty)
            Cash_InOut_showCorrectMarktwo(); // not awaited
        else
            Cash_InOut_showCorrectMark(); // not awaited
    };
    steps.notify = [this] { notifyListeners(); };
    co_await EntrySave::run(this, steps);
}

// Deletes the edited cash row by its id. writeRecreated takes a negative result as a failure and 0
// as no row deleted, in which case it leaves the ledger entries alone.
int CashReportService::Cash_InOut_deletData(QString stamp)
{
    return SQLHelper::permanentDeleteCashEntry(editCashId, stamp);
}

// Goes by the record path and not by the row id, because that path is what the ledger entries
// carry as their link.
int CashReportService::Cash_InOut_dltTrans(QString stamp)
{
    return SQLHelper::permanentDeleteTrx(editRecordPath, stamp);
}

// The ending for an entry without party: it shows the mark, sends the cash register data and
// starts the timed reloads, which later clear the mark.
QCoro::Task<> CashReportService::Cash_InOut_showCorrectMark()
{
    showSavedMark = true;
    FirebaseData::sendCashRegisterToFirebase(); // not awaited
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), ParentClass::current_date_time());
    reloadAfterSave(*this);
    notifyListeners();
    co_return;
}

// The ending for an entry with a party, whose ledger has changed along with the cash register; a
// migrated account goes through businessAPI instead of the separate sends.
QCoro::Task<> CashReportService::Cash_InOut_showCorrectMarktwo()
{
    showSavedMark = true;
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), ParentClass::current_date_time());
    notifyListeners();
    if (Session::isMigrated) {
        FirebaseData::businessAPI(true); // not awaited
    } else {
        // Each of them uploads only for a migrated account.
        FirebaseData::sendSingleClientToFirebase(); // not awaited
        FirebaseData::sendCashRegisterToFirebase(); // not awaited
        FirebaseData::sendTransactionToFirebase(); // not awaited
    }
    reloadAfterSave(*this);
    co_return;
}
