// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "partysumscache.h"
#include "sqlexec.h"
#include "transactionguard.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

// Stored files were created with exactly these statements; keep them byte for
// byte (odd spacing, VACHAR, back_out included) so the upgrade's column checks
// see every file the same way.
const QStringList &SQLHelper::creationStatements()
{
    // Built on the first call and shared by every later one. No statement says IF NOT EXISTS, so
    // running one on a file that already has its table fails. VACHAR still contains CHAR, which
    // gives the column the same TEXT affinity in SQLite as VARCHAR. Transactions.amount and
    // subamount are VARCHAR too, so numbers put there are stored as text and have to be read back
    // as numbers. isDeleted has no default in Business, Transactions and Clients: a row inserted
    // without it holds NULL, which is why readers test for NULL as well as 0.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE ZUDARUDUZIACCOUNT(id INTEGER PRIMARY KEY AUTOINCREMENT,name VARCHAR ,cName VARCHAR,amount VARCHAR,date  Date,phone VARCHAR,total VARCHAR,details VARCHAR,subamount VARCHAR,plus DOUBLE ,minus DOUBLE ,photo BLOB ,dateTime default  current_timestamp, Khata VARCHAR)"),
        QStringLiteral("CREATE TABLE USERS (id INTEGER PRIMARY KEY AUTOINCREMENT,name VARCHAR, cName VARCHAR,phone VACHAR,amount VARCHAR,subamount VARCHAR,date VARCHAR ,status VARCHAR,first VARCHAR,Zero VARCHAR,paydate VARCHAR,plus Double,minus Double,dateTime default current_timestamp,notification VARCHAR,Khata VARCHAR)"),
        QStringLiteral("CREATE TABLE BCARDS (id INTEGER PRIMARY KEY AUTOINCREMENT,bName VARCHAR, name VARCHAR,phone VACHAR,email VARCHAR,tagline VARCHAR,address VARCHAR )"),
        QStringLiteral("CREATE TABLE UserUpdate (id INTEGER PRIMARY KEY AUTOINCREMENT ,phone VARCHAR,otp VARCHAR,token VARCHAR,fb_id VARCHAR,isSynced BOOLEAN)"),
        QStringLiteral("CREATE TABLE Business (id INTEGER PRIMARY KEY AUTOINCREMENT ,user_id integer,name VARCHAR ,phone VARCHAR,gender TEXT default '',owner_name TEXT, currency TEXT DEFAULT 'Pakistan Rupee-₨', email VARCHAR,type TEXT DEFAULT '',category TEXT DEFAULT '',customer_gave VARCHAR,customer_got VARCHAR,supplier_purchase VARCHAR,supplier_payment VARCHAR,bank_in VARCHAR,back_out VARCHAR,address VARCHAR,city VARCHAR,fb_id VARCHAR, offlineId TEXT, serverId INTEGER, isSynced BOOLEAN,isDeleted BOOLEAN,isEdited BOOLEAN,tagline VARCHAR,local_path VARCHAR,storage_path VARCHAR,serverTime TEXT,trxDone BOOLEAN DEFAULT 1, cashDone BOOLEAN DEFAULT 1, billDone BOOLEAN DEFAULT 1, itemDone BOOLEAN DEFAULT 1, staffDone BOOLEAN DEFAULT 1, created_at default  current_timestamp,updated_at default current_timestamp )"),
        QStringLiteral("CREATE TABLE Transactions (id INTEGER PRIMARY KEY AUTOINCREMENT ,customer_id integer,amount VARCHAR ,subamount VARCHAR,image BLOB,notes VARCHAR,date dateTime,sms INTEGER DEFAULT -1, ImageCount INTEGER DEFAULT -1, fb_id VARCHAR,isSynced BOOLEAN,isDeleted BOOLEAN,isEdited BOOLEAN,local_path VARCHAR,storage_path VARCHAR,serverTime TEXT,created_at default  current_timestamp, offlineId TEXT, serverId INTEGER, updated_at default current_timestamp )"),
        QStringLiteral("CREATE TABLE Clients (id INTEGER PRIMARY KEY AUTOINCREMENT ,business_id integer, type INTEGER DEFAULT 0,name VARCHAR ,phone VARCHAR, phone2 TEXT, cnic TEXT, amount VARCHAR ,subamount VARCHAR,status VARCHAR, paydate dateTime,fb_id VARCHAR,isSynced BOOLEAN,isDeleted BOOLEAN,isEdited BOOLEAN ,notification VARCHAR, offlineId TEXT, serverId INTEGER,local_path VARCHAR,storage_path VARCHAR,serverTime TEXT,created_at default  current_timestamp,updated_at default current_timestamp )"),
        QStringLiteral("CREATE TABLE CashRegister (id INTEGER PRIMARY KEY AUTOINCREMENT, businessId INTEGER NOT NULL, entryDate TEXT NOT NULL, cashIN REAL NOT NULL DEFAULT 0, cashOUT REAL NOT NULL DEFAULT 0, details TEXT NOT NULL DEFAULT '', customerId INTEGER, local_path TEXT NOT NULL DEFAULT '', storage_path TEXT NOT NULL DEFAULT '', fb_id TEXT NOT NULL DEFAULT '', isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, offlineId TEXT, serverId INTEGER, isDeleted BOOLEAN DEFAULT 0, serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, entryDate TEXT NOT NULL, cName TEXT NOT NULL, cPhone TEXT NOT NULL DEFAULT '', amount TEXT NOT NULL DEFAULT '',offlineId TEXT, serverId INTEGER, balance TEXT NOT NULL DEFAULT '', currency TEXT DEFAULT '₨', details TEXT NOT NULL DEFAULT '', ledgerLink TEXT DEFAULT NULL, isSeen BOOLEAN DEFAULT 0, isPost BOOLEAN DEFAULT 0, type BOOLEAN DEFAULT 0, created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE TransactionImages (id INTEGER PRIMARY KEY AUTOINCREMENT, trxId INTEGER NOT NULL,local_path TEXT DEFAULT '', storage_path TEXT DEFAULT '', fb_id TEXT DEFAULT '', offlineId TEXT, serverId INTEGER, isSynced BOOLEAN DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Invites (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,offlineId TEXT, serverId INTEGER, phone TEXT NOT NULL, status INTEGER DEFAULT 0, fbId TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE CashImages (id INTEGER PRIMARY KEY AUTOINCREMENT, trxId INTEGER NOT NULL, local_path TEXT DEFAULT '', storage_path TEXT DEFAULT '', fb_id TEXT DEFAULT '', offlineId TEXT, serverId INTEGER, isSynced BOOLEAN DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE ClientAccounts (id INTEGER PRIMARY KEY AUTOINCREMENT, clientId INTEGER NOT NULL, accountHolderName TEXT, bankName TEXT, bankShortName TEXT, accountNumber TEXT, fb_id TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0,offlineId TEXT, serverId INTEGER, isDeleted BOOLEAN DEFAULT 0, isDefault BOOLEAN DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Items (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, name TEXT, unit TEXT, qty REAL DEFAULT 0, costPrice REAL DEFAULT 0, sellingPrice REAL DEFAULT 0, stockValue REAL DEFAULT 0, fbId TEXT, local_path TEXT, offlineId TEXT, serverId INTEGER,storage_path TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0, serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE ItemsDetail (id INTEGER PRIMARY KEY AUTOINCREMENT, itemId INTEGER NOT NULL, bill TEXT DEFAULT '', entryDate TEXT NOT NULL, stockIN REAL DEFAULT 0, ImageCount INTEGER DEFAULT -1, stockOUT REAL DEFAULT 0, amount REAL DEFAULT 0, subamount REAL DEFAULT 0,offlineId TEXT, serverId INTEGER, unitPrice REAL DEFAULT 0, details TEXT, source TEXT, local_path TEXT, storage_path TEXT, fbId TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0, serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Invoice (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, cId INTEGER, bill INTEGER NOT NULL, entryDate TEXT NOT NULL, ImageCount INTEGER DEFAULT -1, amount REAL DEFAULT 0, subamount REAL DEFAULT 0, details TEXT, status TEXT, local_path TEXT,offlineId TEXT, serverId INTEGER, storage_path TEXT, fbId TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Staff (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, entryDate TEXT NOT NULL, joiningDate TEXT NOT NULL,  name TEXT, number TEXT, time_period TEXT, salary REAL DEFAULT 0, overtime_salary REAL DEFAULT 0,offlineId TEXT, serverId INTEGER,storage_path TEXT,working_hour TEXT,overtime_hour TEXT, fbId TEXT, accId TEXT, bankName TEXT, accNumber TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, staffId INTEGER NOT NULL, entryDate TEXT NOT NULL,todaysalary REAL DEFAULT 0, overtime_salary REAL DEFAULT 0,storage_path TEXT,working_hour TEXT,offlineId TEXT, serverId INTEGER,overtime_hour TEXT,late_time TEXT,late_fine REAL DEFAULT 0,totalSalary REAL DEFAULT 0, fbId TEXT, isSynced BOOLEAN DEFAULT 0, isPresent BOOLEAN DEFAULT 0, isPaid BOOLEAN DEFAULT 0, isAbsent BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE Salary (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, staffId INTEGER NOT NULL, entryDate TEXT NOT NULL, paymentDate TEXT NOT NULL, amount REAL DEFAULT 0,offlineId TEXT, serverId INTEGER, fbId TEXT, details TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isAdvance BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)"),
    };
    // The reference points at the static list, so it stays valid after the call and callers need
    // no copy.
    return statements;
}

