// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The stock entry save.
#include "stockinoutservice.h"
#include "stocklog.h"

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

#include <cmath>

namespace {

const QString kTransactions = QStringLiteral("/Transactions/");

// A number field's trimmed text as a number; nothing when it does not read.
std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// What one save stores, worked out before its first write.
struct SaveValues
{
    QString stockIn;
    QString stockOut;
    QString rate;
    QString amount;    // the stock-out side, also the ledger entry's
    QString subamount; // the stock-in side
    QString details;   // with the bill suffix
    QString date;
    QString stamp;
};

// How the guarded writes went.
struct Written
{
    bool ok = false;
    bool silent = false; // stopped without a message
    qint64 entryLocalId = -1;
    QString entryPath;
    QString newLink;     // set when a ledger entry was inserted
    QStringList parties; // whose balance cache is to be recomputed
};

// The party typed in the picker, in a savepoint of its own: a refused row
// leaves the entry to go on without it. Sets partyId and partyFbId.
bool insertTypedParty(StockInOutService &f, const QString &offlineId, const QString &stamp)
{
    const QString business = SQLHelper::getBusinessFbId(Session::businessId);
    if (!TextForm::isSet(business))
        return false;
    const QString path = business + QStringLiteral("/Clients/") + offlineId;
    TransactionGuard guard;
    const qint64 id = guard.isActive()
                          ? SQLHelper::insertClient(Session::businessId, 0, f.partyName.trimmed(), path,
                                                    stamp, f.partyPhone, offlineId)
                          : -1;
    if (id < 0 || !guard.commit()) {
        qCWarning(lcStock) << "typed party not stored; the entry goes without it";
        return false;
    }
    f.partyId = QString::number(id);
    f.partyFbId = path;
    return true;
}

bool insertLedgerEntry(const StockInOutService &f, const SaveValues &s, const QString &path,
                       const QString &stockPath, const QString &offlineId)
{
    return SQLHelper::insertTransaction(f.partyId, s.amount, s.subamount, s.details, s.date, path,
                                        stockPath, s.stamp, offlineId)
           >= 0;
}

Written writeNew(StockInOutService &f, const SaveValues &s)
{
    Written w;
    const QString itemPath = SQLHelper::getItemFbId(f.itemId).value_or(QString());
    const QString n = ParentClass::newOfflineId();
    if (!TextForm::isSet(itemPath) || n.isEmpty()) {
        w.silent = true;
        return w;
    }
    if (f.isNewParty)
        insertTypedParty(f, n, s.stamp);
    const QString stockPath = itemPath + QStringLiteral("/Stock/") + n;
    const QString link = TextForm::isSet(f.partyFbId) ? f.partyFbId + kTransactions + n : QString();
    const qint64 id = SQLHelper::insertStock(f.itemId, s.stockIn, s.stockOut, s.rate, s.amount,
                                             s.subamount, s.details, s.date, stockPath, s.stamp, link,
                                             QStringLiteral("Stock"), n);
    if (id < 0)
        return w;
    if (!link.isEmpty()) {
        if (!insertLedgerEntry(f, s, link, stockPath, n))
            return w;
        w.parties << f.partyId;
        w.newLink = link;
    }
    w.ok = true;
    w.entryLocalId = id;
    w.entryPath = stockPath;
    return w;
}

// An edit keeps, changes or adds a party; the form cannot take one off, so a
// party given up keeps the loaded one.
Written writeEdit(StockInOutService &f, const SaveValues &s)
{
    Written w;
    const QString before = f.loadedPartyId;
    const QString oldLink = f.entryLink;
    const QString ownId = f.entryFbId.section(u'/', -1);
    if (!TextForm::isSet(f.entryFbId) || ownId.isEmpty())
        return w;

    bool typed = false;
    QString offlineId = ownId;
    if (f.isNewParty) {
        offlineId = ParentClass::newOfflineId();
        typed = !offlineId.isEmpty() && insertTypedParty(f, offlineId, s.stamp);
        if (!typed) {
            // Without the new party the entry stays with the one it had.
            f.partyId = before;
        }
    }
    if (!TextForm::isSet(f.partyId))
        f.partyId = before;

    const bool keep = !typed && f.partyId == before;
    QString link;
    QString newEntry;
    if (keep) {
        link = TextForm::isSet(before) ? oldLink : QString();
    } else {
        // Another party needs its record path for its ledger entry.
        if (!TextForm::isSet(f.partyFbId))
            return w;
        if (TextForm::isSet(before)) {
            if (SQLHelper::permanentDeleteTransactionStatusFromCah(oldLink, s.stamp) < 0)
                return w;
            w.parties << before;
        }
        newEntry = f.partyFbId + kTransactions + offlineId;
        // Back to a party the entry had before: its dropped row still holds
        // that path, and a second row on it would bring the old one back.
        if (!SQLHelper::getClientDataFromLocalPath(newEntry).isEmpty()) {
            offlineId = ParentClass::newOfflineId();
            if (offlineId.isEmpty())
                return w;
            newEntry = f.partyFbId + kTransactions + offlineId;
        }
        link = newEntry;
    }

    const int changed = SQLHelper::updateStock(f.entryId, s.stockIn, s.stockOut, s.rate, s.amount,
                                               s.subamount, s.details, s.date, s.stamp, link);
    if (changed < 1)
        return w;
    if (!newEntry.isEmpty()) {
        if (!insertLedgerEntry(f, s, newEntry, f.entryFbId, offlineId))
            return w;
        w.newLink = newEntry;
        w.parties << f.partyId;
    } else if (TextForm::isSet(before) && !oldLink.isEmpty()) {
        if (SQLHelper::updateTrxCash(oldLink, s.amount, s.subamount, s.details, s.date, s.stamp) < 0)
            return w;
        w.parties << before;
    }
    w.ok = true;
    w.entryLocalId = f.entryId.toLongLong();
    w.entryPath = f.entryFbId;
    return w;
}

} // namespace

