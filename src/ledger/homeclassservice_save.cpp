// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include <appclock.h>
#include <apptimer.h>
#include <appsharedpref.h>
#include <apputil.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <stockrows.h>
#include <textform.h>
#include <savetransaction.h>
#include <uibridge.h>
#include <validation.h>

#include <QDebug>
#include <QFile>
#include <QLoggingCategory>

// Stores an entry from the ledger form, new or edited, with the rows tied to it: a counter party's
// mirror entry or a cash row, stock lines and photos. btnSaveClick describes the save as steps for
// EntrySave::run; its write step calls writeNewEntry or writeEditedEntry, which share SaveValues
// and collect the parties whose balances change. A finished write goes on to completeTrx for the
// balances, then to showCorrectMark, which schedules the notice and the reloads and resets the
// form after a new entry. saveState carries the touched parties and copied files between these
// stages, so it must be filled before completeTrx runs.
Q_LOGGING_CATEGORY(lcEntrySave, "tolvarane.ledger.save", QtInfoMsg)

namespace {

// Stands between a party's record path and an offline id: "P" and "X" give the entry path
// "P/Transactions/X".
const QString kTransactions = QStringLiteral("/Transactions/");

// A photo that already has an id is skipped by saveImagesPath, so saving an edit does not copy and
// insert it a second time.
bool isPickedPhoto(const ImageModel &photo)
{
    return photo.id.isNull() || photo.id.toString().isEmpty();
}

// What one save computes once.
struct SaveValues
{
    // One of gave and got holds the amount and the other "0"; mirror and payment entries are
    // written with the two swapped.
    QString gave;
    QString got;
    QString notes;
    QString date;
    QString stamp;
    QString source;
    // The two sides of a possible cash row, derived from gave and got in the prepare step.
    double cashIn = 0;
    double cashOut = 0;
    QList<ItemModel> lines;
    // Counts the lines that are not removed, while the list itself keeps the removed ones, because
    // an edit still has to delete their stored rows.
    int lineCount = 0;
};

// The item's cached quantity after a change of its moves; a failure is only
// logged, the next line follows.
bool insertStockLine(const ItemModel &line, const StockRows::LineTexts &v, const SaveValues &s,
                     const QString &fbId, const QString &link)
{
    const qint64 id = SQLHelper::insertStock(line.id, v.stockIn, v.stockOut, v.rate, v.amount,
                                             v.subamount, s.notes, s.date, fbId, s.stamp, link,
                                             s.source, ParentClass::newOfflineId());
    if (id < 0)
        return false;
    // Comes after the insert so that the new move is counted. The result is not looked at: a
    // failed insert is what makes the function return false.
    SQLHelper::recountItem(line.id, s.stamp);
    return true;
}

// Both writers stop with Failed at the first required row that is not stored; the write step logs
// it and turns it into SaveOutcome::failed().
enum class Written { Done, Silent, Failed };

// The new road: the entry and the rows the form links to it, in the open
// transaction. `entryId` gets the new row's id.
Written writeNewEntry(HomeClassService &h, const EntrySaveInput &in, const SaveValues &s,
                      qint64 &entryId, QStringList &touched)
{
    // A party whose record path does not read takes no entry, and says so.
    const QString u = SQLHelper::getClientFbId(h.selectedPartyId);
    // The text "null" counts as no path too, otherwise the records below would get paths such as
    // "null/Transactions/X".
    if (u.isEmpty() || u == QLatin1String("null"))
        return Written::Failed;
    // The offline id is made before any row is inserted, because the linked rows need the entry's
    // path t as their way back to it. The stock path below ends in the same id.
    const QString ao = ParentClass::newOfflineId();
    const QString t = u + kTransactions + ao;
    const QString b = SQLHelper::getBusinessFbId(Session::businessId);

    QString counterId = in.counterPartyId;
    QString counterFbId = in.counterPartyFbId;
    // A new counter party is stored first: its mirror entry needs both the row id and the record
    // path that are made here.
    if (in.counterPartyIsNew) {
        const QString partyOfflineId = ParentClass::newOfflineId();
        counterFbId = b + QStringLiteral("/Clients/") + partyOfflineId;
        const qint64 partyId = SQLHelper::insertClient(Session::businessId, 0,
                                                       in.counterPartyName.trimmed(), counterFbId,
                                                       s.stamp, in.counterPartyPhone, partyOfflineId);
        if (partyId < 0)
            return Written::Failed;
        counterId = QString::number(partyId);
    }

    // One link is chosen, in this order: the counter party's mirror entry, the cash row, the entry
    // itself when it has stock lines, or nothing. With a counter party at "Q" and the offline id
    // "Y" the link is "Q/Transactions/Y", even if cash is ticked as well.
    QString link;
    QString counterPath; // f
    QString cashPath;    // c
    QString counterOfflineId;
    QString cashOfflineId;
    if (!counterFbId.isEmpty()) {
        counterOfflineId = ParentClass::newOfflineId();
        counterPath = counterFbId + kTransactions + counterOfflineId;
        link = counterPath;
    } else if (in.cashLinked) {
        cashOfflineId = ParentClass::newOfflineId();
        cashPath = b + QStringLiteral("/CashRegister/") + cashOfflineId;
        link = cashPath;
    } else if (s.lineCount > 0) {
        link = t;
    }

    // The entry already carries the link to a row that is inserted further down; both paths were
    // fixed above, so the order of the inserts does not matter to them.
    entryId = SQLHelper::insertTransaction(h.selectedPartyId, s.gave, s.got, s.notes, s.date, t,
                                           link, s.stamp, ao);
    if (entryId < 0)
        return Written::Failed;

    if (!cashPath.isEmpty()) {
        // The cash side of a new entry may fail alone: the entry stays.
        const qint64 cashId = SQLHelper::insertCashEntry(Session::businessId, s.date, s.cashIn,
                                                         s.cashOut, s.notes, cashPath, s.stamp, t,
                                                         cashOfflineId);
        if (cashId < 0) {
            qCWarning(lcEntrySave) << "cash row of entry" << entryId << "not stored";
        } else if (s.lineCount > 0) {
            // With stock lines the cash settles the goods, so the same party gets a second entry
            // with the sides swapped. Goods given for 500 are stored as gave 500, and the payment
            // as got 500, linked to the cash row.
            const QString g = ParentClass::newOfflineId();
            if (SQLHelper::insertTransaction(h.selectedPartyId, s.got, s.gave, s.notes, s.date,
                                             u + kTransactions + g, cashPath, s.stamp, g)
                < 0)
                qCWarning(lcEntrySave) << "payment entry of entry" << entryId << "not stored";
        }
    }

    // The mirror entry swaps gave and got, since what one party was given the other gave, and
    // links back to t. Unlike the cash row, a failure here fails the whole save.
    if (!counterPath.isEmpty()) {
        if (SQLHelper::insertTransaction(counterId, s.got, s.gave, s.notes, s.date, counterPath, t,
                                         s.stamp, counterOfflineId)
            < 0)
            return Written::Failed;
        // completeTrx recaches the balance of each party in this list; without the line the
        // counter party would keep its old one.
        touched.append(counterId);
        // The payment entry again, as on the cash road, but linked to the mirror entry and
        // required for the save to succeed.
        if (s.lineCount > 0) {
            const QString g = ParentClass::newOfflineId();
            if (SQLHelper::insertTransaction(h.selectedPartyId, s.got, s.gave, s.notes, s.date,
                                             u + kTransactions + g, counterPath, s.stamp, g)
                < 0)
                return Written::Failed;
        }
    }

    const bool gotSide = h.entrySide == QLatin1String("green");
    // The lines of one entry share this path, which ends in the entry's own offline id.
    const QString stockPath = b + QStringLiteral("/Stock/") + ao;
    for (const ItemModel &line : s.lines) {
        if (line.isRemoved)
            continue;
        if (!insertStockLine(line, StockRows::lineTexts(line, gotSide), s, stockPath, link))
            return Written::Failed;
    }

    // Comes last because the photo rows need the entry's id and path. A photo that is not stored
    // shows a toast but leaves the result at Done.
    h.saveImagesPath(entryId, t, s.stamp);
    return Written::Done;
}

// The edit road: the entry rewritten and its linked row made, changed or
// removed as the counter-party choice now says, in the open transaction.
Written writeEditedEntry(HomeClassService &h, EntrySaveInput &in, const SaveValues &s,
                         QStringList &touched)
{
    const QString fbId = in.editEntryFbId;
    // The last part of the entry's path: "P/Transactions/X" gives "X", from which the paths of
    // newly added stock lines are built.
    const QString o = fbId.section(u'/', -1);
    const QString oldLink = in.editEntryLink;
    const QString ownLink = s.lineCount > 0 ? fbId : QString();
    QString businessPath;
    // Reads the business path at its first use, so an edit that adds neither a cash row nor a new
    // party does not query it.
    const auto b = [&businessPath]() -> const QString & {
        if (businessPath.isEmpty())
            businessPath = SQLHelper::getBusinessFbId(Session::businessId);
        return businessPath;
    };

    // True when the entry was loaded with a party link and the form still names that party: loaded
    // "7" and chosen "7" update the mirror entry in place, while loaded "7" and chosen "9" replace
    // it.
    const bool sameCounter = in.loadedPartyLink && !in.counterPartyIsNew && !in.cashLinked
                             && !in.counterPartyId.isEmpty()
                             && in.counterPartyId == in.previousCounterPartyId;
    const bool otherParty = !sameCounter && !in.counterPartyIsNew && !in.cashLinked
                            && !in.counterPartyFbId.isEmpty();

    // The old mirror entry goes before a new link is made, also when the form now names no counter
    // party at all. Its party is touched so that its balance is recached without that entry.
    if (in.loadedPartyLink && !sameCounter) {
        if (SQLHelper::permanentDeleteTransactionStatusFromCah(oldLink, s.stamp) < 0)
            return Written::Failed;
        touched.append(in.previousCounterPartyId);
    }

    // The default when no branch below applies: the entry links to itself if it has stock lines,
    // otherwise to nothing.
    QString newLink = ownLink;
    QString cashPath;
    QString cashOfflineId;
    QString counterPath;
    QString counterOfflineId;
    QString counterId = in.counterPartyId;
    // The branches exclude each other, so at most one linked row is made. Cash is tested before a
    // new party here.
    if (sameCounter) {
        // The mirror entry stays the same row, so both entries go on pointing at each other.
        newLink = oldLink;
        touched.append(counterId);
    } else if (in.cashLinked) {
        cashOfflineId = ParentClass::newOfflineId();
        cashPath = b() + QStringLiteral("/CashRegister/") + cashOfflineId;
        newLink = cashPath;
    } else if (in.counterPartyIsNew) {
        const QString partyOfflineId = ParentClass::newOfflineId();
        const QString partyPath = b() + QStringLiteral("/Clients/") + partyOfflineId;
        const qint64 partyId = SQLHelper::insertClient(Session::businessId, 0,
                                                       in.counterPartyName.trimmed(), partyPath,
                                                       s.stamp, in.counterPartyPhone, partyOfflineId);
        if (partyId < 0)
            return Written::Failed;
        counterId = QString::number(partyId);
        counterOfflineId = ParentClass::newOfflineId();
        counterPath = partyPath + kTransactions + counterOfflineId;
        newLink = counterPath;
    } else if (otherParty) {
        counterOfflineId = ParentClass::newOfflineId();
        counterPath = in.counterPartyFbId + kTransactions + counterOfflineId;
        newLink = counterPath;
    }

    // Zero changed rows counts as a failure here, because an edit that finds no entry has saved
    // nothing. The linked rows below fail on a negative result alone.
    if (SQLHelper::updateTrx(h.editEntryId, s.gave, s.got, s.notes, s.date, s.stamp, newLink) < 1)
        return Written::Failed;

    if (sameCounter) {
        // The mirror entry is found by its path, which is the old link, and gets the amounts with
        // the sides swapped.
        if (SQLHelper::updateTrxCash(oldLink, s.got, s.gave, s.notes, s.date, s.stamp) < 0)
            return Written::Failed;
    } else if (!cashPath.isEmpty()) {
        // An edit that cannot store its cash row fails as a whole, where a new entry would be kept
        // without it.
        if (SQLHelper::insertCashEntry(Session::businessId, s.date, s.cashIn, s.cashOut, s.notes,
                                       cashPath, s.stamp, fbId, cashOfflineId)
            < 0)
            return Written::Failed;
    } else if (!counterPath.isEmpty()) {
        if (SQLHelper::insertTransaction(counterId, s.got, s.gave, s.notes, s.date, counterPath,
                                         fbId, s.stamp, counterOfflineId)
            < 0)
            return Written::Failed;
        touched.append(counterId);
        // Written into the attempt's copy of the input; the done step carries it to the form, so a
        // failed attempt leaves the form's link as it was.
        in.editEntryLink = counterPath;
    }

    const bool gotSide = h.entrySide == QLatin1String("green");
    // A line with a stock id already has a row, which is deleted or updated; one without an id is
    // inserted. A line both added and removed since the form was opened falls through and writes
    // nothing.
    for (const ItemModel &line : s.lines) {
        const StockRows::LineTexts v = StockRows::lineTexts(line, gotSide);
        if (!line.stockId.isEmpty() && line.isRemoved) {
            const int changed = SQLHelper::deleteStockStatus(line.stockId, s.stamp);
            if (changed < 0)
                return Written::Failed;
            // Zero changed rows is no error, but the quantity is then unchanged and needs no
            // recount.
            if (changed > 0)
                SQLHelper::recountItem(line.id, s.stamp);
        } else if (!line.stockId.isEmpty()) {
            const int changed = SQLHelper::updateStockFromLedger(line.stockId, v.stockIn, v.stockOut,
                                                                 v.rate, v.amount, v.subamount,
                                                                 s.notes, s.date, s.stamp);
            if (changed < 0)
                return Written::Failed;
            if (changed > 0)
                SQLHelper::recountItem(line.id, s.stamp);
        } else if (!line.isRemoved) {
            // For an item at "I" and an entry ending in "X" the new row's path is "I/Stock/X",
            // linked to the edited entry.
            if (!insertStockLine(line, v, s, line.fbId + QStringLiteral("/Stock/") + o, fbId))
                return Written::Failed;
        }
    }

    // Photo paths are built on the entry's path, so an entry without one stores no photos.
    if (!fbId.isEmpty())
        h.saveImagesPath(h.editEntryId.toLongLong(), fbId, s.stamp);
    return Written::Done;
}

} // namespace

