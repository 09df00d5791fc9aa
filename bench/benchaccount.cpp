// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "benchaccount.h"

#include "benchcapi.h"

#include <sqlhelper.h>
#include <transactionguard.h>

#include <parentclass.h>
#include <textform.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

const QString kCurrency = QStringLiteral("Pakistan Rupee-₨");
// UTC: local times would read the zone files for every row.
const QDateTime kFirstDay(QDate(2021, 1, 1), QTime(9, 0), Qt::UTC);

// Businesses 2 and 3 share the small figures. partyId() adds these counts up, so a change here
// moves the ids of the parties that follow.
int partiesOf(int business, const BenchAccount::Figures &figures)
{
    return business == 1 ? figures.parties : figures.smallParties;
}

// The long ledger item is not counted here, which is why ledgerItemId() can take the first id
// after these items.
int itemsOf(int business, const BenchAccount::Figures &figures)
{
    return business == 1 ? figures.items : figures.smallItems;
}

// Counts from kFirstDay in minutes: 1440 gives 09:00 on 2 January 2021. The result depends on the
// argument alone, so generated rows come out the same on each run.
QString timeAt(qint64 minutes)
{
    return kFirstDay.addSecs(minutes * 60).toString(TextForm::kStorage);
}

// Binds by position, so the list must follow the order of the placeholders in the SQL. The
// statement stays prepared afterwards, and the next row just overwrites the bound values. On false
// the generating callers give up the whole account.
bool run(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    if (query.exec())
        return true;
    qWarning() << "bench account: insert failed:" << query.lastError().text();
    return false;
}

// Called once per statement, ahead of the row loops, so that SQLite parses the SQL once and not
// for each row.
bool prepare(QSqlQuery &query, const QString &sql)
{
    if (query.prepare(sql))
        return true;
    qWarning() << "bench account: prepare failed:" << query.lastError().text();
    return false;
}

// Tables and indexes of a new file after its first start, as SQLite keeps them.
QString layout()
{
    // Closes any open handle, so that db() opens the new file and not the old one. The database at
    // databasePath() is deleted here and again at the end, so this must not run on an account
    // worth keeping; start() switches to the temporary folders first.
    SQLHelper::closeForTesting();
    const QString file = SQLHelper::databasePath();
    QFile::remove(file);
    QString text;
    {
        // The block ends the query and the handle before the connection is closed below.
        QSqlDatabase db = SQLHelper::db();
        ParentClass::updateTable();
        QSqlQuery query(db);
        // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY have a NULL sql and are
        // left out. Sorting by name keeps the text the same when only the order of creation
        // changes.
        query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
        while (query.next())
            text += query.value(0).toString() + QLatin1Char('\n');
    }
    SQLHelper::closeForTesting();
    QFile::remove(file);
    return text;
}

} // namespace

/*!
    The staff book of the large business: members of the four salary types,
    every day of their year marked (mostly present, some absent, some paid
    holidays, some overtime and late fines, a few days with only an
    overtime), and a payment on the first of each month.
*/
bool BenchAccount::generateStaff(QSqlDatabase db, const Figures &figures)
{
    // Runs inside the transaction that generate() opened and does not commit. Returning false
    // keeps generate() from reaching its commit.
    QSqlQuery member(db);
    QSqlQuery mark(db);
    QSqlQuery payment(db);
    if (!prepare(member,
                 QStringLiteral("INSERT INTO Staff (id, bId, entryDate, joiningDate, name, number, "
                                "time_period, salary, offlineId, serverId, working_hour, fbId, "
                                "accId, isSynced, isEdited, isDeleted, serverTime, created_at, "
                                "updated_at) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, '8', ?, '', 1, "
                                "0, 0, '', ?, ?)"))
        || !prepare(mark,
                    QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, todaysalary, "
                                   "overtime_salary, working_hour, offlineId, serverId, "
                                   "overtime_hour, late_time, late_fine, totalSalary, fbId, "
                                   "isSynced, isPresent, isPaid, isAbsent, isEdited, isDeleted, "
                                   "serverTime, created_at, updated_at) VALUES (1, ?, ?, ?, ?, "
                                   "'8', ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 0, 0, '', ?, ?)"))
        || !prepare(payment,
                    QStringLiteral("INSERT INTO Salary (bId, staffId, entryDate, paymentDate, "
                                   "amount, offlineId, serverId, fbId, details, isSynced, "
                                   "isEdited, isAdvance, isDeleted, serverTime, created_at, "
                                   "updated_at) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0, 0, '', "
                                   "?, ?)")))
        return false;

    // The three arrays share the index m % 4, so a new type needs an entry in each and a new
    // divisor below.
    static const QString kTypes[] = {QStringLiteral("Monthly"), QStringLiteral("Weekly"),
                                     QStringLiteral("Daily"), QStringLiteral("Hourly")};
    static const double kSalaries[] = {30000, 7000, 1000, 150};
    // The wages follow from the salaries: 30000 over 30 days, 7000 over 7 days, 1000 a day, and
    // 150 an hour for the 8 hours of working_hour.
    static const double kWages[] = {1000, 1000, 1000, 1200}; // a day's wage of each type
    // Both ends count as days, hence the 1: with 365 days the first is 1 July 2024 and the last 30
    // June 2025.
    const QDate first = staffLastDay().addDays(1 - figures.staffDays);
    const QString joined = first.toString(TextForm::kStorageDay);
    qint64 markNumber = 0;
    qint64 paymentNumber = 0;
    for (int m = 0; m < figures.staff; ++m) {
        const int type = m % 4;
        const qint64 id = staffId(m);
        const QString path = staffPath(m);
        const QString stamp = joined + QStringLiteral(" 09:00:00");
        // Adding m makes salaries differ within a type: member 5 is weekly at 7005. The marks
        // still use the round wage of the type. The offline id must be built from the same number
        // as in staffPath(), or the path would name another member.
        if (!run(member, {id, joined, joined, QStringLiteral("Staff %1").arg(m, 3, 10, QLatin1Char('0')),
                          QStringLiteral("+92302%1").arg(id, 7, 10, QLatin1Char('0')), kTypes[type],
                          kSalaries[type] + m, offlineId(ItemKind, 1000000000LL + m),
                          50000000 + id, path, stamp, stamp}))
            return false;
        const double wage = kWages[type];
        for (int d = 0; d < figures.staffDays; ++d) {
            const QString day = first.addDays(d).toString(TextForm::kStorageDay);
            // A cycle of 20 days, shifted by 7 for each member so that they are not all absent
            // together. Kinds 0 to 13 are plain present days, and 17 and 18 are present too, with
            // overtime or a fine. Member 1 on day 7 gets (7 + 7) % 20 = 14, an absence.
            const int kind = (m * 7 + d) % 20;
            const bool absent = kind == 14 || kind == 15;
            const bool paid = kind == 16;
            const bool onlyOvertime = kind == 19;
            const bool present = !absent && !paid && !onlyOvertime;
            const bool overtime = kind == 17 || onlyOvertime;
            const bool late = kind == 18;
            const double today = present ? wage : 0;
            const double extra = overtime ? 180 : 0;
            const double fine = late ? 50 : 0;
            // For a wage of 1000: a plain day gives 1000, overtime 1180, a late day 950, overtime
            // alone 180, an absence 0. A paid holiday gives 1000 here although its todaysalary is
            // 0.
            const double total = paid ? wage : today + extra - fine;
            // Members start at 1000000000, marks at 2000000000 and payments at 3000000000, because
            // they share one kind with the items and would otherwise repeat their offline ids. The
            // number runs on across members.
            const QString offline = offlineId(ItemKind, 2000000000LL + ++markNumber);
            if (!run(mark, {id, day, today, extra, offline, 60000000 + markNumber,
                            overtime ? QStringLiteral("1:30") : QStringLiteral("0"),
                            late ? QStringLiteral("0:30") : QString(QLatin1String("")), fine, total,
                            path + QStringLiteral("/Attendance/") + offline, present ? 1 : 0,
                            paid ? 1 : 0, absent ? 1 : 0, day, day}))
                return false;
        }
        // Steps through the first days of the months. If the period starts in mid-month, the first
        // step lies before it and is skipped: 360 days start on 6 July 2024, so payments begin on
        // 1 August.
        for (QDate month(first.year(), first.month(), 1); month <= staffLastDay();
             month = month.addMonths(1)) {
            if (month < first)
                continue;
            const QString day = month.toString(TextForm::kStorageDay);
            const QString offline = offlineId(ItemKind, 3000000000LL + ++paymentNumber);
            if (!run(payment, {id, day, day, wage * 25, offline, 70000000 + paymentNumber,
                               path + QStringLiteral("/Salary/") + offline,
                               QStringLiteral("Month pay"), day, day}))
                return false;
        }
    }
    return true;
}

