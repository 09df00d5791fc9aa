// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// One cash entry's details, its hand-over to the editor and its delete.
#include "cashreportservice.h"
#include "cashlog.h"

#include <appcheck.h>
#include <appsharedpref.h>
#include <colorclass.h>
#include <datepattern.h>
#include <firebasedata.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <QMetaMethod>

namespace {

const QString kAccess = QStringLiteral("access");
const QString kNotDeleted = QStringLiteral("Entry not deleted!");

// Stored links go through here before use, so the rest of the code can test for "no link" with
// isEmpty() alone.
QString linkOf(const QVariant &stored)
{
    return TextForm::nullToEmpty(TextForm::ofSqlOrEmpty(stored));
}

// The entry's stock lines: those saved against the entry itself, else those of
// the entry it was made from (a ledger entry keeps its lines on its own path).
QList<ItemModel> linesOf(const QString &recordPath, const QString &link)
{
    // An entry without a link gets no lines, even when it has a record path of its own.
    if (link.isEmpty())
        return {};
    QList<ItemModel> lines = recordPath.isEmpty() ? QList<ItemModel>()
                                                  : SQLHelper::getSelectedItems(recordPath);
    // The link is a fallback only: as soon as the entry's own path yields one line, the link's
    // lines are not read, and the two lists are never joined.
    if (lines.isEmpty())
        lines = SQLHelper::getSelectedItems(link);
    return lines;
}

// What a committed delete changed, for the uploads after it.
struct DeleteOutcome
{
    // Both fields start as "nothing changed", so a delete that touches neither the ledger nor a
    // bill starts only the cash upload.
    int ledgerRows = 0;
    bool bill = false;
};

} // namespace

// Opens one entry in the details pane. The id is stored before listeners are told, because
// cashDetails_getData takes no argument and reads detailCashId.
QCoro::Task<> CashReportService::cashDetails_get(QString id, QPointer<QObject> context)
{
    const QPointer<CashReportService> self(this);
    this->context = context;
    detailCashId = id;
    const quint64 generation = detailLoadGeneration;
    cashDetails_setLoadingTrue();
    // A listener may have asked for another entry meanwhile.
    if (detailLoadGeneration != generation)
        co_return;
    if (Session::businessId.isEmpty())
        co_return;
    // Today's date stands in until cashDetails_getData replaces it with the entry's own date; it
    // stays when the entry is not found.
    detailDateLabel = DatePattern::format(TextForm::kDayHeading, AppClock::now());
    co_await cashDetails_getData();
    // The load above advances the counter exactly once. Starting from 4 it is 5 here; 6 means that
    // another load began during the wait, and that one notifies for itself. self is tested first
    // because the service may have been destroyed while this was suspended.
    if (!self || detailLoadGeneration != generation + 1)
        co_return;
    // Needed for an entry that was not found: cashDetails_getData then returns after its reset
    // without notifying.
    notifyListeners();
}

// Sets no flag; it only notifies. Listeners run inside this call and can start another load, which
// is why cashDetails_get compares the counter straight after it.
void CashReportService::cashDetails_setLoadingTrue()
{
    notifyListeners();
}

