// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "sqlexec.h"
#include "sqlidentifiers.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every column the upgrade adds has the same type wherever it is added.
QString columnType(const QString &column)
{
    // Rows that exist before the ALTER take the DEFAULT given here, or NULL where there is none.
    // After the upgrade an old row therefore has a NULL offlineId and serverId, an image count of
    // -1 and done flags of 1.
    static const QHash<QString, QString> types = {
        {QStringLiteral("offlineId"), QStringLiteral("TEXT")},
        {QStringLiteral("serverId"), QStringLiteral("INTEGER")},
        {QStringLiteral("ImageCount"), QStringLiteral("INTEGER DEFAULT -1")},
        {QStringLiteral("ImagesCount"), QStringLiteral("INTEGER DEFAULT -1")},
        {QStringLiteral("trxDone"), QStringLiteral("BOOLEAN DEFAULT 1")},
        {QStringLiteral("cashDone"), QStringLiteral("BOOLEAN DEFAULT 1")},
        {QStringLiteral("billDone"), QStringLiteral("BOOLEAN DEFAULT 1")},
        {QStringLiteral("itemDone"), QStringLiteral("BOOLEAN DEFAULT 1")},
        {QStringLiteral("staffDone"), QStringLiteral("BOOLEAN DEFAULT 1")},
        {QStringLiteral("accId"), QStringLiteral("TEXT")},
        {QStringLiteral("bankName"), QStringLiteral("TEXT")},
        {QStringLiteral("accNumber"), QStringLiteral("TEXT")},
    };
    // Keys match by exact spelling. A name without an entry yields an empty type, and SQLite
    // accepts a column declared without one, so nothing would be logged. A new name in countSteps
    // or requiredColumns therefore needs its entry here as well.
    return types.value(column);
}

// A failed add (a column that exists after all) is logged and passed over.
bool addColumn(const QString &table, const QString &column)
{
    // SQLite cannot bind identifiers, so the names go into the text itself. Both callers take them
    // from the fixed lists below, and the three-argument arg fills the markers in a single pass,
    // so a substituted text is not scanned again for markers.
    const QString statement = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(table, column, columnType(column));
    QSqlQuery query(SQLHelper::db());
    if (query.exec(statement))
        return true;
    qCWarning(lcDb) << Q_FUNC_INFO << table << column << query.lastError().text();
    return false;
}

// Older layouts recognised by their column count, and what each one lacks.
struct CountStep
{
    // Used for the log line only; the choice of a step rests on table and count.
    const char *name;
    const char *table;
    // The number of columns the whole table has before the step runs, as columnCountOf reports it.
    // It is not the number of columns to add.
    int count;
    // SQLite appends an added column at the end of the table, so the order of this list becomes
    // the column order in the upgraded file.
    QStringList columns;
};

const QList<CountStep> &countSteps()
{
    static const QStringList ids = {QStringLiteral("offlineId"), QStringLiteral("serverId")};
    static const QStringList serverId = {QStringLiteral("serverId")};
    static const QStringList imageCount = {QStringLiteral("ImageCount")};
    static const QStringList accounts = {QStringLiteral("accId"), QStringLiteral("bankName"),
                                         QStringLiteral("accNumber")};
    // Each step takes its table the whole way, so no step relies on another having run.
    // Transactions ends at 20 columns from each start: 17 + 3, 18 + 2 or 19 + 1. Staff ends at 24:
    // 19 + 5, 21 + 3, 22 + 2 or 23 + 1. A pair of table and count may stand here only once,
    // because addColumnsForCount stops at the first match.
    static const QList<CountStep> steps = {
        {"ClientServerIdCol", "Clients", 21, ids},
        {"transactionsServerIdCol", "Transactions", 17, ids + imageCount},
        {"transactionsColServerId", "Transactions", 18, serverId + imageCount},
        {"transactionsColImageCount", "Transactions", 19, imageCount},
        {"InvoiceImageCount", "Invoice", 20, imageCount},
        {"stockImageCount", "ItemsDetail", 22, imageCount},
        {"businessServerIdCol", "Business", 22, ids},
        {"businessColServerId", "Business", 23, serverId},
        {"TransactionImagesServerIdCol", "TransactionImages", 8, ids},
        {"TransactionImagesColServerId", "TransactionImages", 9, serverId},
        {"cashRegisterServerIdCol", "CashRegister", 16, ids + imageCount},
        {"cashRegisterColServerId", "CashRegister", 17, serverId + imageCount},
        {"cashRegisterColImageCount", "CashRegister", 18, imageCount},
        {"addColumnsOfStaff", "Staff", 19, accounts + ids},
        {"addColumnsOfStaffs", "Staff", 21, accounts},
        {"staffServerIdCol", "Staff", 22, ids},
        {"staffColServerId", "Staff", 23, serverId},
        {"attendanceServerIdCol", "Attendance", 22, ids},
        {"attendanceColServerId", "Attendance", 23, serverId},
        {"salaryServerIdCol", "Salary", 15, ids},
        {"salaryColServerId", "Salary", 16, serverId},
    };
    return steps;
}