// Runs one save of the form. The steps capture the locals below by reference; the co_await at the
// end keeps this coroutine's frame, and so the locals, alive until EntrySave::run is through.
QCoro::Task<> HomeClassService::btnSaveClick(QPointer<QObject> context)
{
    QString amount;
    const bool editing = entryMode == QLatin1String("edit");
    SaveValues s;
    EntrySaveInput in;
    QStringList touched;
    qint64 newEntryId = -1;

    SaveSteps steps;
    steps.busy = &saveState.saveBusy;
    // Also sets amount, which prepare splits into gave and got, so it has to run first. An empty
    // list means nothing was refused.
    steps.check = [&] {
        amount = TextForm::cleanAmount(saveInput.resultText);
        const QString refusal = amountRefusal(amount);
        return refusal.isEmpty() ? QStringList() : QStringList{refusal};
    };
    steps.prepare = [&]() -> QCoro::Task<SaveOutcome> {
        this->context = context;
        // The side picks the column: "250" on the red side gives gave "250" and got "0", on the
        // green side the reverse.
        s.gave = entrySide == QLatin1String("red") ? amount : QStringLiteral("0");
        s.got = entrySide == QLatin1String("green") ? amount : QStringLiteral("0");
        s.source = formOrigin == QLatin1String("1") ? QStringLiteral("Supplier")
                                                     : QStringLiteral("Customer");
        if (s.gave.isEmpty() || s.got.isEmpty() || Session::phone.isEmpty())
            co_return SaveOutcome::silent();
        // One stamp is taken for the whole save, so the entry and its linked rows carry the same
        // time.
        s.stamp = ParentClass::current_date_time();
        saveState.saveStamp = s.stamp;
        // A copy, so later changes to the shared selection do not reach a save under way.
        s.lines = ParentClass::selectedItems;
        for (const ItemModel &line : s.lines)
            if (!line.isRemoved)
                ++s.lineCount;
        const double gave = s.gave.toDouble();
        const double got = s.got.toDouble();
        // With stock lines the money moves against the goods. Gave 300 with lines means goods went
        // out and 300 came in, so cashIn is 300; gave 300 without lines is money handed over, so
        // cashOut is 300.
        s.cashIn = s.lineCount > 0 ? gave : got;
        s.cashOut = s.lineCount > 0 ? got : gave;
        co_return SaveOutcome::done();
    };
    steps.write = [&] {
        // Each attempt starts from the form as typed.
        in = saveInput;
        // Taken before the first row is written; showCorrectMark passes it on with a later mark so
        // that other writes in between can be noticed.
        m_markBeforeSave = SQLHelper::writeMark();
        s.notes = LedgerRows::joinNotes(in.notes.trimmed(), in.billNo.trimmed());
        if (in.entryDateTime.isEmpty())
            in.entryDateTime = in.entryDate.trimmed() + u' ' + in.entryTime.trimmed();
        s.date = in.entryDateTime;
        saveState.noticeDetails = s.notes;
        saveState.noticeDate = s.date;
        // Parties, id and file list start over with the attempt, so nothing collected by a failed
        // one reaches the done step.
        touched = QStringList{selectedPartyId};
        newEntryId = -1;
        saveState.copiedFiles.clear();
        const Written written = editing ? writeEditedEntry(*this, in, s, touched)
                                        : writeNewEntry(*this, in, s, newEntryId, touched);
        switch (written) {
        case Written::Done: return SaveOutcome::done();
        case Written::Silent: return SaveOutcome::silent();
        case Written::Failed: break;
        }
        qCWarning(lcEntrySave) << (editing ? "entry not updated:" : "entry not saved for party")
                               << (editing ? editEntryId : selectedPartyId);
        return SaveOutcome::failed();
    };
    // Copied photo files lie outside the database transaction, so they are deleted by hand when a
    // save is undone.
    steps.undo = [this] {
        for (const QString &file : std::as_const(saveState.copiedFiles))
            QFile::remove(file);
        saveState.copiedFiles.clear();
    };
    steps.surface = [](const QString &text) { UiBridge::showSnackBar(text); };
    steps.failText = SaveTexts::of(editing);
    // The photos' rows are written with the entry, inside its transaction.
    steps.done = [&] {
        saveInput.editEntryLink = in.editEntryLink;
        form.editEntryLink = in.editEntryLink;
        // Each party is to be recached once: "4", "7", "7" and an empty id become "4" and "7". The
        // empty one can come from a form without a counter party.
        touched.removeAll(QString());
        touched.removeDuplicates();
        saveState.touchedParties = touched;
        const QString savedId = editing ? editEntryId : QString::number(newEntryId);
        completeTrx(amount, savedId, s.stamp); // runs to its end at once
    };
    steps.notify = [this] { notifyListeners(); };
    co_await EntrySave::run(this, steps);
}