// Reads the shown entry into the detail fields. Everything the pane shows is
// reset first, so a missing entry shows nothing of the one before it.
QCoro::Task<> CashReportService::cashDetails_getData()
{
    const QPointer<CashReportService> self(this);
    // Each load takes a new number, which makes every older one stale. Staleness can only arise
    // while the coroutine is suspended, so superseded() is asked after each co_await, before any
    // further field is written. A new co_await here needs the same test.
    const quint64 generation = ++detailLoadGeneration;
    const auto superseded = [&] { return !self || detailLoadGeneration != generation; };

    detailCashIn = 0.0;
    detailCashOut = 0.0;
    detailPartyId.clear();
    detailPartyKind.clear();
    detailPartyName.clear();
    detailAccountNumber.clear();
    detailBankIcon.clear();
    detailBillNumber.clear();
    detailDetails.clear();
    detailShowDetails = false;
    detailHasParty = false;
    detailIsBank = false;
    detailPartyDeleted = false;
    detailDirection.clear();
    detailAmountColour = ColorClass::color(ColorClass::settled);
    detailAmountText = Session::currencyPrefix + u'0';
    detailItemCount = 0;
    detailPhotos.clear();
    detailShowPhotos = false;
    detailPhotoFile1.clear();
    detailPhotoFile2.clear();
    detailPhotoFile3.clear();
    detailPhotoLoading1 = detailPhotoLoading2 = detailPhotoLoading3 = false;
    detailServerPhoto1 = detailServerPhoto2 = detailServerPhoto3 = false;
    ParentClass::selectedItems.clear();

    const QList<QVariantMap> rows = SQLHelper::getSingleCashEntries(detailCashId);
    if (rows.isEmpty()) {
        qCDebug(lcCash) << "cash entry" << detailCashId << "not found";
        co_return;
    }
    const QVariantMap &row = rows.first();
    detailCashIn = row.value(QStringLiteral("cashIN")).toDouble();
    detailCashOut = row.value(QStringLiteral("cashOUT")).toDouble();
    detailEntryDate = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("entryDate")));
    const QVariant imageCount = row.value(QStringLiteral("ImageCount"));
    // -1 keeps "no count stored" apart from a stored count of 0.
    detailPhotoCount = imageCount.isNull() ? -1 : imageCount.toInt();
    detailServerId = row.value(QStringLiteral("serverId"));
    detailRecordPath = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("fb_id")));
    detailLink = linkOf(row.value(QStringLiteral("local_path")));
    detailRowId = TextForm::ofSql(row.value(QStringLiteral("id")));
    detailPartyId = TextForm::ofSql(row.value(QStringLiteral("coustmer_id")));

    if (TextForm::isSet(detailPartyId)) {
        const QList<QVariantMap> parties = SQLHelper::getClientData(detailPartyId);
        if (!parties.isEmpty()) {
            const QVariantMap &party = parties.first();
            const QString partyName = TextForm::ofSqlOrEmpty(party.value(QStringLiteral("name")));
            const QString type = TextForm::ofSqlOrEmpty(party.value(QStringLiteral("type")));
            detailPartyDeleted = party.value(QStringLiteral("isDeleted")).toInt() > 0;
            // Types 0 and 1 are customer and supplier, 2 is a bank. Any other type leaves
            // detailHasParty false, although detailPartyId stays set and still sends edit and
            // delete through the party confirmations.
            if (type == QLatin1String("0") || type == QLatin1String("1")) {
                detailPartyKind = type == QLatin1String("0") ? S::of().customer() : S::of().supplier();
                detailPartyName = partyName;
                detailHasParty = true;
            } else if (type == QLatin1String("2")) {
                // The bank's fields are filled only after this wait and the test below it;
                // otherwise a slow icon lookup could write its bank over the entry opened since.
                const QString logo = co_await ParentClass::getBankIcon(partyName);
                if (superseded())
                    co_return;
                detailPartyKind = S::of().bank();
                detailPartyName = partyName;
                detailAccountNumber = TextForm::ofSqlOrEmpty(party.value(QStringLiteral("phone")));
                detailBankIcon = logo;
                detailHasParty = true;
                detailIsBank = true;
            }
        }
    }

    ParentClass::selectedItems = linesOf(detailRecordPath, detailLink);
    detailItemCount = int(ParentClass::selectedItems.size());

    // Cash in decides the direction. With cashIN 250 the pane shows "In", green and 250; with
    // cashIN 0 and cashOUT 80 it shows "OUT", red and 80. An entry with both at 0 counts as "OUT",
    // and one with both above 0 shows only its cash in.
    const bool in = detailCashIn > 0;
    detailDirection = in ? QStringLiteral("In") : QStringLiteral("OUT");
    detailAmountColour = ColorClass::color(in ? ColorClass::green : ColorClass::amountRed);
    // The colour as a word, besides the QColor above: cashDetails_openShet hands it to the editor.
    detailColour = in ? QStringLiteral("green") : QStringLiteral("red");
    detailAmountText = Session::currencyPrefix
                       + TextForm::decimalPattern(in ? detailCashIn : detailCashOut);
    detailDateLabel = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate,
                                                        detailEntryDate);

    // The details column holds the note and the bill number in one text; they are split here so
    // that each has its own field.
    const LedgerRows::Notes notes
        = LedgerRows::splitNotes(TextForm::ofSqlOrEmpty(row.value(QStringLiteral("details"))));
    detailDetails = notes.details;
    detailShowDetails = !notes.details.isEmpty();
    detailBillNumber = notes.bill;
    // A null isSynced converts to 0 and so reads as not backed up.
    detailBackupText = row.value(QStringLiteral("isSynced")).toInt() > 0
                           ? S::of().entry_is_backed_up()
                           : S::of().entry_is_not_backed_up();

    detailPhotos = SQLHelper::getImages(detailRecordPath, detailLink);
    co_await cashDetails_showSavedImages();
    // Showing the photos may suspend, so a stale load must stop here rather than notify for an
    // entry no longer shown.
    if (superseded())
        co_return;
    notifyListeners();
}