// The columns today's queries need that an older file may lack, by name. This
// covers everything the count steps add too, so a layout whose count no step
// knows (or a table just made by ChangeVersion) still reaches the current one.
const QList<std::pair<QString, QStringList>> &requiredColumns()
{
    // The list has two readers. checkAndAlterTables adds what is absent, and columnsEveryLayoutHas
    // leaves these same columns out of what it demands of a file. A column entered here is thus
    // both added to old files and no longer reported by missingReadColumns. Tables without an
    // entry, such as Invites or CashImages, are not altered by checkAndAlterTables.
    static const QList<std::pair<QString, QStringList>> list = {
        {QStringLiteral("Business"),
         {QStringLiteral("offlineId"), QStringLiteral("serverId"), QStringLiteral("trxDone"),
          QStringLiteral("cashDone"), QStringLiteral("billDone"), QStringLiteral("itemDone"),
          QStringLiteral("staffDone")}},
        {QStringLiteral("Clients"), {QStringLiteral("offlineId"), QStringLiteral("serverId")}},
        {QStringLiteral("Transactions"),
         {QStringLiteral("offlineId"), QStringLiteral("serverId"), QStringLiteral("ImageCount")}},
        {QStringLiteral("CashRegister"),
         {QStringLiteral("offlineId"), QStringLiteral("serverId"), QStringLiteral("ImageCount"),
          QStringLiteral("ImagesCount")}},
        {QStringLiteral("Items"), {QStringLiteral("offlineId"), QStringLiteral("serverId")}},
        {QStringLiteral("ItemsDetail"),
         {QStringLiteral("offlineId"), QStringLiteral("serverId"), QStringLiteral("ImageCount"),
          QStringLiteral("ImagesCount")}},
        {QStringLiteral("Invoice"),
         {QStringLiteral("offlineId"), QStringLiteral("serverId"), QStringLiteral("ImageCount"),
          QStringLiteral("ImagesCount")}},
        {QStringLiteral("TransactionImages"),
         {QStringLiteral("offlineId"), QStringLiteral("serverId")}},
        {QStringLiteral("Staff"),
         {QStringLiteral("accId"), QStringLiteral("bankName"), QStringLiteral("accNumber"),
          QStringLiteral("offlineId"), QStringLiteral("serverId")}},
        {QStringLiteral("Attendance"), {QStringLiteral("offlineId"), QStringLiteral("serverId")}},
        {QStringLiteral("Salary"), {QStringLiteral("offlineId"), QStringLiteral("serverId")}},
    };
    return list;
}