void HomeClassService::saveImagesPath(qint64 entryId, const QString &entryRecordPath,
                                      const QString &stamp)
{
    // Copies each newly picked photo into the photo folder and inserts its row. Nothing is
    // returned: a photo that fails is reported by a toast and the loop goes on with the next.
    if (photos.imageList.isEmpty())
        return;
    const QString folder = AppUtil::createFolderInAppDocDir();
    qint64 named = AppClock::now().toMSecsSinceEpoch();
    for (qsizetype i = 0; i < photos.imageList.size(); ++i) {
        const ImageModel &photo = photos.imageList.at(i);
        if (!isPickedPhoto(photo))
            continue;
        // The offline id names the row and its record path; the file is named
        // by the time, which the upload reads back from the local path.
        const QString k = ParentClass::newOfflineId();
        const QString name = AppUtil::copyIntoPhotoFolder(photo.file, named);
        bool stored = !name.isEmpty();
        if (stored) {
            // Noted before the row is inserted, so that undo can remove the file even if the
            // insert fails.
            saveState.copiedFiles.append(folder + name + QStringLiteral(".jpg"));
            stored = SQLHelper::insertTransactionImages(entryId, name,
                                                        entryRecordPath + QStringLiteral("/Images/") + k,
                                                        stamp, k)
                     >= 0;
        }
        if (!stored) {
            qCWarning(lcEntrySave) << "photo" << i << "of entry" << entryId << "not stored";
            UiBridge::showToast(QStringLiteral("Image  + ") + QString::number(i)
                                + QStringLiteral(" +  not saved!"));
        }
    }
}