namespace {

// Runs one statement without bound values on the caller's query and turns the outcome into a bool,
// so a sequence can be chained with && and stops at the first failure. The error is logged here,
// which leaves callers only the result to act on. Reusing the query drops the result of the
// statement before.
bool execPlain(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    qCWarning(lcDb) << Q_FUNC_INFO << "statement failed:" << query.lastError().text();
    return false;
}

// The wipes keep going past a failed delete (an older file may lack a table);
// one transaction only makes the sixteen deletes one disk write.
void deleteAllRows(const QStringList &tables)
{
    // A QSqlDatabase is a handle: copies of it refer to the same connection. The guard, the
    // cache's delete and the plain deletes below must all use this one, or some of them would run
    // outside the transaction.
    QSqlDatabase handle = SQLHelper::db();
    TransactionGuard guard(handle);
    for (const QString &table : tables) {
        // Transactions is emptied by PartySumsCache instead of by the DELETE further down, so that
        // class takes part whenever the entries go. Keep this branch when changing the loop:
        // without it the table would get a plain DELETE that bypasses the cache's own code. A
        // failure is logged and the loop goes on, as for the other tables.
        if (table == QLatin1String("Transactions")) {
            if (!PartySumsCache::deleteAllEntries(handle))
                qCWarning(lcDb) << Q_FUNC_INFO << table << "not emptied";
            continue;
        }
        // A new query for each table, so nothing of a failed delete carries over to the next one.
        QSqlQuery query(handle);
        // SQLite cannot bind a table name as a parameter, so it is joined into the text; the names
        // are literals in the two callers below, and must stay so. DELETE leaves the table and its
        // AUTOINCREMENT counter in place: if the highest Business id ever given was 12, the first
        // row after a wipe gets 13, not 1.
        if (!query.exec(QStringLiteral("DELETE FROM ") + table))
            qCWarning(lcDb) << Q_FUNC_INFO << table << query.lastError().text();
    }
    // Reached also when some deletes failed. An error such as a missing table undoes only its own
    // statement in SQLite, so the tables that were emptied stay emptied.
    guard.commit();
}

} // namespace

