// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "stockrows.h"
#include "dblog.h"
#include "ledgerrows.h"
#include "refusedrows.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

/*!
    The creation statements declare no index, so the lookups the lists make by
    parent and by record path get theirs here. Every open runs the list: IF NOT
    EXISTS makes it cheap on a file that has them, and an older file gets them
    at its first open. A statement that fails (a table an old file lacks) is
    logged and the rest still run.
*/
void SQLHelper::createIndexes(QSqlDatabase db)
{
    static const QStringList statements = {
        // The few entries whose amounts do not read, so a ledger's sums need
        // not test every amount.
        // (The index of an earlier rule, which let exponents and blanks pass, goes.)
        QStringLiteral("DROP INDEX IF EXISTS idx_Transactions_unreadable"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_refused ON Transactions(customer_id, isDeleted) WHERE ")
            + LedgerRows::unreadableAmountsSql(),
        // Party lists of a business.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Clients_business_id ON Clients(business_id)"),
        // A linked entry's party, found by its record path.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Clients_fb_id ON Clients(fb_id)"),
        // A party's entries; the sums of the party list read the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_customer_id ON Transactions(customer_id, isDeleted, amount, subamount, updated_at)"),
        // The ledger and the all-transactions report read in (date, id) order
        // a page at a time; the id is the row id each index ends on.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_customer_date ON Transactions(customer_id, date)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_date ON Transactions(date)"),
        // Entries found by their link or record path (double entries, deletes).
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_local_path ON Transactions(local_path)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_fb_id ON Transactions(fb_id)"),
        // Stock moves of a ledger entry.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_local_path ON ItemsDetail(local_path)"),
        // The cash book by day and up to a moment; balances and day sums read the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_CashRegister_business_date ON CashRegister(businessId, entryDate, isDeleted, cashIN, cashOUT)"),
        // The few entries whose amounts do not read, so the cash book's sums
        // need not test every amount.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_CashRegister_refused ON CashRegister(businessId, isDeleted) WHERE ")
            + RefusedRows::cashAmountsSql(),
        // Cash entries found by their record path (edits and deletes from other books).
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_CashRegister_fb_id ON CashRegister(fb_id)"),
        // The next bill number of a business; invoices found by their record path.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Invoice_bId_bill ON Invoice(bId, bill)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Invoice_fbId ON Invoice(fbId)"),
        // Photos of an entry, by the prefix of their record path.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_TransactionImages_fb_id ON TransactionImages(fb_id)"),
        // Items of a business; an item's moves, whose stock sums read the index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Items_bId ON Items(bId)"),
        // The rate is there too: a move whose rate is refused counts in no sum.
        QStringLiteral("DROP INDEX IF EXISTS idx_ItemsDetail_itemId"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_item_figures ON ItemsDetail(itemId, isDeleted, stockIN, stockOUT, amount, subamount, unitPrice)"),
        // The few moves whose photo count is not a whole number, so the stock
        // report's sums read the figures index alone.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_odd_count ON ItemsDetail(itemId) "
                       "WHERE typeof(ImageCount) <> 'integer'"),
        // The few moves whose figures do not all read as numbers: the stock
        // report's sums test its moves one by one only when there are some.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_odd_figures ON ItemsDetail(itemId) WHERE NOT ")
            + StockRows::plainFigures(QString()),
        // The all-items stock report reads its moves newest first a page at a time.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_entryDate ON ItemsDetail(entryDate)"),
        // Stock moves by record path (duplicate clean-up).
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_fbId ON ItemsDetail(fbId)"),
        // The staff board of a business by name; a member's marks by day.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Staff_bId_name ON Staff(bId, name)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Attendance_staff_date ON Attendance(staffId, entryDate)"),
        // The upload's unsynced selections and the Backup pane's counts: the
        // few rows still to send, found without reading every row.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Business_isSynced ON Business(isSynced)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Clients_isSynced ON Clients(isSynced)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_isSynced ON Transactions(isSynced)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_CashRegister_isSynced ON CashRegister(isSynced)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_isSynced ON ItemsDetail(isSynced)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_TransactionImages_isSynced ON TransactionImages(isSynced)"),
        // The merges find a row's local copy by the keys the service sends.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Business_serverId ON Business(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Clients_serverId ON Clients(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_offlineId ON Transactions(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Transactions_serverId ON Transactions(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_CashRegister_offlineId ON CashRegister(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Invoice_serverId ON Invoice(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_TransactionImages_serverId ON TransactionImages(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_TransactionImages_offlineId ON TransactionImages(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Items_serverId ON Items(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_serverId ON ItemsDetail(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Staff_serverId ON Staff(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Attendance_serverId ON Attendance(serverId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Salary_serverId ON Salary(serverId)"),
        // The wide selections also take entries never acknowledged.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_CashRegister_serverId ON CashRegister(serverId)"),
        // The write-backs find the acknowledged row by its offline id.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Business_offlineId ON Business(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Clients_offlineId ON Clients(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Items_offlineId ON Items(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemsDetail_offlineId ON ItemsDetail(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Invoice_offlineId ON Invoice(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Staff_offlineId ON Staff(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Attendance_offlineId ON Attendance(offlineId)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Salary_offlineId ON Salary(offlineId)"),
    };
    for (const QString &statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            qCWarning(lcDb) << Q_FUNC_INFO << "index not created:" << query.lastError().text();
    }
}