BenchAccount::BenchAccount() = default;
// The body of a destructor runs before the members are destroyed, so the database is closed before
// the temporary folder that holds it is removed.
BenchAccount::~BenchAccount()
{
    SQLHelper::closeForTesting();
}

// Gives the process an empty home, so that the benchmark works on its own database and not on the
// user's. Must come before the first use of the database, and the folder lives as long as m_dir
// holds it.
void BenchAccount::useTemporaryFolders()
{
    SQLHelper::closeForTesting();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = m_dir->path();
    for (const char *sub : {"home", "config", "data", "cache"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // These change the environment of the whole process, so programs started from it later see the
    // temporary folders as well.
    qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
}

// Puts the account at databasePath() and returns the seconds spent generating it, 0 when the
// cached file was copied, or -1 on failure. start() tells the first two apart by the value being
// above 0.
double BenchAccount::install(const QString &cacheFile, const Figures &figures)
{
    // Both ways into the database are closed before the file is replaced: on Unix an open
    // connection would go on reading the deleted file.
    BenchCApi::close();
    SQLHelper::closeForTesting();
    const QString target = SQLHelper::databasePath();
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy() does not overwrite, so a file left here would make the copy from the cache
    // fail.
    QFile::remove(target);
    double generated = 0;
    if (!QFileInfo::exists(cacheFile)) {
        QElapsedTimer timer;
        timer.start();
        if (!generate(figures))
            return -1;
        generated = timer.elapsed() / 1000.0;
        // The account is closed before it is copied, so the copy is not taken from a file still in
        // use.
        SQLHelper::closeForTesting();
        QDir().mkpath(QFileInfo(cacheFile).path());
        // Copied under another name and then renamed, so an interrupted copy is not taken for a
        // finished account by the next run.
        if (!QFile::copy(target, cacheFile + QStringLiteral(".part"))
            || !QFile::rename(cacheFile + QStringLiteral(".part"), cacheFile))
            return -1;
        // The generated file already lies at the target, so nothing is copied back.
        return generated;
    }
    if (!QFile::copy(cacheFile, target))
        return -1;
    // On disk before any clock starts: else the first commit of the measured
    // run writes out the whole copy (half a second and more).
    QFile copy(target);
    // Opened for writing without truncation, which leaves the copied rows as they are; fsync()
    // needs the handle of an open file.
    if (!copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0)
        return -1;
    return generated;
}

// The name carries a hash of all that shapes the rows, so a changed table layout or other figures
// lead to a new file and not to a stale one. layout() deletes the current database, so the name
// must be worked out before install() puts the account in place; start() does so by passing it as
// the argument.
QString BenchAccount::cacheFile(const QString &folder, const Figures &figures)
{
    // Bump when the generated rows change.
    const QByteArray generator = "rows-5";
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(generator);
    hash.addData(layout().toUtf8());
    // A figure added to Figures that changes the rows has to go into one of these texts, or
    // accounts of different sizes would share a file.
    hash.addData(QStringLiteral("%1/%2/%3/%4/%5/%6")
                     .arg(figures.parties).arg(figures.entries).arg(figures.cashEntries)
                     .arg(figures.smallParties).arg(figures.smallEntries).arg(figures.smallCashEntries)
                     .toUtf8());
    hash.addData(QStringLiteral("%1/%2/%3/%4/%5/%6")
                     .arg(figures.bigPartyEntries).arg(figures.items).arg(figures.stockMoves)
                     .arg(figures.smallItems).arg(figures.smallStockMoves)
                     .arg(figures.ledgerItemMoves)
                     .toUtf8());
    hash.addData(QStringLiteral("%1/%2").arg(figures.staff).arg(figures.staffDays).toUtf8());
    // Ten hex digits keep 40 bits of the hash, enough to tell a handful of cached accounts apart.
    return folder + QStringLiteral("/bench-account-")
           + QString::fromLatin1(hash.result().toHex().left(10)) + QStringLiteral(".db");
}

// One past the last item of business 3, though the item itself belongs to business 1. With 1000
// items and 100 in each small business, the ordinary ids end at 1200 and this one is 1201.
qint64 BenchAccount::ledgerItemId(const Figures &figures)
{
    return itemId(3, itemsOf(3, figures), figures);
}

// The number must stay below 10000000000, or it would run into the digits of the kind. Kind 2 with
// number 5 gives 170000020000000005.
QString BenchAccount::offlineId(int kind, qint64 number)
{
    // 18 digits like the device's own ids: a fixed time prefix, the kind, the number.
    return QString::number(170000000000000000LL + qint64(kind) * 10000000000LL + number);
}

qint64 BenchAccount::staffId(int member)
{
    return member + 1;
}

// All staff belong to business 1. The marks and payments of a member put their own part behind
// this path.
QString BenchAccount::staffPath(int member)
{
    return businessPath(1) + QStringLiteral("/Staff/") + offlineId(ItemKind, 1000000000LL + member);
}

// A fixed day and not today's date, so that a cached account and a newly generated one hold the
// same days.
QDate BenchAccount::staffLastDay()
{
    return QDate(2025, 6, 30);
}

QString BenchAccount::businessPath(int business)
{
    return offlineId(BusinessKind, business);
}

// Parties count from 0 within a business, while row ids count from 1 and run on through the
// businesses. With 500 parties and 50 in each small business, party 0 of business 2 is 501 and
// party 3 of business 3 is 554. The ids are known before the rows exist, which generate() relies
// on.
qint64 BenchAccount::partyId(int business, int party, const Figures &figures)
{
    qint64 before = 0;
    for (int b = 1; b < business; ++b)
        before += partiesOf(b, figures);
    return before + party + 1;
}

// A fixed distance from the row id: row 501 has server id 100501. serverEntryRecords() names its
// parties by this value, so both must use the same rule.
qint64 BenchAccount::partyServerId(int business, int party, const Figures &figures)
{
    return 100000 + partyId(business, party, figures);
}

// Equals the fb_id that generate() writes for the party, and is the front part of the fb_id of its
// entries.
QString BenchAccount::partyPath(int business, int party, const Figures &figures)
{
    return businessPath(business) + QStringLiteral("/Clients/")
           + offlineId(PartyKind, partyId(business, party, figures));
}

// Numbered like the parties: from 1, running on through the businesses. The long ledger item comes
// after them all.
qint64 BenchAccount::itemId(int business, int item, const Figures &figures)
{
    qint64 before = 0;
    for (int b = 1; b < business; ++b)
        before += itemsOf(b, figures);
    return before + item + 1;
}

// Fills an empty database with three businesses and the staff. The tables come first, since
// statements can only be prepared against tables that exist, and then all rows go into one
// transaction. Any failed step returns false before the commit.
bool BenchAccount::generate(const Figures &figures)
{
    QSqlDatabase db = SQLHelper::db();
    if (!db.isOpen())
        return false;
    ParentClass::updateTable();
    // A page cache that holds the indexes spares the generation re-reading
    // them; it lasts until the handle is closed.
    QSqlQuery cacheSize(db);
    // A negative cache_size counts in KiB, so this is 256 MiB.
    cacheSize.exec(QStringLiteral("PRAGMA cache_size = -262144"));

    // With one transaction for everything, SQLite does not have to sync to disk after each row.
    TransactionGuard guard(db);
    QSqlQuery user(db);
    if (!prepare(user, QStringLiteral("INSERT INTO UserUpdate (phone) VALUES (?)"))
        || !run(user, {QStringLiteral("+923001234567")}))
        return false;

    QSqlQuery business(db);
    QSqlQuery party(db);
    QSqlQuery entry(db);
    QSqlQuery cash(db);
    QSqlQuery item(db);
    QSqlQuery move(db);
    // The fixed values in these statements mark the rows as synced, not edited and not deleted, so
    // the account starts with no such row left to upload.
    if (!prepare(business,
                 QStringLiteral("INSERT INTO Business (id, user_id, name, phone, gender, owner_name, "
                                "currency, type, category, address, city, fb_id, offlineId, "
                                "serverId, isSynced, isDeleted, isEdited, local_path, storage_path, "
                                "serverTime, created_at, updated_at) VALUES (?, 1, ?, ?, '', ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, 1, 0, 0, '', '', '', ?, ?)"))
        || !prepare(party,
                    QStringLiteral("INSERT INTO Clients (id, business_id, type, name, phone, phone2, "
                                   "cnic, amount, subamount, status, paydate, fb_id, isSynced, "
                                   "isDeleted, isEdited, notification, offlineId, serverId, "
                                   "local_path, storage_path, serverTime, created_at, updated_at) "
                                   "VALUES (?, ?, ?, ?, ?, '', '', ?, ?, '', '', ?, 1, 0, 0, '', ?, "
                                   "?, '', '', '', ?, ?)"))
        || !prepare(entry,
                    QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, notes, "
                                   "date, sms, ImageCount, fb_id, isSynced, isDeleted, isEdited, "
                                   "local_path, storage_path, serverTime, created_at, offlineId, "
                                   "serverId, updated_at) VALUES (?, ?, ?, ?, ?, 0, 0, ?, 1, 0, 0, "
                                   "'', '', '', ?, ?, ?, ?)"))
        || !prepare(cash,
                    QStringLiteral("INSERT INTO CashRegister (businessId, entryDate, cashIN, cashOUT, "
                                   "details, local_path, storage_path, fb_id, isSynced, isEdited, "
                                   "offlineId, serverId, isDeleted, serverTime, created_at, "
                                   "updated_at, ImageCount) VALUES (?, ?, ?, ?, ?, '', '', ?, 1, 0, "
                                   "?, ?, 0, '', ?, ?, 0)"))
        || !prepare(item,
                    QStringLiteral("INSERT INTO Items (id, bId, name, unit, qty, costPrice, "
                                   "sellingPrice, stockValue, fbId, local_path, offlineId, serverId, "
                                   "storage_path, isSynced, isEdited, isDeleted, serverTime, "
                                   "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, '', "
                                   "?, ?, '', 1, 0, 0, '', ?, ?)"))
        || !prepare(move,
                    QStringLiteral("INSERT INTO ItemsDetail (itemId, bill, entryDate, stockIN, "
                                   "ImageCount, stockOUT, amount, subamount, offlineId, serverId, "
                                   "unitPrice, details, source, local_path, storage_path, fbId, "
                                   "isSynced, isEdited, isDeleted, serverTime, created_at, "
                                   "updated_at) VALUES (?, '', ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, '', "
                                   "'', ?, 1, 0, 0, '', ?, ?)")))
        return false;

    // The counters run on through all three businesses, which keeps offline and server ids from
    // repeating within a table. Server ids start at a different ten million for entries, cash,
    // stock moves and items.
    qint64 entryNumber = 0;
    qint64 cashNumber = 0;
    qint64 moveNumber = 0;
    for (int b = 1; b <= 3; ++b) {
        const QString created = timeAt(0);
        if (!run(business, {b, QStringLiteral("Shop %1").arg(b), QStringLiteral("+92300%1").arg(b, 7, 10, QLatin1Char('0')),
                            QStringLiteral("Owner %1").arg(b), kCurrency, QStringLiteral("Retail"),
                            QStringLiteral("Grocery"), QStringLiteral("Main Road %1").arg(b),
                            QStringLiteral("Lahore"), businessPath(b), businessPath(b),
                            businessServerId(b), created, created}))
            return false;

        const int parties = partiesOf(b, figures);
        const int entries = b == 1 ? figures.entries : figures.smallEntries;
        const int cashEntries = b == 1 ? figures.cashEntries : figures.smallCashEntries;
        // Filled while the entries are written. The parties are inserted after them, so that their
        // cached amounts agree with the sum of their entries.
        QList<double> balances(parties, 0.0);
        // Entries are spread evenly over three years and over the parties; the
        // large business's first party takes its share among them, so its
        // ledger's rows lie scattered over the table as a busy party's do.
        const qint64 big = b == 1 && parties > 1 ? qBound(0, figures.bigPartyEntries, entries) : 0;
        // Counts the entries that did not go to the first party, so that the rest are dealt out in
        // turn without gaps.
        int other = 0;
        for (int n = 0; n < entries; ++n) {
            // The plain case deals entries out in turn. A business with entries needs at least one
            // party, because the count is the divisor.
            int p = n % parties;
            if (big > 0) {
                // True each time the running share passes a whole number, which happens exactly
                // big times. With big 3 of 10 entries: n = 3 (12 / 10 against 9 / 10), n = 6 and n
                // = 9. The qint64 keeps the product from overflowing with large figures.
                const bool ofBig = (qint64(n) + 1) * big / entries > qint64(n) * big / entries;
                // The others go in turn to parties 1 and up. big is above 0 only with at least two
                // parties, so the divisor is not 0.
                p = ofBig ? 0 : 1 + other++ % (parties - 1);
            }
            const qint64 number = ++entryNumber;
            const bool gave = (number % 3) != 0;
            // Gives 100 to 2574.75 in steps of a quarter: number 1 gives 100 + 37 / 4 = 109.25.
            // Quarters are exact in a double, so the balances pick up no rounding errors.
            const double value = 100 + double((number * 37) % 9900) / 4;
            // Above zero means that more was given to the party than came back.
            balances[p] += gave ? value : -value;
            // 1576800 minutes are 1095 days. n starts again for each business, so each of them
            // covers the same three years: with 1000 entries, entry 500 falls 788400 minutes in,
            // halfway through.
            const QString when = timeAt(qint64(n) * 1576800 / qMax(entries, 1));
            const QString id = offlineId(EntryKind, number);
            // The side an entry does not use holds "0", as the books write it.
            if (!run(entry, {partyId(b, p, figures), gave ? TextForm::amount(value) : QStringLiteral("0"),
                             gave ? QStringLiteral("0") : TextForm::amount(value),
                             QStringLiteral("Goods %1").arg(number % 97), when,
                             partyPath(b, p, figures) + QStringLiteral("/Transactions/") + id, when,
                             id, 10000000 + number, when}))
                return false;
        }
        for (int p = 0; p < parties; ++p) {
            const double balance = balances.at(p);
            // The sign is not in the text: the column carries it. A balance of zero or more goes
            // to amount and a negative one to subamount, with the other column left empty.
            const QString cached = QStringLiteral("₨.") + TextForm::amount(qAbs(balance));
            const qint64 id = partyId(b, p, figures);
            // Every fifth party (p = 4, 9, 14) gets type 1, the others type 0.
            if (!run(party, {id, b, p % 5 == 4 ? 1 : 0, QStringLiteral("Party %1").arg(id),
                             QStringLiteral("+92301%1").arg(id, 7, 10, QLatin1Char('0')),
                             balance >= 0 ? cached : QString(QLatin1String("")),
                             balance < 0 ? cached : QString(QLatin1String("")),
                             partyPath(b, p, figures), offlineId(PartyKind, id),
                             partyServerId(b, p, figures), created, created}))
                return false;
        }
        for (int n = 0; n < cashEntries; ++n) {
            const qint64 number = ++cashNumber;
            const bool in = number % 2 == 0;
            // Gives 50 to 2549.5 in halves. Number 1 gives 50 + 53 / 2 = 76.5 and, being odd, is
            // cash out.
            const double value = 50 + double((number * 53) % 5000) / 2;
            const QString when = timeAt(qint64(n) * 1576800 / qMax(cashEntries, 1));
            const QString id = offlineId(CashKind, number);
            // Bound as numbers with 0.0 on the unused side, unlike the entries above, which are
            // bound as texts.
            if (!run(cash, {b, when, in ? value : 0.0, in ? 0.0 : value,
                            QStringLiteral("Cash %1").arg(number % 89),
                            businessPath(b) + QStringLiteral("/CashRegister/") + id, id,
                            20000000 + number, when, when}))
                return false;
        }

        // Stock moves spread evenly over the items and three years: every
        // third one a sale, the others purchases.
        const int items = itemsOf(b, figures);
        const int moves = b == 1 ? figures.stockMoves : figures.smallStockMoves;
        QList<double> quantities(items, 0.0);
        // A business without items gets no moves; the check also keeps the division by items from
        // being reached with 0.
        for (int n = 0; n < moves && items > 0; ++n) {
            const int i = n % items;
            const qint64 number = ++moveNumber;
            const bool out = number % 3 == 0;
            const double qty = 1 + double(number % 12);
            // Depends on the item and not on the move, by the same formula as in the item loop
            // below. Both must change together, or the moves would no longer match the cost price
            // of their item.
            const double cost = 20 + double(i % 180);
            // The item at index 20 costs 40 and sells at 50, which is also its sellingPrice.
            const double price = out ? cost * 1.25 : cost;
            // Kept for the item rows, written after the moves with the resulting quantity.
            quantities[i] += out ? -qty : qty;
            const QString when = timeAt(qint64(n) * 1576800 / qMax(moves, 1));
            const QString id = offlineId(StockMoveKind, number);
            // A sale fills stockOUT and amount, a purchase stockIN and subamount.
            if (!run(move, {itemId(b, i, figures), when, out ? 0.0 : qty, out ? qty : 0.0,
                            out ? qty * price : 0.0, out ? 0.0 : qty * price, id,
                            30000000 + number, price,
                            QStringLiteral("Stock %1").arg(number % 53),
                            out ? QStringLiteral("Sale") : QStringLiteral("Purchase"),
                            businessPath(b) + QStringLiteral("/ItemsDetail/") + id, when, when}))
                return false;
        }
        if (b == 1 && figures.ledgerItemMoves > 0) {
            // The long ledger: every fifth move hangs on a ledger entry of the
            // first party, and every tenth repeats the linked move before it.
            QSqlQuery linked(db);
            // A statement of its own, because here local_path is bound, to hold the link, while
            // the move statement above writes it empty.
            if (!prepare(linked,
                         QStringLiteral("INSERT INTO ItemsDetail (itemId, bill, entryDate, stockIN, "
                                        "ImageCount, stockOUT, amount, subamount, offlineId, serverId, "
                                        "unitPrice, details, source, local_path, storage_path, fbId, "
                                        "isSynced, isEdited, isDeleted, serverTime, created_at, "
                                        "updated_at) VALUES (?, '', ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "'', ?, 1, 0, 0, '', ?, ?)")))
                return false;
            const qint64 id = ledgerItemId(figures);
            double onHand = 0;
            QString link;
            for (int n = 0; n < figures.ledgerItemMoves; ++n) {
                const qint64 number = ++moveNumber;
                // Two purchases and then a sale. The first three moves are 1 at 40, 2 at 41 and a
                // sale of 3 at 60, which leaves nothing on hand.
                const bool out = n % 3 == 2;
                const double qty = 1 + double(n % 7);
                const double price = out ? 60 : 40 + double(n % 11);
                onHand += out ? -qty : qty;
                // At n % 10 == 1 the link is left as the move before set it. In each ten moves, 0
                // and 5 get a new link, 1 repeats that of 0, and the others have none.
                if (n % 10 != 1)
                    link = n % 5 == 0 ? partyPath(1, 0, figures) + QStringLiteral("/Transactions/")
                                            + offlineId(EntryKind, 900000 + n)
                                      : QString();
                const QString when = timeAt(qint64(n) * 1576800 / figures.ledgerItemMoves);
                const QString move = offlineId(StockMoveKind, number);
                if (!run(linked, {id, when, out ? 0.0 : qty, out ? qty : 0.0, out ? qty * price : 0.0,
                                  out ? 0.0 : qty * price, move, 30000000 + number, price,
                                  QStringLiteral("Lot %1").arg(n % 41),
                                  out ? QStringLiteral("Sale") : QStringLiteral("Purchase"), link,
                                  businessPath(b) + QStringLiteral("/ItemsDetail/") + move, when, when}))
                    return false;
            }
            // Inserted after its moves, when the quantity on hand is known.
            if (!run(item, {id, b, QStringLiteral("Long ledger item"), QStringLiteral("kg"), onHand, 40.0,
                            60.0, businessPath(b) + QStringLiteral("/Items/") + offlineId(ItemKind, id),
                            offlineId(ItemKind, id), 40000000 + id, created, created}))
                return false;
        }
        for (int i = 0; i < items; ++i) {
            const qint64 id = itemId(b, i, figures);
            const double cost = 20 + double(i % 180);
            if (!run(item, {id, b, QStringLiteral("Item %1").arg(id),
                            i % 4 == 0 ? QStringLiteral("kg") : QStringLiteral("pcs"),
                            quantities.at(i), cost, cost * 1.25,
                            businessPath(b) + QStringLiteral("/Items/") + offlineId(ItemKind, id),
                            offlineId(ItemKind, id), 40000000 + id, created, created}))
                return false;
        }
    }
    // The commit is reached only when the staff rows went in as well.
    return generateStaff(db, figures) && guard.commit();
}

// Builds entries as the service would send them, for parties of business 1. The same arguments
// give the same records. The kind decides the range of the offline ids, and parties must be above
// 0.
QJsonArray BenchAccount::serverEntryRecords(int count, int parties, int kind, const QString &deviceId)
{
    QJsonArray records;
    const QDateTime start(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC);
    for (int n = 0; n < count; ++n) {
        // Ten entries in a row for one party, then the next: with 3 parties, n = 30 is back at
        // party 0. plainEntryRows() repeats this formula to find the row id of the party, so the
        // two must stay alike.
        const int party = (n / 10) % parties;
        const bool gave = n % 2 == 0;
        // Whole amounts from 200 to 899. They alternate between the two sides; an unused amount is
        // "0", while an unused subamount is empty.
        const QString amount = TextForm::amount(200 + (n % 700));
        const QString when = start.addSecs(n * 7).toString(TextForm::kStorage);
        records.append(QJsonObject{
            {QStringLiteral("id"), 50000000 + n},
            {QStringLiteral("offline_id"), offlineId(kind, n)},
            // Texts where the service sends texts (tools/stand-in-service): a
            // re-download refuses a count that is no text.
            {QStringLiteral("client_id"), QString::number(partyServerId(1, party))},
            {QStringLiteral("amount"), gave ? amount : QStringLiteral("0")},
            {QStringLiteral("subamount"), gave ? QString(QLatin1String("")) : amount},
            {QStringLiteral("notes"), QStringLiteral("Server entry %1").arg(n % 31)},
            {QStringLiteral("bill"), QString(QLatin1String(""))},
            {QStringLiteral("date"), when},
            {QStringLiteral("sms"), QStringLiteral("0")},
            {QStringLiteral("ref"), QString(QLatin1String(""))},
            {QStringLiteral("fb_key"), QString(QLatin1String(""))},
            {QStringLiteral("device_id"), deviceId},
            {QStringLiteral("is_deleted"), QStringLiteral("0")},
            {QStringLiteral("transaction_images_count"), QStringLiteral("0")},
            {QStringLiteral("created_at"), when},
            {QStringLiteral("updated_at"), when},
        });
    }
    return records;
}

namespace {

// The placeholders have to match the order of the values in plainEntryRows(), since both insert
// rates bind by position.
const QString kPlainEntryInsert = QStringLiteral(
    "INSERT INTO Transactions (customer_id, amount, subamount, notes, date, sms, fb_id, "
    "local_path, storage_path, updated_at, created_at, serverId, offlineId, isDeleted, "
    "ImageCount, isSynced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");

// The records as the values of kPlainEntryInsert, made before any clock starts.
QList<QVariantList> plainEntryRows(const QJsonArray &records, int parties)
{
    QList<QVariantList> rows;
    rows.reserve(records.size());
    for (int n = 0; n < records.size(); ++n) {
        const QJsonObject r = records.at(n).toObject();
        // Needs the same parties value that the records were made with. The figures can be left at
        // their default, because no business comes before business 1 and its ids start at 1 in any
        // case.
        const int party = (n / 10) % parties;
        const QString offline = r.value(QStringLiteral("offline_id")).toString();
        rows.append({BenchAccount::partyId(1, party), r.value(QStringLiteral("amount")).toString(),
                     r.value(QStringLiteral("subamount")).toString(),
                     r.value(QStringLiteral("notes")).toString(),
                     r.value(QStringLiteral("date")).toString(), 0,
                     BenchAccount::partyPath(1, party) + QStringLiteral("/Transactions/") + offline,
                     QString(QLatin1String("")), QString(QLatin1String("")),
                     r.value(QStringLiteral("updated_at")).toString(),
                     r.value(QStringLiteral("created_at")).toString(),
                     QString::number(r.value(QStringLiteral("id")).toInteger()), offline, 0, 0});
    }
    return rows;
}

} // namespace

// Rows per second of a bare QSqlQuery insert, or 0 when a statement fails. With savepointPerRow
// each insert gets its own savepoint within the one transaction, which shows what that alone
// costs.
double BenchAccount::plainEntryInsertRate(const QJsonArray &records, int parties, bool savepointPerRow)
{
    // Converting from JSON is not part of what is measured, so it is done before the timer starts.
    const QList<QVariantList> rows = plainEntryRows(records, parties);
    QSqlDatabase db = SQLHelper::db();
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(db);
    query.exec(QStringLiteral("BEGIN"));
    if (!query.prepare(kPlainEntryInsert)) {
        qWarning() << "plain insert: prepare failed:" << query.lastError().text();
        return 0;
    }
    QSqlQuery savepoint(db);
    qint64 n = 0;
    for (const QVariantList &row : rows) {
        // Named only where used: the plain run pays for nothing but the insert.
        const QString name = savepointPerRow ? QStringLiteral("r%1").arg(++n) : QString();
        if (savepointPerRow)
            savepoint.exec(QStringLiteral("SAVEPOINT ") + name);
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row.at(i));
        if (!query.exec()) {
            qWarning() << "plain insert failed:" << query.lastError().text();
            return 0;
        }
        // Releasing a savepoint inside BEGIN only folds it into the outer transaction; the commit
        // comes once, at the end.
        if (savepointPerRow)
            savepoint.exec(QStringLiteral("RELEASE ") + name);
    }
    // The commit is inside the measured time, as it is what writes the rows to the file.
    QSqlQuery commit(db);
    commit.exec(QStringLiteral("COMMIT"));
    return records.size() / (timer.nsecsElapsed() / 1e9);
}

// Runs the same SQL with the same rows as plainEntryInsertRate(), so the two rates can be compared
// directly.
double BenchAccount::cApiEntryInsertRate(const QJsonArray &records, int parties)
{
    return BenchCApi::insertRate(kPlainEntryInsert, plainEntryRows(records, parties));
}

// Flushed after each line: when the output goes to a pipe or file, it would otherwise sit in the
// buffer until much later.
void BenchAccount::say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Returns -1 when the query fails, because 0 is a valid count. Entries marked as deleted are
// counted too.
qint64 BenchAccount::entryCount()
{
    QSqlQuery query(SQLHelper::db());
    return query.exec(QStringLiteral("SELECT count(*) FROM Transactions")) && query.next()
               ? query.value(0).toLongLong()
               : -1;
}

// The cost of a plain QtSql read of a query: each column of each row is fetched, not just stepped
// over. Returns the number of rows, or -1 when the statement fails.
qint64 BenchAccount::plainScan(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(SQLHelper::db());
    // Set before the query runs, so that QtSql does not keep the rows already read.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        BenchAccount::say(QStringLiteral("plain scan: prepare failed: ") + query.lastError().text());
        return -1;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        BenchAccount::say(QStringLiteral("plain scan failed: ") + query.lastError().text());
        return -1;
    }
    const int columns = query.record().count();
    qint64 rows = 0;
    qint64 filled = 0;
    while (query.next()) {
        ++rows;
        for (int i = 0; i < columns; ++i)
            filled += query.value(i).isNull() ? 0 : 1;
    }
    // Used, so the reads are not left out.
    static volatile qint64 sink = 0;
    sink = sink + filled;
    return rows;
}

// Takes the list by value, so sorting leaves the caller's order alone. An even count gives the
// mean of the middle two: 1, 2, 3, 4 gives 2.5. medianOfTimed() picks the upper one instead.
double BenchAccount::median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Measures the sides in turn within each round, so that a slow spell of the machine tends to hit
// them all and not just one. The first call of each side is a warm-up whose result is dropped.
BenchAccount::Paired BenchAccount::paired(int runs, const QList<std::function<double()>> &sides)
{
    for (const auto &side : sides)
        side();
    QList<QList<double>> times(sides.size());
    QList<QList<double>> ratios(sides.size());
    for (int run = 0; run < qMax(1, runs); ++run) {
        for (qsizetype s = 0; s < sides.size(); ++s)
            times[s].append(sides.at(s)());
        // The ratio is taken within a round and the median over the rounds afterwards, which is
        // not the same as dividing the medians. If the first side took 20 and this one 10, the
        // ratio is 2. A result of 0 or less gives ratio 0, shown as "-".
        for (qsizetype s = 0; s < sides.size(); ++s) {
            const double other = times.at(s).constLast();
            ratios[s].append(other > 0 ? times.at(0).constLast() / other : 0);
        }
    }
    Paired result;
    for (qsizetype s = 0; s < sides.size(); ++s) {
        result.medians.append(median(times.at(s)));
        result.ratios.append(median(ratios.at(s)));
    }
    return result;
}

// Wraps each side in a timer and leaves the rounds to paired(). The lambda holds its own copy of
// the side.
BenchAccount::Paired BenchAccount::pairedMs(int runs, const QList<std::function<void()>> &sides)
{
    QList<std::function<double()>> timed;
    for (const auto &side : sides)
        timed.append([side] { return timedMs(side); });
    return paired(runs, timed);
}

double BenchAccount::timedMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

// The longest time in ms that the event loop was kept from turning until done() is true. The probe
// fires whenever the loop comes round, so a handler that runs for 40 ms shows up as a gap of about
// 40.
double BenchAccount::longestHold(const std::function<bool()> &done, const std::function<bool()> &counted)
{
    double longest = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    probe.setInterval(0);
    const auto end = [&] {
        // Without a counted function all gaps count. It is asked when a gap ends, and the clock
        // restarts either way, so an uncounted gap is not added to the next one.
        if (!counted || counted())
            longest = qMax(longest, gap.nsecsElapsed() / 1e6);
        gap.restart();
    };
    QObject::connect(&probe, &QTimer::timeout, end);
    probe.start();
    // The 5 ms limit lets done() be checked often, but it does not interrupt a handler that is
    // already running.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Takes in the stretch since the last probe, which would be lost if the work ended without
    // another turn of the loop.
    end();
    return longest;
}

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when not there.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // With the colon the whole field name must match, not just its beginning.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        // From "VmRSS:   1234 kB" this cuts the name, trims to "1234 kB" and reads the first part,
        // 1234.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

// The memory in use at the moment of the call, where peakMb() gives the highest so far.
double BenchAccount::residentMb()
{
    const qint64 kb = statusKb("VmRSS");
    return kb < 0 ? -1 : kb / 1024.0;
}

// A high-water mark of the whole process: a case that runs later also shows the peak of those
// before it.
double BenchAccount::peakMb()
{
    const qint64 kb = statusKb("VmHWM");
    return kb < 0 ? -1 : kb / 1024.0;
}

// Two decimals below 10 and one from there on: 3.456 gives "3.46 ms" and 34.56 gives "34.6 ms".
// Negative values stand for not measured.
QString BenchAccount::msText(double ms)
{
    return ms < 0 ? QStringLiteral("-") : QStringLiteral("%1 ms").arg(ms, 0, 'f', ms < 10 ? 2 : 1);
}

// paired() gives 0 where no ratio could be formed, so 0 becomes a dash as well.
QString BenchAccount::ratioText(double ratio)
{
    return ratio <= 0 ? QStringLiteral("-") : QStringLiteral("%1x").arg(ratio, 0, 'f', 2);
}

// Starts at 1 because the first side is only compared with itself.
QString BenchAccount::ratiosText(const Paired &paired)
{
    QStringList parts;
    for (qsizetype s = 1; s < paired.ratios.size(); ++s)
        parts.append(ratioText(paired.ratios.at(s)));
    return parts.join(QStringLiteral(" / "));
}

// Prints one result row and, when BENCH_TABLE names a file, appends it there too. The memory
// column is the peak at the time of this call, so it should directly follow the case it describes.
void BenchAccount::record(const BenchRow &row)
{
    // Three states: a row without a verdict shows a dash, not "no".
    const QString met = !row.met ? QStringLiteral("-") : *row.met ? QStringLiteral("yes") : QStringLiteral("no");
    const double peak = peakMb();
    const QString peakText = peak < 0 ? QStringLiteral("-") : QStringLiteral("%1 MB").arg(peak, 0, 'f', 0);
    const QStringList cells = {row.name, row.app.isEmpty() ? QStringLiteral("-") : row.app,
                               row.qtSql.isEmpty() ? QStringLiteral("-") : row.qtSql,
                               row.cApi.isEmpty() ? QStringLiteral("-") : row.cApi,
                               row.ratios.isEmpty() ? QStringLiteral("-") : row.ratios,
                               row.target.isEmpty() ? QStringLiteral("-") : row.target, met, peakText};
    say(QStringLiteral("  [table] ") + cells.join(QStringLiteral(" | ")));
    const QString file = qEnvironmentVariable("BENCH_TABLE");
    if (file.isEmpty())
        return;
    QFile table(file);
    // Opened for appending, so that several benchmark programs can write into one table.
    if (!table.open(QIODevice::Append | QIODevice::Text))
        return;
    QStringList clean;
    // Works on a copy of each cell. Tabs separate the columns and newlines the rows, so either
    // inside a cell would break the table.
    for (QString cell : cells)
        clean.append(cell.replace(u'\t', u' ').replace(u'\n', u' '));
    table.write((clean.join(u'\t') + u'\n').toUtf8());
}

// The timer starts inside the lambda, so only run() itself is measured. Work that should stay
// outside the time calls for medianOfTimed() with a function that returns its own time.
double BenchAccount::medianMs(int runs, const std::function<void()> &run)
{
    return medianOfTimed(runs, [&run] {
        QElapsedTimer timer;
        timer.start();
        run();
        return timer.nsecsElapsed() / 1e6;
    });
}

// The first call warms up and is not counted. runs must be at least 1, since the middle of an
// empty list cannot be read; start() returns no less.
double BenchAccount::medianOfTimed(int runs, const std::function<double()> &run)
{
    run();
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(run());
    std::sort(times.begin(), times.end());
    // For an even count this is the upper of the middle two: 1, 2, 3, 4 gives 3.
    return times.at(times.size() / 2);
}

// TOTAL() gives 0.0 where SUM() would give NULL. A NULL isDeleted counts as not deleted, and a
// party without entries gets no row.
QString BenchAccount::partySumsSql()
{
    return QStringLiteral("SELECT customer_id, TOTAL(amount), TOTAL(subamount) FROM Transactions "
                          "WHERE customer_id IN (SELECT id FROM Clients WHERE business_id = ?) AND "
                          "(isDeleted IS NULL OR isDeleted = 0) GROUP BY customer_id");
}

// Runs partySumsSql() through bare QtSql and works out each balance, as a measure for other ways
// of getting the sums. Returns the number of parties that have entries.
qint64 BenchAccount::plainPartySums(const QString &business)
{
    QSqlQuery query(SQLHelper::db());
    query.setForwardOnly(true);
    query.prepare(partySumsSql());
    query.addBindValue(business);
    query.exec();
    qint64 rows = 0;
    double sum = 0;
    while (query.next()) {
        sum += query.value(1).toDouble() - query.value(2).toDouble();
        ++rows;
    }
    // The sum is looked at here so that the compiler cannot drop the reading and adding above.
    return sum == 0.123 ? -1 : rows;
}

// The order matters: options first, then the temporary folders, then the name of the cache file
// and the install. Returns the number of timed runs, or nothing when the account could not be put
// in place.
std::optional<int> BenchAccount::start(const QCoreApplication &app, const QString &description,
                                       int defaultRuns)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs of each, after one warm-up; the median counts."),
                                        QStringLiteral("n"), QString::number(defaultRuns));
    const QCommandLineOption cacheOption(QStringLiteral("cache-dir"), QStringLiteral("Folder of the cached account."), QStringLiteral("folder"),
                                         QCoreApplication::applicationDirPath());
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Cases to run, comma-separated, where the benchmark names its cases."),
                                        QStringLiteral("list"));
    parser.addOptions({runsOption, cacheOption, onlyOption});
    // Ends the program itself for --help or an unknown option, before any folder is made.
    parser.process(app);
    // Without --only this is an empty list, as empty parts are skipped.
    m_only = parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    useTemporaryFolders();
    const double generated = install(cacheFile(parser.value(cacheOption)));
    if (generated < 0 || !SQLHelper::db().isOpen()) {
        say(QStringLiteral("could not install the bench account"));
        return std::nullopt;
    }
    // Lets the benchmark tell a run that had just generated the account from one that started with
    // the cached copy.
    m_generatedHere = generated > 0;
    if (m_generatedHere)
        say(QStringLiteral("the account was generated in %1 s and cached").arg(generated, 0, 'f', 1));
    // Text that is no number reads as 0 and becomes 1, so there is at least one timed run.
    return qMax(1, parser.value(runsOption).toInt());
}