QCoro::Task<> StockInOutService::btnSaveClick(QPointer<QObject>)
{
    const bool editing = isEdit();
    QString rate;
    QString quantity;
    SaveValues s;
    const QString partyBefore = partyId;
    const QString partyPathBefore = partyFbId;
    Written w;

    SaveSteps steps;
    steps.busy = &isSaving;
    // The success sign's second belongs to the saved entry: no second save.
    steps.refuses = [this] { return showSuccess; };
    steps.check = [&]() -> QStringList {
        // The form may show the rate after the currency prefix, whose own point
        // ("Nu. ") is no part of the number.
        QString typedRate = rateController.trimmed();
        const QString prefix = Session::currencyPrefix.trimmed();
        if (!prefix.isEmpty() && typedRate.startsWith(prefix))
            typedRate = typedRate.mid(prefix.size());
        rate = TextForm::cleanAmount(typedRate.trimmed());
        quantity = qtyController.trimmed();
        if (rate.isEmpty() || quantity.isEmpty()) {
            QStringList messages;
            if (rate.isEmpty())
                messages << QStringLiteral("Rate must not be empty");
            if (quantity.isEmpty())
                messages << QStringLiteral("Qty must not be empty");
            return messages;
        }
        const std::optional<double> qty = readNumber(quantity);
        if (!qty)
            return {QStringLiteral("Enter a valid qty")};
        if (!(*qty > 0))
            return {QStringLiteral("Qty must be greater than 0")};
        // ".12.5" or "1.2.3" must never reach the rate column.
        if (!readNumber(rate))
            return {QStringLiteral("Enter a valid rate")};
        return {};
    };
    steps.prepare = [&]() -> QCoro::Task<SaveOutcome> {
        if (Session::phone.isEmpty())
            co_return SaveOutcome::silent();
        const std::optional<double> q = readNumber(quantity);
        const std::optional<double> r = readNumber(rate);
        if (!q || !r)
            co_return SaveOutcome::silent();
        const QString qtyText = TextForm::ofReal(*q);
        const QString total = TextForm::ofReal(readNumber(amountController).value_or(0.0));
        const bool in = isGreen();
        s.stockIn = in ? qtyText : QStringLiteral("0");
        s.stockOut = in ? QStringLiteral("0") : qtyText;
        s.rate = TextForm::ofReal(*r);
        s.amount = in ? QStringLiteral("0") : total;
        s.subamount = in ? total : QStringLiteral("0");
        s.details = LedgerRows::joinNotes(detailsController.trimmed(), billController.trimmed());
        if (entryDateText.isEmpty())
            entryDateText = dateText.trimmed() + u' ' + timeText.trimmed();
        s.date = entryDateText;
        s.stamp = ParentClass::current_date_time();
        co_return SaveOutcome::done();
    };
    steps.write = [&] {
        w = editing ? writeEdit(*this, s) : writeNew(*this, s);
        if (w.ok) {
            SQLHelper::recountItem(itemId, s.stamp);
            SQLHelper::recacheCustomerBalances(w.parties, s.stamp);
            return SaveOutcome::done();
        }
        if (w.silent)
            return SaveOutcome::silent();
        qCWarning(lcStock) << "stock entry not stored:" << (editing ? entryId : QString());
        return SaveOutcome::failed();
    };
    steps.undo = [&] {
        // A typed party of the rolled-back writes is gone again.
        partyId = partyBefore;
        partyFbId = partyPathBefore;
    };
    steps.surface = [](const QString &text) { UiBridge::showToast(text); };
    steps.failText = SaveTexts::of(editing);
    steps.photos = [&] {
        if (!imageList.isEmpty() && TextForm::isSet(w.entryPath))
            saveImagesPath(w.entryLocalId, w.entryPath, s.stamp);
    };
    steps.done = [&] {
        if (w.newLink.size())
            entryLink = w.newLink;
        isNewParty = false;
        isSaving = false;
        completeTrx(s.stamp);
    };
    steps.notify = [this] { notifyListeners(); };
    co_await EntrySave::run(this, steps);
}