QCoro::Task<> HomeClassService::completeTrx(QString amountText, QString entryId, QString stamp)
{
    // Every party the save touched gets its balance cached again.
    double balance = 0;
    for (const QString &party : std::as_const(saveState.touchedParties)) {
        // A party whose sum cannot be read is skipped and the others are still recached. The
        // selected party's sum alone is kept, for the notice.
        const std::optional<double> sum = SQLHelper::recacheCustomerBalance(party, stamp);
        if (!sum)
            continue;
        if (party == selectedPartyId)
            balance = *sum;
    }
    if (Session::isMigrated)
        FirebaseData::businessAPI(true); // not awaited
    showCorrectMark(balance, amountText, entryId); // not awaited
    notifyListeners();
    co_return;
}

QCoro::Task<> HomeClassService::showCorrectMark(double balance, QString amountText, QString entryId)
{
    saveState.saveSuccessVisible = true;
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), ParentClass::current_date_time());

    // The values are captured by copy because this runs a second later, when the coroutine's
    // parameters are gone. The mark stays visible until then, and after an edit the form pane
    // closes here.
    AppTimer::singleShot(1000, this, [this, balance, amountText, entryId] {
        sendNoto(balance, amountText, entryId); // not awaited
        if (entryMode == QLatin1String("edit"))
            applyPane(PaneOp::CorrectMarkAfterEdit);
        saveState.saveSuccessVisible = false;
        notifyListeners();
    });
    AppTimer::singleShot(100, this, [this] { getData(selectedPartyId, context); });
    // Only the saved parties' rows change, unless something else was written
    // meanwhile. The form's reset below clears the save's state: the parties
    // and the marks are taken now.
    AppTimer::singleShot(100, this, [this, parties = saveState.touchedParties,
                                     before = m_markBeforeSave, after = SQLHelper::writeMark()] {
        reloadSavedParties(context, parties, before, after);
    });

    // A new entry resets the form at once, while an edit keeps its pane until the timer above
    // fires.
    if (entryMode != QLatin1String("edit")) {
        editEntryId.clear();
        formMode = QStringLiteral("new");
        applyPane(PaneOp::CorrectMarkAfterNew);
        // The form's reset: the next entry starts empty and Save works at once.
        setData(selectedPartyId, selectedPartyPhone, formSide, formOrigin, selectedPartyType,
                QStringLiteral("new"), QString(), context); // not awaited
    }
    notifyListeners();
    co_return;
}

