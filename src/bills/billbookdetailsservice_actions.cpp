// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Edit Entry and Delete Entry of the bill details.
#include "billbookdetailsservice.h"
#include "billslog.h"

#include <appcheck.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <bustopics.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <parentclass.h>
#include <sqlhelper.h>
#include <textform.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <QCoreApplication>
#include <QMetaMethod>

namespace {

const QString kAccess = QStringLiteral("access");
const QString kActivity = QStringLiteral("device_activity_date");
// The second message of edit and delete follows the first after this long.
constexpr int kFollowUpMs = 200;

// The editor reads the request by its keys but the text goes out in this
// order, which a JSON object would not keep.
QString editRequest(const QString &cid, const QString &entryId)
{
    const std::pair<const char *, QString> texts[] = {
        {"phone", QString()},      {"name", QString()},       {"cId", cid},
        {"tId", entryId},          {"color", QStringLiteral("red")},
        {"from", QStringLiteral("edit")}, {"entryCount", QStringLiteral("1")},
        {"types", QStringLiteral("edit")}, {"from2", QStringLiteral("red")},
    };
    QString json = QStringLiteral("{\"type\":1");
    for (const auto &[key, value] : texts)
        json += u',' + TextForm::jsonString(QLatin1String(key)) + u':'
                + TextForm::jsonString(value);
    return json + u'}';
}

// Published even when the pane is gone by then: the list has reloaded already.
void publishLater(const QString &topic, const QString &message)
{
    AppTimer::singleShot(kFollowUpMs, QCoreApplication::instance(),
                         [topic, message] { EventBus::publish(topic, message); });
}

// What a committed delete changed, for the uploads after it.
struct DeleteOutcome
{
    bool items = false;
    int ledgerRows = 0;
    int cashRows = 0;
};

// The bill and whatever hangs on it, inside the caller's transaction. False
// on the first write that fails or when the bill is gone.
bool markDeleted(const BillBookDetailsService &s, const QString &now, DeleteOutcome &out)
{
    if (s.entryId.isEmpty() || SQLHelper::deleteBill(s.entryId, now) < 1)
        return false;
    // Read again: the shared line list may have been replaced since the load.
    const QList<ItemModel> lines = s.entryPath.isEmpty() ? QList<ItemModel>()
                                                         : SQLHelper::getSelectedItems(s.entryPath);
    if (!SQLHelper::permanentDeleteItemLines(lines, now))
        return false;
    out.items = !lines.isEmpty();
    if (s.linkPath.contains(QLatin1String("Transactions"))) {
        out.ledgerRows = SQLHelper::permanentDeleteTrxWithBalances(s.entryPath, s.partyId, now);
        return out.ledgerRows >= 0;
    }
    if (s.linkPath.contains(QLatin1String("CashRegister"))) {
        out.cashRows = SQLHelper::deleteCashEntryFromTrans(s.linkPath, now);
        return out.cashRows >= 0;
    }
    return true;
}

} // namespace

void BillBookDetailsService::editEntry(QPointer<QObject> context)
{
    Q_UNUSED(context)
    if (!ParentClass::canWrite(AppSharedPref::getInfo(kAccess))) {
        ParentClass::showToast();
        return;
    }
    openShetTrans();
}

void BillBookDetailsService::deleteEntry(QPointer<QObject> context)
{
    if (!ParentClass::canDelete(AppSharedPref::getInfo(kAccess))) {
        ParentClass::showToast();
        return;
    }
    deleteDialog(context);
}

void BillBookDetailsService::openShetTrans()
{
    EventBus::publish(BusTopics::showInOut, QStringLiteral("true"));
    publishLater(BusTopics::editBill, editRequest(cid, entryId));
}

void BillBookDetailsService::deleteDialog(QPointer<QObject> context)
{
    APP_CHECK(isSignalConnected(
                  QMetaMethod::fromSignal(&BillBookDetailsService::deleteConfirmationRequested)),
              return);
    emit deleteConfirmationRequested(context);
}

QCoro::Task<> BillBookDetailsService::deletData()
{
    const QString now = ParentClass::current_date_time();
    DeleteOutcome outcome;
    bool done = false;
    {
        TransactionGuard guard;
        done = guard.isActive() && markDeleted(*this, now, outcome) && guard.commit();
    }
    AppSharedPref::saveInfo(kActivity, now);
    if (!done) {
        qCWarning(lcBills) << "bill" << entryId << "not deleted";
        UiBridge::showToast(QStringLiteral("Bill not deleted!"));
        co_return;
    }
    qCDebug(lcBills) << "bill" << entryId << "deleted with" << outcome.ledgerRows
                     << "ledger entries and" << outcome.cashRows << "cash entries";

    // The uploads start once the rows are committed; none is awaited.
    if (outcome.items)
        FirebaseData::itemsAPI(true);
    FirebaseData::invoiceAPI(true);
    if (outcome.ledgerRows > 0) {
        FirebaseData::sendTransactionToFirebase();
        FirebaseData::sendSingleClientToFirebase();
    }
    if (outcome.cashRows > 0)
        FirebaseData::sendCashRegisterToFirebase();

    EventBus::publish(BusTopics::saveBill, QStringLiteral("true 2"));
    publishLater(BusTopics::editBillDetails, QStringLiteral("true"));
    UiBridge::showToast(QStringLiteral("Bill deleted!"));
}

QCoro::Task<> BillBookDetailsService::dltTrans()
{
    int changed = -1;
    {
        TransactionGuard guard;
        if (guard.isActive()) {
            changed = SQLHelper::permanentDeleteTrxWithBalances(entryPath, partyId,
                                                                   ParentClass::current_date_time());
            if (changed < 0 || !guard.commit())
                changed = -1;
        }
    }
    if (changed < 0) {
        qCWarning(lcBills) << "ledger entries of bill" << entryId << "not deleted";
        co_return;
    }
    if (changed > 0) {
        FirebaseData::sendTransactionToFirebase();
        FirebaseData::sendSingleClientToFirebase();
    }
}