/*!
    Copies each photo picked in this form into the photo folder as
    <epoch ms>.jpg and files it under the entry by a new offline id; stored
    photos stay as they are.
*/
void StockInOutService::saveImagesPath(qint64 entryLocalId, QString entryRecordPath, QString saveTime)
{
    if (imageList.isEmpty())
        return;
    const QString folder = AppUtil::createFolderInAppDocDir();
    qint64 stamp = AppClock::now().toMSecsSinceEpoch();
    for (qsizetype position = 0; position < imageList.size(); ++position) {
        const ImageModel &photo = imageList.at(position);
        if (photo.isStored() || photo.file.isEmpty())
            continue;
        const QString offlineId = ParentClass::newOfflineId();
        const QString name = folder.isEmpty() || offlineId.isEmpty()
                                 ? QString()
                                 : AppUtil::copyIntoPhotoFolder(photo.file, stamp);
        const QString target = folder + name + QStringLiteral(".jpg");
        bool stored = !name.isEmpty();
        if (stored) {
            stored = SQLHelper::insertTransactionImages(entryLocalId, name,
                                                        entryRecordPath + QStringLiteral("/Images/") + offlineId,
                                                        saveTime, offlineId)
                     >= 0;
            if (!stored)
                QFile::remove(target);
        }
        if (!stored) {
            qCWarning(lcStock) << "photo" << position << "of entry" << entryLocalId << "not stored";
            UiBridge::showToast(QStringLiteral("Image  + ") + QString::number(position)
                                + QStringLiteral(" +  not saved!"));
        }
    }
}

void StockInOutService::completeTrx(QString)
{
    // The rows are committed; the item's quantity was counted inside the save.
    if (Session::isMigrated)
        FirebaseData::businessAPI(true); // not awaited
    else
        FirebaseData::itemsAPI(true); // not awaited
    showCorrectMark();
    notifyListeners();
}

void StockInOutService::showCorrectMark()
{
    showSuccess = true;
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), ParentClass::current_date_time());
    notifyListeners();
    const bool edited = isEdit();
    AppTimer::singleShot(1000, this, [this, edited] {
        if (edited) {
            resetData();
            showSuccess = false;
            EventBus::publish(BusTopics::newEntry, QStringLiteral("true"));
            EventBus::removeAll(BusTopics::stockInOut);
            EventBus::publish(BusTopics::cancelStockInout, QStringLiteral("true"));
        } else {
            EventBus::publish(BusTopics::newEntry, QStringLiteral("true"));
            EventBus::removeAll(BusTopics::stockInOut);
            showSuccess = false;
        }
        notifyListeners();
    });
}

void StockInOutService::resetData()
{
    qtyFocused = rateFocused = amountFocused = isSaving = false;
    picOneLoading = picTwoLoading = picThreeLoading = false;
    picOneFile.clear();
    picTwoFile.clear();
    picThreeFile.clear();
    imageList.clear();
    for (QString *text : {&entryId, &entryLink, &entryFbId, &entryDateText, &rateDefault, &itemId,
                          &from, &types, &direction, &phoneValue, &dateText, &timeText,
                          &linkedEntryId, &partyId, &partyFbId, &partyPhone, &loadedPartyId,
                          &partyName, &partyFieldText, &rateController, &amountController,
                          &qtyController, &detailsController, &billController})
        text->clear();
    isNewParty = false;
    pickedDate = AppClock::now();
    timeOfDay = pickedDate.time();
    notifyListeners();
}
