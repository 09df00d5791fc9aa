// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <parentclass.h>
#include "dblog.h"

#include "sqlhelper.h"
#include "transactionguard.h"

#include <QDebug>

// Brings a file of any earlier layout to the current columns and tables. It
// keeps no marker: it finds its work in the file at every start, and a file
// that is already current is left untouched. One transaction, so a start that
// is cut short leaves either the old layout or the new one.
void ParentClass::updateTable()
{
    TransactionGuard guard;
    if (!guard.isActive()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "schema upgrade skipped: database not available";
        return;
    }

    // Without these three counts the file cannot be read at all.
    const int clients = SQLHelper::columnCountOfClients();
    const int images = SQLHelper::columnCountOfTransactionImages();
    if (clients < 0 || images < 0)
        return;
    SQLHelper::addColumnsForCount(QStringLiteral("Clients"), clients);
    SQLHelper::addColumnsForCount(QStringLiteral("Transactions"),
                                  SQLHelper::columnCountOfTransactions());
    SQLHelper::addColumnsForCount(QStringLiteral("Invoice"), SQLHelper::columnCountOfInvoice());
    SQLHelper::addColumnsForCount(QStringLiteral("ItemsDetail"), SQLHelper::columnCountOfStock());
    const int business = SQLHelper::columnCountOfBusiness();
    if (business < 0)
        return;
    SQLHelper::addColumnsForCount(QStringLiteral("Business"), business);
    SQLHelper::addColumnsForCount(QStringLiteral("TransactionImages"), images);
    SQLHelper::addColumnsForCount(QStringLiteral("CashRegister"),
                                  SQLHelper::columnCountOfCashRegister());
    SQLHelper::addColumnsForCount(QStringLiteral("Staff"), SQLHelper::columnCountOfStaff());
    SQLHelper::addColumnsForCount(QStringLiteral("Attendance"), SQLHelper::columnCountOfAttendance());
    SQLHelper::addColumnsForCount(QStringLiteral("Salary"), SQLHelper::columnCountOfSalary());

    SQLHelper::checkAndAlterTables();
    // Tables just made in their older layout get the rest of their columns now
    // rather than at a later start.
    const QStringList created = SQLHelper::ChangeVersion();
    if (!created.isEmpty())
        SQLHelper::checkAndAlterTables(created);

    if (!guard.commit()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "schema upgrade not committed";
        return;
    }
    // Indexes on columns the upgrade just added could not be made at open.
    SQLHelper::createIndexes(SQLHelper::db());
}
