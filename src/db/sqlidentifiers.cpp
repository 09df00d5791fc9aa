// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlidentifiers.h"

#include <QHash>
#include <QStringList>

namespace {

// Turns a table or column name supplied at run time into the spelling held in a fixed in-memory
// list, or into nothing when the list has no such name. Both public lookups go through the same
// case-blind table search; the column lookup then scans just the columns of the table it found.
// The list is built on first use, is constant from then on and is the only state the lookups
// share, so they can be called in any order. The database itself isn't consulted, so a schema
// change has to be repeated here by hand.
struct Table
{
    // Doubles as search key and answer: it is compared without case but handed back as written, so
    // its spelling here is what callers get.
    QString name;
    // Scoped to this one table, because similar columns are spelled differently across the schema:
    // Business has fb_id while Items has fbId. Order carries no meaning for the lookups, which
    // compare names and don't use positions.
    QStringList columns;
};

// Every table and column of the current layout: the creation statements plus
// what the start-up upgrade adds (CashRegister.ImageCount, the ImagesCount
// columns, UserUpdate's sync ids).
const QList<Table> &tables()
{
    // Built once, on the first call; C++ makes that initialisation thread-safe, and since the list
    // is const, later readers need no lock. A column left out here is refused by column() even if
    // the database has it, while one listed here but absent from the database passes the lookup
    // and fails only when the SQL runs. Names within one table, and the table names themselves,
    // must differ by more than case, since the searches stop at the first match. ImageCount and
    // ImagesCount are separate columns, and CashRegister, ItemsDetail and Invoice carry both.
    static const QList<Table> list = {
        {QStringLiteral("ZUDARUDUZIACCOUNT"),
         {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("cName"),
          QStringLiteral("amount"), QStringLiteral("date"), QStringLiteral("phone"),
          QStringLiteral("total"), QStringLiteral("details"), QStringLiteral("subamount"),
          QStringLiteral("plus"), QStringLiteral("minus"), QStringLiteral("photo"),
          QStringLiteral("dateTime"), QStringLiteral("Khata")}},
        {QStringLiteral("USERS"),
         {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("cName"),
          QStringLiteral("phone"), QStringLiteral("amount"), QStringLiteral("subamount"),
          QStringLiteral("date"), QStringLiteral("status"), QStringLiteral("first"),
          QStringLiteral("Zero"), QStringLiteral("paydate"), QStringLiteral("plus"),
          QStringLiteral("minus"), QStringLiteral("dateTime"),
          QStringLiteral("notification"), QStringLiteral("Khata")}},
        {QStringLiteral("BCARDS"),
         {QStringLiteral("id"), QStringLiteral("bName"), QStringLiteral("name"),
          QStringLiteral("phone"), QStringLiteral("email"), QStringLiteral("tagline"),
          QStringLiteral("address")}},
        {QStringLiteral("UserUpdate"),
         {QStringLiteral("id"), QStringLiteral("phone"), QStringLiteral("otp"),
          QStringLiteral("token"), QStringLiteral("fb_id"), QStringLiteral("isSynced"),
          QStringLiteral("offlineId"), QStringLiteral("serverId")}},
        {QStringLiteral("Business"),
         {QStringLiteral("id"), QStringLiteral("user_id"), QStringLiteral("name"),
          QStringLiteral("phone"), QStringLiteral("gender"), QStringLiteral("owner_name"),
          QStringLiteral("currency"), QStringLiteral("email"), QStringLiteral("type"),
          QStringLiteral("category"), QStringLiteral("customer_gave"),
          QStringLiteral("customer_got"), QStringLiteral("supplier_purchase"),
          QStringLiteral("supplier_payment"), QStringLiteral("bank_in"),
          QStringLiteral("back_out"), QStringLiteral("address"), QStringLiteral("city"),
          QStringLiteral("fb_id"), QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("isSynced"), QStringLiteral("isDeleted"),
          QStringLiteral("isEdited"), QStringLiteral("tagline"),
          QStringLiteral("local_path"), QStringLiteral("storage_path"),
          QStringLiteral("serverTime"), QStringLiteral("trxDone"),
          QStringLiteral("cashDone"), QStringLiteral("billDone"),
          QStringLiteral("itemDone"), QStringLiteral("staffDone"),
          QStringLiteral("created_at"), QStringLiteral("updated_at")}},
        {QStringLiteral("Transactions"),
         {QStringLiteral("id"), QStringLiteral("customer_id"), QStringLiteral("amount"),
          QStringLiteral("subamount"), QStringLiteral("image"), QStringLiteral("notes"),
          QStringLiteral("date"), QStringLiteral("sms"), QStringLiteral("ImageCount"),
          QStringLiteral("fb_id"), QStringLiteral("isSynced"), QStringLiteral("isDeleted"),
          QStringLiteral("isEdited"), QStringLiteral("local_path"),
          QStringLiteral("storage_path"), QStringLiteral("serverTime"),
          QStringLiteral("created_at"), QStringLiteral("offlineId"),
          QStringLiteral("serverId"), QStringLiteral("updated_at")}},
        {QStringLiteral("Clients"),
         {QStringLiteral("id"), QStringLiteral("business_id"), QStringLiteral("type"),
          QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("phone2"),
          QStringLiteral("cnic"), QStringLiteral("amount"), QStringLiteral("subamount"),
          QStringLiteral("status"), QStringLiteral("paydate"), QStringLiteral("fb_id"),
          QStringLiteral("isSynced"), QStringLiteral("isDeleted"),
          QStringLiteral("isEdited"), QStringLiteral("notification"),
          QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("local_path"), QStringLiteral("storage_path"),
          QStringLiteral("serverTime"), QStringLiteral("created_at"),
          QStringLiteral("updated_at")}},
        {QStringLiteral("CashRegister"),
         {QStringLiteral("id"), QStringLiteral("businessId"), QStringLiteral("entryDate"),
          QStringLiteral("cashIN"), QStringLiteral("cashOUT"), QStringLiteral("details"),
          QStringLiteral("customerId"), QStringLiteral("local_path"),
          QStringLiteral("storage_path"), QStringLiteral("fb_id"),
          QStringLiteral("isSynced"), QStringLiteral("isEdited"),
          QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("isDeleted"), QStringLiteral("serverTime"),
          QStringLiteral("created_at"), QStringLiteral("updated_at"),
          QStringLiteral("ImageCount"), QStringLiteral("ImagesCount")}},
        {QStringLiteral("Notifications"),
         {QStringLiteral("id"), QStringLiteral("entryDate"), QStringLiteral("cName"),
          QStringLiteral("cPhone"), QStringLiteral("amount"), QStringLiteral("offlineId"),
          QStringLiteral("serverId"), QStringLiteral("balance"),
          QStringLiteral("currency"), QStringLiteral("details"),
          QStringLiteral("ledgerLink"), QStringLiteral("isSeen"), QStringLiteral("isPost"),
          QStringLiteral("type"), QStringLiteral("created_at")}},
        {QStringLiteral("TransactionImages"),
         {QStringLiteral("id"), QStringLiteral("trxId"), QStringLiteral("local_path"),
          QStringLiteral("storage_path"), QStringLiteral("fb_id"),
          QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("isSynced"), QStringLiteral("created_at"),
          QStringLiteral("updated_at")}},
        {QStringLiteral("Invites"),
         {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("offlineId"),
          QStringLiteral("serverId"), QStringLiteral("phone"), QStringLiteral("status"),
          QStringLiteral("fbId"), QStringLiteral("created_at")}},
        {QStringLiteral("CashImages"),
         {QStringLiteral("id"), QStringLiteral("trxId"), QStringLiteral("local_path"),
          QStringLiteral("storage_path"), QStringLiteral("fb_id"),
          QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("isSynced"), QStringLiteral("created_at"),
          QStringLiteral("updated_at")}},
        {QStringLiteral("ClientAccounts"),
         {QStringLiteral("id"), QStringLiteral("clientId"),
          QStringLiteral("accountHolderName"), QStringLiteral("bankName"),
          QStringLiteral("bankShortName"), QStringLiteral("accountNumber"),
          QStringLiteral("fb_id"), QStringLiteral("isSynced"), QStringLiteral("isEdited"),
          QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("isDeleted"), QStringLiteral("isDefault"),
          QStringLiteral("created_at"), QStringLiteral("updated_at")}},
        {QStringLiteral("Items"),
         {QStringLiteral("id"), QStringLiteral("bId"), QStringLiteral("name"),
          QStringLiteral("unit"), QStringLiteral("qty"), QStringLiteral("costPrice"),
          QStringLiteral("sellingPrice"), QStringLiteral("stockValue"),
          QStringLiteral("fbId"), QStringLiteral("local_path"),
          QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("storage_path"), QStringLiteral("isSynced"),
          QStringLiteral("isEdited"), QStringLiteral("isDeleted"),
          QStringLiteral("serverTime"), QStringLiteral("created_at"),
          QStringLiteral("updated_at")}},
        {QStringLiteral("ItemsDetail"),
         {QStringLiteral("id"), QStringLiteral("itemId"), QStringLiteral("bill"),
          QStringLiteral("entryDate"), QStringLiteral("stockIN"),
          QStringLiteral("ImageCount"), QStringLiteral("stockOUT"),
          QStringLiteral("amount"), QStringLiteral("subamount"),
          QStringLiteral("offlineId"), QStringLiteral("serverId"),
          QStringLiteral("unitPrice"), QStringLiteral("details"), QStringLiteral("source"),
          QStringLiteral("local_path"), QStringLiteral("storage_path"),
          QStringLiteral("fbId"), QStringLiteral("isSynced"), QStringLiteral("isEdited"),
          QStringLiteral("isDeleted"), QStringLiteral("serverTime"),
          QStringLiteral("created_at"), QStringLiteral("updated_at"),
          QStringLiteral("ImagesCount")}},
        {QStringLiteral("Invoice"),
         {QStringLiteral("id"), QStringLiteral("bId"), QStringLiteral("cId"),
          QStringLiteral("bill"), QStringLiteral("entryDate"),
          QStringLiteral("ImageCount"), QStringLiteral("amount"),
          QStringLiteral("subamount"), QStringLiteral("details"), QStringLiteral("status"),
          QStringLiteral("local_path"), QStringLiteral("offlineId"),
          QStringLiteral("serverId"), QStringLiteral("storage_path"),
          QStringLiteral("fbId"), QStringLiteral("isSynced"), QStringLiteral("isEdited"),
          QStringLiteral("isDeleted"), QStringLiteral("serverTime"),
          QStringLiteral("created_at"), QStringLiteral("updated_at"),
          QStringLiteral("ImagesCount")}},
        {QStringLiteral("Staff"),
         {QStringLiteral("id"), QStringLiteral("bId"), QStringLiteral("entryDate"),
          QStringLiteral("joiningDate"), QStringLiteral("name"), QStringLiteral("number"),
          QStringLiteral("time_period"), QStringLiteral("salary"),
          QStringLiteral("overtime_salary"), QStringLiteral("offlineId"),
          QStringLiteral("serverId"), QStringLiteral("storage_path"),
          QStringLiteral("working_hour"), QStringLiteral("overtime_hour"),
          QStringLiteral("fbId"), QStringLiteral("accId"), QStringLiteral("bankName"),
          QStringLiteral("accNumber"), QStringLiteral("isSynced"),
          QStringLiteral("isEdited"), QStringLiteral("isDeleted"),
          QStringLiteral("serverTime"), QStringLiteral("created_at"),
          QStringLiteral("updated_at")}},
        {QStringLiteral("Attendance"),
         {QStringLiteral("id"), QStringLiteral("bId"), QStringLiteral("staffId"),
          QStringLiteral("entryDate"), QStringLiteral("todaysalary"),
          QStringLiteral("overtime_salary"), QStringLiteral("storage_path"),
          QStringLiteral("working_hour"), QStringLiteral("offlineId"),
          QStringLiteral("serverId"), QStringLiteral("overtime_hour"),
          QStringLiteral("late_time"), QStringLiteral("late_fine"),
          QStringLiteral("totalSalary"), QStringLiteral("fbId"),
          QStringLiteral("isSynced"), QStringLiteral("isPresent"),
          QStringLiteral("isPaid"), QStringLiteral("isAbsent"), QStringLiteral("isEdited"),
          QStringLiteral("isDeleted"), QStringLiteral("serverTime"),
          QStringLiteral("created_at"), QStringLiteral("updated_at")}},
        {QStringLiteral("Salary"),
         {QStringLiteral("id"), QStringLiteral("bId"), QStringLiteral("staffId"),
          QStringLiteral("entryDate"), QStringLiteral("paymentDate"),
          QStringLiteral("amount"), QStringLiteral("offlineId"),
          QStringLiteral("serverId"), QStringLiteral("fbId"), QStringLiteral("details"),
          QStringLiteral("isSynced"), QStringLiteral("isEdited"),
          QStringLiteral("isAdvance"), QStringLiteral("isDeleted"),
          QStringLiteral("serverTime"), QStringLiteral("created_at"),
          QStringLiteral("updated_at")}},
        {QStringLiteral("FeedAnswers"),
         {QStringLiteral("id"), QStringLiteral("answer"), QStringLiteral("syncTime"),
          QStringLiteral("groupAt"), QStringLiteral("keyAt"), QStringLiteral("recordAt"),
          QStringLiteral("arrived")}},
    };
    // Handing out a reference to the static object is what lets find() return a pointer into it:
    // the elements stay in place after this call, until the program's statics are destroyed at
    // exit.
    return list;
}

// Linear search shared by table() and column(), so both agree on which names count as known. The
// pointer refers to an element of the static list: callers must not delete it, and null means no
// match. An empty name gives null too, as no entry has an empty name.
const Table *find(const QString &name)
{
    // The loop variable has to be a reference. With a copy per pass, the address returned below
    // would point at a local that is gone once the function returns.
    for (const Table &table : tables()) {
        // The whole name must match apart from case; nothing is trimmed or unquoted. "users" finds
        // USERS, but "users " with a trailing space or a name in quotes finds nothing.
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    // Reached after every entry has been compared, so an unknown name costs one pass over the
    // table list and no column is looked at.
    return nullptr;
}

} // namespace

// SQLite matches identifiers without regard to case, so the lists do too; the
// answer is always the schema's own spelling.
std::optional<QString> SqlIdentifiers::table(const QString &name)
{
    // Returns the list's string and not the argument, so text from the caller doesn't travel on
    // into the SQL. This matters beyond looks: Qt folds case for all of Unicode while SQLite folds
    // ASCII letters only, so a name can match here and still be a different identifier to SQLite.
    // Callers should therefore use the result and drop what they passed in.
    if (const Table *table = find(name))
        return table->name;
    // An empty optional, not an empty string, so a caller has to test for a miss before it can
    // build a statement.
    return std::nullopt;
}

// Checks the column against its own table, so a name valid elsewhere is still refused:
// ("Transactions", "imagecount") gives ImageCount, but ("Transactions", "ImagesCount") gives
// nothing. Only the column's spelling comes back; a caller that also puts the table name into SQL
// has to get that from table().
std::optional<QString> SqlIdentifiers::column(const QString &table, const QString &name)
{
    // Uses find() directly because the column list is needed, which table() doesn't expose; inside
    // this function the parameter also hides the method of that name.
    const Table *found = find(table);
    // Must come before the loop, which dereferences the pointer. An unknown table gives the same
    // empty result as an unknown column, so callers can't tell the two apart.
    if (!found)
        return std::nullopt;
    // Iterates by reference to avoid copying strings; the match is copied into the returned
    // optional, so the caller's result doesn't depend on the list.
    for (const QString &column : found->columns) {
        // Just the bare column name matches. A prefixed one such as "d.amount" isn't found even
        // though ItemsDetail has amount, so an alias has to be added after the lookup. Underscores
        // count as well: for Items, "FBID" gives fbId, but "fb_id" gives nothing.
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    // The table is known but has no such column. No other table is tried, which keeps a column
    // from being paired with a table that lacks it.
    return std::nullopt;
}