QCoro::Task<> HomeClassService::sendNoto(double balance, QString amountText, QString entryId)
{
    // Only the notice; the form pane's closing after an edit is showCorrectMark's.
    if (entryMode == QLatin1String("edit"))
        co_return;
    // The service may be destroyed while the network check is awaited, so the pointer is tested
    // before any member is read again.
    QPointer<HomeClassService> self(this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self || !online || entryPartyPhone.isEmpty())
        co_return;
    const QString setting = SQLHelper::getNotifyState(selectedPartyId);
    // The party's setting must name "ledger" or "sms"; any other text, or none, means no notice.
    if (!setting.isEmpty()
        && (setting.contains(QLatin1String("ledger")) || setting.contains(QLatin1String("sms"))))
        sendNotification(entryId, setting, balance, amountText, entryPartyPhone); // not awaited
}

// Gathers the notice into one map and leaves it in saveState.lastNotice, replacing the previous
// one.
QCoro::Task<> HomeClassService::sendNotification(QString entryId, QString setting, double balance,
                                                 QString amountText, QString partyPhone)
{
    QString businessPhone = SQLHelper::getBusinessPhone(Session::businessId);
    // Without a phone stored for the business, the one kept in the preferences is used.
    if (businessPhone.isEmpty() || businessPhone == QLatin1String("null"))
        businessPhone = AppSharedPref::getInfo(QStringLiteral("phone"));
    QVariantMap notice;
    notice.insert(QStringLiteral("smsLedger"), setting);
    notice.insert(QStringLiteral("fbId"), SQLHelper::getClientFbId(selectedPartyId));
    notice.insert(QStringLiteral("tId"), entryId);
    notice.insert(QStringLiteral("from"), formOrigin);
    notice.insert(QStringLiteral("number"), Validation::formatPhone(partyPhone));
    notice.insert(QStringLiteral("cName"), AppSharedPref::getInfo(QStringLiteral("username")));
    notice.insert(QStringLiteral("cPhone"), Validation::formatPhone(businessPhone));
    // The sign tells the sides apart: "250" on the green side becomes "-250", on the red side it
    // stays "250".
    notice.insert(QStringLiteral("amount"), entrySide == QLatin1String("green")
                                                ? QStringLiteral("-") + amountText
                                                : amountText);
    notice.insert(QStringLiteral("balance"), balance);
    notice.insert(QStringLiteral("details"), saveState.noticeDetails.trimmed());
    notice.insert(QStringLiteral("currency"), Session::currencyPrefix);
    notice.insert(QStringLiteral("entryDate"), saveState.noticeDate);
    saveState.lastNotice = notice;
    // The record itself holds a phone and an amount: only its entry goes to the log.
    qCDebug(lcEntrySave) << "entry notice prepared for entry" << entryId;
    co_return;
}