// Creates the whole schema or nothing: true means that all tables and the version number are
// committed. On a file that already holds one of the tables its CREATE fails, everything done here
// is rolled back and the result is false.
bool SQLHelper::createTables(QSqlDatabase db)
{
    QSqlQuery query(db);
    // EXCLUSIVE takes the write lock at once, so no other connection can change the file between
    // two CREATEs. If this fails no transaction was opened here, hence the return without a
    // ROLLBACK. SQLite does not nest BEGIN: called inside an open transaction, this returns false
    // and leaves the outer one as it was.
    if (!execPlain(query, QStringLiteral("BEGIN EXCLUSIVE")))
        return false;
    bool ok = true;
    for (const QString &statement : creationStatements()) {
        // The first failure ends the loop, since the tables made so far are going to be rolled
        // back anyway.
        if (!execPlain(query, statement)) {
            ok = false;
            break;
        }
    }
    // The version is set before COMMIT because user_version is part of the transaction: a file
    // shows 1 only together with its tables. The && chain skips both statements after a failed
    // CREATE, and skips COMMIT if the version could not be set.
    ok = ok && execPlain(query, QStringLiteral("PRAGMA user_version = 1"))
         && execPlain(query, QStringLiteral("COMMIT"));
    // Also covers a COMMIT that failed, for instance on a busy file: SQLite then keeps the
    // transaction open, and the connection would stay inside it without this.
    if (!ok) {
        QSqlQuery undo(db);
        // The result is not looked at: after some errors, such as a full disk, SQLite may have
        // rolled back by itself, and ROLLBACK then only reports that no transaction is active. The
        // caller gets false either way.
        undo.exec(QStringLiteral("ROLLBACK"));
    }
    return ok;
}

