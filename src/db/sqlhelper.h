// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Every query of every book, as one class of static operations over the one
// database handle. Definitions live in one .cpp per area (sqlhelper_*.cpp).
// Every value is a bound parameter; readers take values through their text form
// (TextForm::ofSql).
class SQLHelper
{
public:
    SQLHelper() = delete;

    // ---- Handle (sqlhelper_db.cpp) ------------------------------------------
    // The one shared handle, opened (and created) on first use.
    static QSqlDatabase db();
    static QString databasePath();
    // Closes the handle so the next db() opens the file again (tests only).
    static void closeForTesting();

    // ---- Schema and wipes (sqlhelper_schema.cpp) ----------------------------
    // The nineteen creation statements, in order, exactly as stored files have them.
    static const QStringList &creationStatements();
    // Creates the tables of a new file in one exclusive transaction and sets
    // user_version 1; false (and nothing created) when one statement fails.
    static bool createTables(QSqlDatabase db);

    // ---- Start-up upgrade (sqlhelper_upgrade.cpp) ---------------------------

    // ---- Upload selections and write-backs (sqlhelper_uploads.cpp) ----------

    // ---- Merges: businesses and parties (sqlhelper_merge_parties.cpp) -------

    // ---- Merges: ledger entries and attachments (sqlhelper_merge_ledger.cpp)

    // ---- Merges: cash register and bill book (sqlhelper_merge_cash.cpp) -----

    // ---- Merges: items and stock moves (sqlhelper_merge_stock.cpp) ----------

    // ---- Merges: staff, attendance and salary (sqlhelper_merge_staff.cpp) ---

    // ---- Business queries (sqlhelper_business.cpp) --------------------------

    // ---- Parties and banks (sqlhelper_parties.cpp) --------------------------

    // ---- Ledger entries and party balances (sqlhelper_ledger.cpp) -----------

    // ---- Party report queries (sqlhelper_reports.cpp) -----------------------

    // ---- Cash register entries, balances and day lists (sqlhelper_cash.cpp) -

    // ---- Bill book (sqlhelper_bills.cpp) ------------------------------------

    // ---- Attachments (sqlhelper_images.cpp) ---------------------------------

    // ---- Items, stock moves, quantities and valuation (sqlhelper_stock.cpp) -

    // ---- Staff, attendance and salary; board and month ledger (sqlhelper_staff.cpp)
};