void CashReportService::CancleshowCash_details()
{
    showDetails = false;
    showEditor = false;
    clearList();
}

// The order of the tests matters: the write right comes first, then an entry with a party leaves
// for its confirmation, so the link words below are compared only for entries without one.
void CashReportService::cashDetails_EditTran(QPointer<QObject> context)
{
    if (!ParentClass::canWrite(AppSharedPref::getInfo(kAccess))) {
        ParentClass::showToast();
        return;
    }
    // Must be stored before either way out: cashDetails_openShet takes no context and passes this
    // member to setData, also when it is reached later through confirmDetail.
    this->context = context;
    if (TextForm::isSet(detailPartyId)) {
        cashDetails_CashEditAndDeleteBottom(context);
        return;
    }
    // Entries the bill book, the bank book or a top-up made are edited there.
    for (const char *word : {"Invoice", "BankTrx", "EasyLoad"}) {
        if (detailLink.contains(QLatin1String(word))) {
            UiBridge::showToast(QStringLiteral("Not editable!"));
            return;
        }
    }
    cashDetails_openShet();
}

void CashReportService::cashDetails_CashEditAndDeleteBottom(QPointer<QObject> context)
{
    askDetailConfirmation(DetailConfirmation::EditWithParty, context);
}

void CashReportService::askDetailConfirmation(DetailConfirmation kind, QPointer<QObject> context)
{
    // Without a connected receiver nobody could answer the question and the request would vanish,
    // so it stops here. The answer comes back through confirmDetail with the kind that was asked.
    APP_CHECK(isSignalConnected(
                  QMetaMethod::fromSignal(&CashReportService::detailConfirmationRequested)),
              return);
    emit detailConfirmationRequested(kind, context);
}

void CashReportService::confirmDetail(DetailConfirmation kind, QPointer<QObject> context)
{
    // Delete and DeleteWithParty share one path, because what else gets deleted depends on the
    // entry's link and not on the kind. A new kind added to the enum would also land in the delete
    // branch unless it is handled here.
    if (kind == DetailConfirmation::EditWithParty)
        cashDetails_openShet();
    else
        cashDetails_deletData(context); // not awaited
}

void CashReportService::cashDetails_openShet()
{
    showEditor = true;
    showDetails = false;
    editorColour = detailColour;
    setData(detailCashId, Session::businessId, detailColour, QStringLiteral("edit"),
            detailEntryDate, context); // not awaited
    notifyListeners();
}

void CashReportService::cashDetails_nextGoLedger()
{
    // A live party's row stays where it is.
    if (detailPartyDeleted)
        UiBridge::showToast(QStringLiteral("Ledger not found."));
}

void CashReportService::cashDetails_DeleteTran(QPointer<QObject> context)
{
    // cashDetails_deletData checks this right again, since confirmDetail calls it without passing
    // through here.
    if (!ParentClass::canDelete(AppSharedPref::getInfo(kAccess))) {
        ParentClass::showToast();
        return;
    }
    this->context = context;
    if (TextForm::isSet(detailPartyId))
        cashDetails_CashDeleteBottom(context);
    else
        cashDetails_deleteDialog(context);
}

void CashReportService::cashDetails_deleteDialog(QPointer<QObject> context)
{
    askDetailConfirmation(DetailConfirmation::Delete, context);
}

void CashReportService::cashDetails_CashDeleteBottom(QPointer<QObject> context)
{
    askDetailConfirmation(DetailConfirmation::DeleteWithParty, context);
}