// Empties the tables but drops none, so the file can be used again without createTables.
// FeedAnswers is not among the creation statements and a file may lack it, so its columns are
// looked up first; its delete runs after the wipe's transaction, not within it.
void SQLHelper::deleteTables()
{
    // The schema declares no foreign keys, so deleting a client takes none of its entries or
    // images along: each table has to be named. A table added to creationStatements is not wiped
    // until it is listed here, and in deleteData if it should go there too.
    deleteAllRows({QStringLiteral("UserUpdate"), QStringLiteral("Business"),
                   QStringLiteral("Clients"), QStringLiteral("Transactions"),
                   QStringLiteral("CashRegister"), QStringLiteral("Notifications"),
                   QStringLiteral("TransactionImages"), QStringLiteral("Invites"),
                   QStringLiteral("CashImages"), QStringLiteral("ClientAccounts"),
                   QStringLiteral("Items"), QStringLiteral("ItemsDetail"),
                   QStringLiteral("Invoice"), QStringLiteral("Staff"),
                   QStringLiteral("Attendance"), QStringLiteral("Salary")});
    // A kept feed answer is the account's that signs out: never merged into the next.
    if (!getColumnNames(QStringLiteral("FeedAnswers")).isEmpty())
        SqlExec::change(QStringLiteral("DELETE FROM FeedAnswers"), {}, Q_FUNC_INFO);
}

// The same wipe as deleteTables except that Notifications and FeedAnswers are left alone, so their
// rows survive this call.
void SQLHelper::deleteData()
{
    deleteAllRows({QStringLiteral("UserUpdate"), QStringLiteral("Business"),
                   QStringLiteral("Clients"), QStringLiteral("Transactions"),
                   QStringLiteral("CashRegister"), QStringLiteral("TransactionImages"),
                   QStringLiteral("Invites"), QStringLiteral("CashImages"),
                   QStringLiteral("ClientAccounts"), QStringLiteral("Items"),
                   QStringLiteral("ItemsDetail"), QStringLiteral("Invoice"),
                   QStringLiteral("Staff"), QStringLiteral("Attendance"),
                   QStringLiteral("Salary")});
}

// Only phone is filled in; otp, token, fb_id and isSynced have no default and start as NULL. As
// the table is created, id is its only unique column and none is passed, so REPLACE does not match
// on phone: the same number given twice makes two rows.
qint64 SQLHelper::newUser(const QString &phone)
{
    return SqlExec::insert(QStringLiteral("INSERT OR REPLACE INTO UserUpdate (phone) VALUES (?)"),
                           {phone}, Q_FUNC_INFO);
}
