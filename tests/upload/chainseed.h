// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "uploadfixture.h"

#include <QHash>
#include <QList>
#include <QString>

// One row in every synchronised table of one business, linked parent to
// child as the books write them, with the tables' names on both sides.
struct ChainTable
{
    QString standIn; // the stand-in's table name
    QString table;   // the local table
    QString path;    // the bulk path under /v1
};

class ChainSeed
{
public:
    static const QList<ChainTable> &tables()
    {
        // Built on the first call and kept until the program ends, so a caller may hold on to the
        // reference.
        static const QList<ChainTable> list = {
            {"business", "Business", "/v1/business/bulkCreateUpdateBusiness"},
            {"clients", "Clients", "/v1/clients/bulkCreateUpdateClient"},
            {"transactions", "Transactions", "/v1/transactions/bulkCreateUpdateTransaction"},
            {"cash", "CashRegister", "/v1/cash-register/bulkCreateUpdateCashRegister"},
            {"invoices", "Invoice", "/v1/invoices/bulkCreateUpdateInvoice"},
            {"items", "Items", "/v1/inventory/bulkCreateUpdateInventory"},
            {"stock", "ItemsDetail", "/v1/stock/bulkCreateUpdateStock"},
            {"staff", "Staff", "/v1/staff/bulkCreateUpdateStaff"},
            {"attendance", "Attendance", "/v1/attendance/bulkCreateUpdateAttendance"},
            {"salary", "Salary", "/v1/salary/bulkCreateUpdateSalary"},
            {"transactionImages", "TransactionImages", "/v1/transactions/createUpdateTransactionImages"},
            {"cashImages", "TransactionImages", "/v1/cash-register/createUpdateCashRegisterImages"},
            {"invoiceImages", "TransactionImages", "/v1/invoices/createUpdateInvoiceImages"},
            {"stockImages", "TransactionImages", "/v1/stock/createUpdateStockImages"},
        };
        return list;
    }

    static ChainTable table(const QString &standIn)
    {
        for (const ChainTable &t : tables()) {
            if (t.standIn == standIn)
                return t;
        }
        return {};
    }

    // Rows of `pending` (stand-in names) wait for the upload; the others are
    // synced with server ids. Answers the offline id of each table's row.
    static QHash<QString, QString> seed(const QStringList &pending)
    {
        QHash<QString, QString> offlineIds;
        // The ids run on by one in the order of the inserts: the business gets 170000000000000100,
        // the party the one ending in 101, the last photo the one ending in 113. The counter is
        // local, so a second seed() hands out the same ids again.
        qint64 next = 170000000000000100LL;
        // Works on its own copy of the columns, but moves `next` on and fills `offlineIds` by
        // reference. Call it once per row: a second call for the same name would replace the id
        // that the first row was stored with.
        const auto flags = [&](const QString &standIn, QVariantMap columns) {
            const QString offlineId = QString::number(next++);
            offlineIds.insert(standIn, offlineId);
            columns.insert("offlineId", offlineId);
            // A name in `pending` that fits no row is passed over silently, and then nothing waits
            // for it.
            const bool waits = pending.contains(standIn);
            columns.insert("isSynced", waits ? 0 : 1);
            // A waiting row has no serverId column in its insert at all. `next` has already moved
            // on by here, so a synced business with offline id 170000000000000100 gets server id
            // 170000000000900101.
            if (!waits)
                columns.insert("serverId", 900000 + next);
            return columns;
        };
        const QString at = QStringLiteral("2024-03-05 10:00:00");
        const QVariantMap times{{"created_at", at}, {"updated_at", at}};
        const auto with = [&](QVariantMap columns) {
            for (auto it = times.cbegin(); it != times.cend(); ++it)
                columns.insert(it.key(), it.value());
            return columns;
        };
        // The id is fixed at 1 because the rows below name their parents as 1 instead of using
        // what insert() returns. The seed therefore expects tables that are still empty.
        UploadFixture::insert("Business", flags("business", {{"id", 1}, {"name", "Al-Noor General Store"},
                                                             {"fb_id", "-NwB1"}}));
        UploadFixture::insert("Clients", flags("clients", {{"id", 1}, {"business_id", 1}, {"name", "Ahmed Raza"},
                                                           {"type", 0}, {"phone", "+923214567890"},
                                                           {"fb_id", "-NwB1/Clients/-NwC1"}}));
        UploadFixture::insert("Transactions", flags("transactions", with({{"id", 1}, {"customer_id", 1},
                                                                          {"amount", "150"}, {"subamount", "0"},
                                                                          {"notes", "Rice"}, {"date", at}})));
        UploadFixture::insert("CashRegister", flags("cash", with({{"id", 1}, {"businessId", 1}, {"entryDate", at},
                                                                  {"cashIN", 50}, {"details", "Opening"}})));
        UploadFixture::insert("Invoice", flags("invoices", with({{"id", 1}, {"bId", 1}, {"bill", 1},
                                                                 {"entryDate", at}, {"amount", 500}})));
        UploadFixture::insert("Items", flags("items", with({{"id", 1}, {"bId", 1}, {"name", "Rice 5kg"},
                                                            {"unit", "bag"}})));
        UploadFixture::insert("ItemsDetail", flags("stock", with({{"id", 1}, {"itemId", 1}, {"entryDate", at},
                                                                  {"stockIN", 3}})));
        UploadFixture::insert("Staff", flags("staff", with({{"id", 1}, {"bId", 1}, {"name", "Usman Ali"},
                                                            {"entryDate", at}, {"joiningDate", "2024-01-01"}})));
        UploadFixture::insert("Attendance", flags("attendance", with({{"bId", 1}, {"staffId", 1},
                                                                      {"entryDate", at}, {"isPresent", 1}})));
        UploadFixture::insert("Salary", flags("salary", with({{"bId", 1}, {"staffId", 1}, {"entryDate", at},
                                                              {"paymentDate", at}, {"amount", 1000}})));
        const QList<QPair<QString, QString>> photos = {{"transactionImages", "-NwB1/Clients/-NwC1/Transactions/t1"},
                                                       {"cashImages", "-NwB1/CashRegister/c1"},
                                                       {"invoiceImages", "-NwB1/Invoices/i1"},
                                                       {"stockImages", "-NwB1/Stock/s1"}};
        for (const auto &[standIn, recordPath] : photos) {
            UploadFixture::insert("TransactionImages",
                                  flags(standIn, with({{"trxId", 1}, {"fb_id", recordPath},
                                                       {"local_path", "/photos/" + standIn + ".jpg"},
                                                       {"storage_path", "https://files.example/" + standIn + ".jpg"}})));
        }
        return offlineIds;
    }

    // Given to seed(), this makes every row wait.
    static QStringList allTables()
    {
        QStringList names;
        for (const ChainTable &t : tables())
            names.append(t.standIn);
        return names;
    }

    // The local row of `table` with that offline id.
    static QVariantMap local(const QString &table, const QString &offlineId)
    {
        // A table name cannot be bound as a parameter, so it is put into the text as it stands; it
        // has to be the local name, ItemsDetail and not stock. With no matching row, value(0)
        // gives an empty map.
        return SqlExec::maps(QStringLiteral("SELECT * FROM %1 WHERE offlineId = ?").arg(table), {offlineId}).value(0);
    }
};