// Returns the number of ledger rows changed, 0 when the entry has no record path, or -1 on
// failure. Callers must treat only negative values as failure; 0 is a valid outcome.
int CashReportService::cashDetails_dltTrans()
{
    if (detailRecordPath.isEmpty())
        return 0;
    TransactionGuard guard;
    if (!guard.isActive())
        return -1;
    const int changed = SQLHelper::permanentDeleteTrxWithBalances(
        detailRecordPath, detailPartyId, ParentClass::current_date_time());
    // A failed write returns before commit() is tried.
    if (changed < 0 || !guard.commit())
        return -1;
    return changed;
}

namespace {

// Marks the cash entry and whatever hangs on it, then recounts the touched
// items and parties, all inside the caller's transaction. False on the first
// write that fails.
bool markDeleted(CashReportService &s, const QString &now, DeleteOutcome &out)
{
    // A delete that touches no row counts as failure, so an entry that is already gone stops the
    // whole operation before its lines, ledger rows or bill are touched.
    if (s.detailCashId.isEmpty() || SQLHelper::deleteCashEntry(s.detailCashId, now) < 1)
        return false;

    // Lines are read again: the shared picked list may have been changed since the load.
    if (!SQLHelper::permanentDeleteItemLines(linesOf(s.detailRecordPath, s.detailLink), now))
        return false;

    const QString &link = s.detailLink;
    // The link tells where the entry came from. One that contains neither word has nothing more to
    // mark and still succeeds.
    if (link.contains(QLatin1String("Transactions"))) {
        out.ledgerRows = s.cashDetails_dltTrans();
        if (out.ledgerRows < 0)
            return false;
    } else if (link.contains(QLatin1String("Invoices"))) {
        const int bills = SQLHelper::deleteBillFromTrans(link, now);
        if (bills < 0)
            return false;
        // No matching bill is not an error; it only keeps the invoice upload from starting.
        out.bill = bills > 0;
    }
    return true;
}

} // namespace

QCoro::Task<> CashReportService::cashDetails_deletData(QPointer<QObject> context)
{
    if (!ParentClass::canDelete(AppSharedPref::getInfo(kAccess))) {
        ParentClass::showToast();
        co_return;
    }
    // One timestamp serves the entry, its lines, the bill and the saved device activity date;
    // cashDetails_dltTrans takes its own for the ledger rows.
    const QString now = ParentClass::current_date_time();
    DeleteOutcome outcome;
    bool done = false;
    {
        TransactionGuard guard;
        // The chain stops at the first failure, so commit() is reached only when everything was
        // marked. The enclosing block ends the guard's life before the toasts, reloads and uploads
        // below.
        done = guard.isActive() && markDeleted(*this, now, outcome) && guard.commit();
    }
    if (!done) {
        qCWarning(lcCash) << "cash entry" << detailCashId << "not deleted";
        UiBridge::showToast(kNotDeleted);
        co_return;
    }
    qCDebug(lcCash) << "cash entry" << detailCashId << "deleted with" << outcome.ledgerRows
                    << "ledger entries";

    // Done before listeners are told, while the detail fields still name the deleted entry; a
    // listener could load another one into them.
    dropDayEntry(detailCashId, detailEntryDate);
    showDetails = false;
    showEditor = false;
    ParentClass::selectedItems.clear();
    notifyListeners();

    loadData(context); // not awaited
    // The open day's totals and running balances without the entry.
    if (showDayPane && !day.isEmpty() && !dayBusinessId.isEmpty())
        preDate_get(context, dayBusinessId, day); // not awaited
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), now);
    // Uploads start only after the commit, so they never send a delete that failed locally. Cash
    // always goes; with 2 ledger rows changed the ledger entries and clients follow, with 0 they
    // do not.
    FirebaseData::sendCashRegisterToFirebase(); // not awaited
    if (outcome.ledgerRows > 0) {
        FirebaseData::sendTransactionToFirebase(); // not awaited
        FirebaseData::sendSingleClientToFirebase(); // not awaited
    }
    if (outcome.bill && Session::isMigrated)
        FirebaseData::invoiceAPI(true); // not awaited
    // Confirms the local delete only; the uploads were started without waiting and may still be
    // running.
    UiBridge::showToast(QStringLiteral("Entry deleted!"));
}
