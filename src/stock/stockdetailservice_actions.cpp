// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Edit Entry and Delete Entry of the stock entry detail pane.
#include "stockdetailservice.h"
#include "allstockservice.h"
#include "stocklog.h"

#include <bustopics.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <parentclass.h>
#include <servicedialogs.h>
#include <sqlhelper.h>
#include <textform.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>

namespace {

const QString kNotDeleted = QStringLiteral("Entry not deleted!");

// What a committed delete changed, for the uploads after it.
struct Deleted
{
    bool ok = false;
    int ledgerRows = 0;
};

// The movement, the ledger entries made with it and the figures they touch,
// inside the caller's transaction; stops at the first write that fails.
Deleted markDeleted(const QString &id, const QString &now)
{
    Deleted out;
    // Read again: the pane's copy may be older than the row.
    const QList<QVariantMap> rows = SQLHelper::getItemDetail(id);
    if (rows.isEmpty() || SQLHelper::deleteStockStatus(id, now) < 1)
        return out;
    const QVariantMap &row = rows.first();
    const QString recordPath = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("fbId")));
    // Ledger entries carry the movement's record path as their link.
    out.ledgerRows = SQLHelper::permanentDeleteTrxWithBalances(recordPath, QString(), now);
    if (out.ledgerRows < 0)
        return out;
    SQLHelper::recountItem(TextForm::ofSqlOrEmpty(row.value(QStringLiteral("itemId"))), now);
    out.ok = true;
    return out;
}

} // namespace

StockDetailService::SourceRule StockDetailService::sourceRule(const QString &source)
{
    const QString book = source.toLower();
    if (book.isEmpty() || book == QLatin1String("stock"))
        return {SourceRule::Action::Open, {}};
    static const std::pair<const char *, const char *> others[] = {
        {"customer", "Edit from Customer ledger only"},
        {"supplier", "Edit from Supplier ledger only"},
        {"cashregister", "Edit from Cash Book only"},
        {"invoice", "Edit from Bill Book only"},
        {"banktrx", "Edit from Bank Book only"},
    };
    for (const auto &[name, toast] : others)
        if (book == QLatin1String(name))
            return {SourceRule::Action::Refuse, QString::fromLatin1(toast)};
    return {SourceRule::Action::Nothing, {}};
}

QCoro::Task<> StockDetailService::editEntry()
{
    const QPointer<StockDetailService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canWrite(access)) {
        ParentClass::showToast();
        co_return;
    }
    EditTran(entryId);
}

QCoro::Task<> StockDetailService::deleteEntry(QPointer<QObject> context)
{
    const QPointer<StockDetailService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canDelete(access)) {
        ParentClass::showToast();
        co_return;
    }
    dltTran(entryId, context);
}

void StockDetailService::EditTran(QString id)
{
    const SourceRule rule = sourceRule(source);
    if (rule.action == SourceRule::Action::Open)
        openShetTrans(id);
    else if (rule.action == SourceRule::Action::Refuse)
        UiBridge::showToast(rule.toast);
}

void StockDetailService::dltTran(QString id, QPointer<QObject> context)
{
    const SourceRule rule = sourceRule(source);
    if (rule.action == SourceRule::Action::Open)
        deleteDialog(context, id);
    else if (rule.action == SourceRule::Action::Refuse)
        UiBridge::showToast(rule.toast);
}

void StockDetailService::openShetTrans(QString id)
{
    const QMap<QString, QString> args{
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("name"), itemName},
        {QStringLiteral("cId"), itemId},
        {QStringLiteral("tId"), QString()},
        {QStringLiteral("color"), isStockIn ? QStringLiteral("green") : QStringLiteral("red")},
        {QStringLiteral("types"), QStringLiteral("edit")},
        {QStringLiteral("from"), id},
        {QStringLiteral("entryCount"), QStringLiteral("1")},
    };
    EventBus::publish(BusTopics::showEditInOut, AllStockService::entryFormJson(args));
}

void StockDetailService::deleteDialog(QPointer<QObject> context, QString id)
{
    const QPointer<StockDetailService> self(this);
    ServiceDialogs::confirm(context, S::of().delete_entry(), S::of().no().toUpper(),
                            S::of().yes().toUpper(), [self, id](bool confirmed) {
                                if (confirmed && self)
                                    self->deleteTrans(id);
                            });
}

bool StockDetailService::deleteTrans(QString id)
{
    const QString now = ParentClass::current_date_time();
    Deleted done;
    {
        // Synchronous writes only: the guard never spans a co_await.
        TransactionGuard guard;
        if (guard.isActive()) {
            done = markDeleted(id, now);
            if (done.ok && !guard.commit())
                done = {};
        }
    }
    if (!done.ok) {
        qCWarning(lcStock) << "stock entry" << id << "not deleted";
        UiBridge::showToast(kNotDeleted);
        return false;
    }
    qCDebug(lcStock) << "stock entry" << id << "deleted with" << done.ledgerRows << "ledger entries";

    // The uploads start once the rows are committed; neither is awaited.
    if (done.ledgerRows > 0)
        FirebaseData::sendTransactionToFirebase();
    FirebaseData::stockAPI(false);
    // The lists, the item's figures and its ledger read again; the ledger's
    // reload closes this pane, whose movement is gone.
    EventBus::publish(BusTopics::newEntry, QStringLiteral("true"));
    notifyListeners();
    return true;
}

void StockDetailService::nextGoLedger()
{
    if (partyDeleted)
        UiBridge::showToast(QStringLiteral("Ledger not found."));
}