// The layouts of tables a file may lack; they differ from the creation layout
// (no unused Business columns, sync ids at the end) and are completed by
// checkAndAlterTables right after.
const QList<std::pair<QString, QString>> &missingTableStatements()
{
    // IF NOT EXISTS makes each statement a no-op on a file that already has the table, so the list
    // can run on every upgrade. As an example of the completion that follows, CashRegister is made
    // here with 18 columns and without ImageCount and ImagesCount; checkAndAlterTables then brings
    // it to 20. These texts also feed columnsEveryLayoutHas, so dropping a column here drops it
    // from that check too.
    static const QList<std::pair<QString, QString>> list = {
        {QStringLiteral("UserUpdate"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS UserUpdate (id INTEGER PRIMARY KEY AUTOINCREMENT ,phone VARCHAR,otp VARCHAR,token VARCHAR,fb_id VARCHAR,isSynced BOOLEAN, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("Business"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Business (id INTEGER PRIMARY KEY AUTOINCREMENT ,user_id integer,name VARCHAR ,phone VARCHAR,gender TEXT default '',owner_name TEXT, currency TEXT DEFAULT 'Pakistan Rupee-₨', email VARCHAR,type TEXT DEFAULT '',category TEXT DEFAULT '',address VARCHAR,city VARCHAR,fb_id VARCHAR, offlineId TEXT, serverId INTEGER,isSynced BOOLEAN,isDeleted BOOLEAN,isEdited BOOLEAN,tagline VARCHAR,local_path VARCHAR,storage_path VARCHAR,serverTime TEXT,created_at default  current_timestamp,updated_at default current_timestamp )")},
        {QStringLiteral("Transactions"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Transactions (id INTEGER PRIMARY KEY AUTOINCREMENT ,customer_id integer,amount VARCHAR ,subamount VARCHAR,image BLOB,notes VARCHAR,date dateTime,sms INTEGER DEFAULT -1,ImageCount INTEGER DEFAULT 0,fb_id VARCHAR,isSynced BOOLEAN,isDeleted BOOLEAN,isEdited BOOLEAN,local_path VARCHAR,storage_path VARCHAR,serverTime TEXT, offlineId TEXT, serverId INTEGER,created_at default  current_timestamp,updated_at default current_timestamp )")},
        {QStringLiteral("Clients"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Clients (id INTEGER PRIMARY KEY AUTOINCREMENT ,business_id integer, type INTEGER DEFAULT 0,name VARCHAR ,phone VARCHAR, phone2 TEXT, cnic TEXT, amount VARCHAR ,subamount VARCHAR,status VARCHAR, paydate dateTime,fb_id VARCHAR,isSynced BOOLEAN,isDeleted BOOLEAN,isEdited BOOLEAN ,notification VARCHAR, offlineId TEXT, serverId INTEGER,local_path VARCHAR,storage_path VARCHAR,serverTime TEXT,created_at default  current_timestamp,updated_at default current_timestamp )")},
        {QStringLiteral("CashRegister"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS CashRegister (id INTEGER PRIMARY KEY AUTOINCREMENT, businessId INTEGER NOT NULL, entryDate TEXT NOT NULL, cashIN REAL NOT NULL DEFAULT 0, cashOUT REAL NOT NULL DEFAULT 0, details TEXT NOT NULL DEFAULT '', customerId INTEGER, local_path TEXT NOT NULL DEFAULT '', storage_path TEXT NOT NULL DEFAULT '', fb_id TEXT NOT NULL DEFAULT '', offlineId TEXT, serverId INTEGER, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0, serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL)")},
        {QStringLiteral("Notifications"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Notifications (id INTEGER PRIMARY KEY AUTOINCREMENT, entryDate TEXT NOT NULL, cName TEXT NOT NULL, cPhone TEXT NOT NULL DEFAULT '', amount TEXT NOT NULL DEFAULT '', balance TEXT NOT NULL DEFAULT '', currency TEXT DEFAULT '₨', offlineId TEXT, serverId INTEGER, details TEXT NOT NULL DEFAULT '', ledgerLink TEXT DEFAULT NULL, isSeen BOOLEAN DEFAULT 0, isPost BOOLEAN DEFAULT 0, type BOOLEAN DEFAULT 0, created_at TEXT NOT NULL)")},
        {QStringLiteral("TransactionImages"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS TransactionImages (id INTEGER PRIMARY KEY AUTOINCREMENT, trxId INTEGER NOT NULL, local_path TEXT DEFAULT '', storage_path TEXT DEFAULT '', fb_id TEXT DEFAULT '', isSynced BOOLEAN DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("Invites"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Invites (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, phone TEXT NOT NULL, status INTEGER DEFAULT 0, fbId TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("CashImages"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS CashImages (id INTEGER PRIMARY KEY AUTOINCREMENT, trxId INTEGER NOT NULL, local_path TEXT DEFAULT '', storage_path TEXT DEFAULT '', fb_id TEXT DEFAULT '', isSynced BOOLEAN DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("ClientAccounts"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ClientAccounts (id INTEGER PRIMARY KEY AUTOINCREMENT, clientId INTEGER NOT NULL, accountHolderName TEXT, bankName TEXT, bankShortName TEXT, accountNumber TEXT, fb_id TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0, isDefault BOOLEAN DEFAULT 0, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("Items"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Items (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, name TEXT, unit TEXT, qty REAL DEFAULT 0, costPrice REAL DEFAULT 0, sellingPrice REAL DEFAULT 0, stockValue REAL DEFAULT 0, fbId TEXT, local_path TEXT, storage_path TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0, serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("ItemsDetail"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS ItemsDetail (id INTEGER PRIMARY KEY AUTOINCREMENT, itemId INTEGER NOT NULL, bill TEXT DEFAULT '', entryDate TEXT NOT NULL, stockIN REAL DEFAULT 0, stockOUT REAL DEFAULT 0, amount REAL DEFAULT 0, subamount REAL DEFAULT 0, unitPrice REAL DEFAULT 0, details TEXT, source TEXT, local_path TEXT, storage_path TEXT, fbId TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0, serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("Invoice"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Invoice (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, cId INTEGER, bill INTEGER NOT NULL, entryDate TEXT NOT NULL, amount REAL DEFAULT 0, subamount REAL DEFAULT 0, details TEXT, status TEXT, local_path TEXT, storage_path TEXT, fbId TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("Staff"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Staff (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, entryDate TEXT NOT NULL, joiningDate TEXT NOT NULL,  name TEXT, number TEXT, time_period TEXT, salary REAL DEFAULT 0, overtime_salary REAL DEFAULT 0,storage_path TEXT,working_hour TEXT,overtime_hour TEXT, fbId TEXT, accId TEXT, bankName TEXT, accNumber TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("Attendance"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, staffId INTEGER NOT NULL, entryDate TEXT NOT NULL,todaysalary REAL DEFAULT 0, overtime_salary REAL DEFAULT 0,storage_path TEXT,working_hour TEXT,overtime_hour TEXT,late_time TEXT,late_fine REAL DEFAULT 0,totalSalary REAL DEFAULT 0, fbId TEXT, isSynced BOOLEAN DEFAULT 0, isPresent BOOLEAN DEFAULT 0, isPaid BOOLEAN DEFAULT 0, isAbsent BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("Salary"),
         QStringLiteral("CREATE TABLE IF NOT EXISTS Salary (id INTEGER PRIMARY KEY AUTOINCREMENT, bId INTEGER NOT NULL, staffId INTEGER NOT NULL, entryDate TEXT NOT NULL, paymentDate TEXT NOT NULL, amount REAL DEFAULT 0, fbId TEXT, details TEXT, isSynced BOOLEAN DEFAULT 0, isEdited BOOLEAN DEFAULT 0, isAdvance BOOLEAN DEFAULT 0, isDeleted BOOLEAN DEFAULT 0,serverTime TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, offlineId TEXT, serverId INTEGER)")},
        {QStringLiteral("FeedAnswers"), SQLHelper::kFeedAnswersTable},
    };
    return list;
}

// The comparison with sqlite_master is case-sensitive, although SQLite treats table names as
// case-insensitive elsewhere. The name has to be spelled as it was when the table was made.
bool tableExists(const QString &table)
{
    auto query = SqlExec::run(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table},
        Q_FUNC_INFO);
    return query && query->next();
}

} // namespace

// Gives the number that addColumnsForCount compares with its steps. A result of -1 means that the
// name was not resolved or the query gave no row; like 0 it matches no step, as the counts listed
// there start at 8.
int SQLHelper::columnCountOf(const QString &table)
{
    const auto name = SqlIdentifiers::table(table);
    if (!name)
        return -1;
    // A missing table has no columns: it counts 0 and matches no step.
    auto query = SqlExec::run(QStringLiteral("SELECT count(*) FROM pragma_table_info(?)"), {*name},
                              Q_FUNC_INFO);
    if (!query || !query->next())
        return -1;
    return query->value(0).toInt();
}

// These wrappers fix the table name so that a caller cannot misspell it. The one for stock reads
// ItemsDetail, not Items.
int SQLHelper::columnCountOfClients() { return columnCountOf(QStringLiteral("Clients")); }
int SQLHelper::columnCountOfTransactionImages() { return columnCountOf(QStringLiteral("TransactionImages")); }
int SQLHelper::columnCountOfTransactions() { return columnCountOf(QStringLiteral("Transactions")); }
int SQLHelper::columnCountOfInvoice() { return columnCountOf(QStringLiteral("Invoice")); }
int SQLHelper::columnCountOfStock() { return columnCountOf(QStringLiteral("ItemsDetail")); }
int SQLHelper::columnCountOfBusiness() { return columnCountOf(QStringLiteral("Business")); }
int SQLHelper::columnCountOfCashRegister() { return columnCountOf(QStringLiteral("CashRegister")); }
int SQLHelper::columnCountOfStaff() { return columnCountOf(QStringLiteral("Staff")); }
int SQLHelper::columnCountOfAttendance() { return columnCountOf(QStringLiteral("Attendance")); }
int SQLHelper::columnCountOfSalary() { return columnCountOf(QStringLiteral("Salary")); }

// Applies the one step that fits the table and its count, if there is one. True means that a step
// matched, not that each column was added, since addColumn logs a failure and the loop goes on.
// The count has to be read before any column is added to the table: Clients at 21 matches a step,
// while at 22 it matches none and is left to checkAndAlterTables.
bool SQLHelper::addColumnsForCount(const QString &table, int count)
{
    for (const CountStep &step : countSteps()) {
        // Both parts have to fit: 22 columns alone could mean ItemsDetail, Business, Staff or
        // Attendance, which each lack something different.
        if (table != QLatin1String(step.table) || count != step.count)
            continue;
        qCDebug(lcDb) << "schema upgrade:" << step.name << "on" << table << "with" << count << "columns";
        for (const QString &column : step.columns)
            addColumn(table, column);
        // Stopping here keeps a second step from running on a count that is out of date once the
        // columns above have been added.
        return true;
    }
    return false;
}

// Returns the names in table order with their declared spelling. An unresolved name, a failed
// query and a missing table all give an empty list, and checkAndAlterTables relies on that to pass
// over such a table.
QStringList SQLHelper::getColumnNames(const QString &table)
{
    QStringList names;
    const auto name = SqlIdentifiers::table(table);
    if (!name)
        return names;
    // The table's declared columns, whether or not it holds rows.
    auto query = SqlExec::run(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {*name},
                              Q_FUNC_INFO);
    while (query && query->next())
        names.append(query->value(0).toString());
    return names;
}

// Compares each table with requiredColumns by name and adds what is absent, so it works whatever
// the column count is and a second run adds nothing. An empty list for `only` means no
// restriction. A caller that passes on the result of ChangeVersion has to bear in mind that an
// empty result selects every table, not none.
void SQLHelper::checkAndAlterTables(const QStringList &only)
{
    for (const auto &[table, required] : requiredColumns()) {
        if (!only.isEmpty() && !only.contains(table))
            continue;
        const QStringList present = getColumnNames(table);
        // No columns: the table is missing (ChangeVersion makes it) or unreadable.
        if (present.isEmpty())
            continue;
        // SQLite compares column names without regard to case, so a file that has imagecount
        // already has ImageCount. Without the lower-casing on both sides the ALTER would be tried
        // and fail as a duplicate on every run.
        QSet<QString> lower;
        for (const QString &column : present)
            lower.insert(column.toLower());
        for (const QString &column : required) {
            if (!lower.contains(column.toLower()))
                addColumn(table, column);
        }
    }
}

// Runs every creation statement and returns the names of the tables that were not there before.
// Their layouts may still lack columns, so checkAndAlterTables has to follow before queries use
// them.
QStringList SQLHelper::ChangeVersion()
{
    QStringList created;
    for (const auto &[table, statement] : missingTableStatements()) {
        // This has to be asked before the statement runs: with IF NOT EXISTS the exec succeeds
        // whether or not it made anything, and afterwards the table exists in both cases.
        const bool existed = tableExists(table);
        QSqlQuery query(db());
        if (!query.exec(statement)) {
            qCWarning(lcDb) << Q_FUNC_INFO << table << query.lastError().text();
            // One table that cannot be made does not hold back the others; it is left out of the
            // returned list.
            continue;
        }
        if (!existed)
            created.append(table);
    }
    return created;
}

namespace {

// The columns of a table as a statement lays it out, lower case: read from a
// table made from the statement in a scratch database in memory.
QHash<QString, QSet<QString>> columnsOf(const QStringList &statements)
{
    QHash<QString, QSet<QString>> columns;
    // A connection name of its own keeps the scratch database apart from the application's
    // connection. Both calls of this helper use the same name, so each has to remove it before the
    // next one starts.
    const QString name = QStringLiteral("tolvarane-layout");
    {
        // The inner block ends the life of this handle before removeDatabase runs. Qt requires
        // that no QSqlDatabase or open query still uses a connection when it is removed.
        QSqlDatabase scratch = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        scratch.setDatabaseName(QStringLiteral(":memory:"));
        // If the database does not open, the result stays empty, and the caller then has no
        // columns to demand.
        if (scratch.open()) {
            for (const QString &statement : statements)
                QSqlQuery(scratch).exec(statement);
            QSqlQuery tables(scratch);
            // Asking SQLite for the tables avoids parsing the CREATE texts. Statements that make
            // something other than a table may be in the list too, as the type test leaves their
            // objects out. SQLite's own sqlite_sequence table, made for AUTOINCREMENT, does
            // appear.
            tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (tables.next()) {
                const QString table = tables.value(0).toString();
                QSqlQuery info(scratch);
                info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
                info.addBindValue(table);
                info.exec();
                while (info.next())
                    columns[table].insert(info.value(0).toString().toLower());
            }
        }
        scratch.close();
    }
    QSqlDatabase::removeDatabase(name);
    return columns;
}

// Per table, the columns every layout a file may have holds: in the creation
// layout and in the one a missing table is made with, less what the upgrade adds.
const QHash<QString, QSet<QString>> &columnsEveryLayoutHas()
{
    // Built on first use and kept for the life of the process, because it creates two scratch
    // databases and its inputs are fixed statement lists.
    static const QHash<QString, QSet<QString>> required = [] {
        QStringList lateStatements;
        for (const auto &entry : missingTableStatements())
            lateStatements.append(entry.second);
        const auto created = columnsOf(SQLHelper::creationStatements());
        auto late = columnsOf(lateStatements);
        for (auto it = late.begin(); it != late.end(); ++it) {
            // Only columns found in both layouts remain. value() gives an empty set for a table
            // the creation statements do not make, so such a table ends up demanding nothing.
            // Table names are hash keys here, so both lists have to spell them alike.
            it.value().intersect(created.value(it.key()));
            for (auto column = it.value().begin(); column != it.value().end();) {
                bool added = false;
                // The set holds lower-case names and requiredColumns mixed case, hence the
                // case-insensitive search. For Transactions, offlineid, serverid and imagecount
                // are dropped this way, since an older file may still lack them before the
                // upgrade.
                for (const auto &entry : requiredColumns())
                    added = added || (entry.first == it.key()
                                      && entry.second.contains(*column, Qt::CaseInsensitive));
                // erase returns the iterator to the next element; advancing the erased one instead
                // would be undefined.
                column = added ? it.value().erase(column) : std::next(column);
            }
        }
        return late;
    }();
    return required;
}

} // namespace

// Reports, without changing the file, which columns it lacks that the upgrade would not add.
// Entries have the form Table.column with the column in lower case, such as Clients.amount. It
// reads the connection passed in, which here hides the class's own db(), so a file can be examined
// through another connection.
QStringList SQLHelper::missingReadColumns(QSqlDatabase db)
{
    QStringList missing;
    const auto &required = columnsEveryLayoutHas();
    for (auto it = required.cbegin(); it != required.cend(); ++it) {
        QSqlQuery info(db);
        info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.addBindValue(it.key());
        // A table whose columns cannot be queried is passed over and adds nothing to the list.
        if (!info.exec())
            continue;
        QSet<QString> present;
        while (info.next())
            present.insert(info.value(0).toString().toLower());
        if (present.isEmpty())
            continue; // missing altogether: the upgrade makes it
        for (const QString &column : it.value())
            if (!present.contains(column))
                missing.append(it.key() + QLatin1Char('.') + column);
    }
    // QHash has no fixed iteration order; sorting gives the same list for the same file each time.
    missing.sort();
    return missing;
}
