// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "sqlexec.h"
#include "sqlidentifiers.h"
#include "transactionguard.h"

#include <imagemodel.h>

#include <QDebug>

namespace {

// Needs the table aliased t. The second test covers an empty text in the column: SQLite keeps ''
// as text even in an INTEGER column, so IS NULL alone would miss it.
const QString kNoServerId = QStringLiteral("(t.serverId IS NULL OR t.serverId = '')");

// `test` is the plain unsynced test on the table aliased t; the wide twin also
// takes every row the service has never acknowledged.
QList<QVariantMap> selectRows(const QString &from, const QString &test, bool wide,
                              const QString &order, const char *where)
{
    // `from` carries the column list as well as the tables and joins, and it has to alias the
    // uploaded table as t because the tests name that alias. The brackets keep a test that
    // contains OR together.
    QString sql = QStringLiteral("SELECT %1 WHERE (%2)").arg(from, test);
    if (wide)
        sql += QStringLiteral(" OR ") + kNoServerId;
    // A fixed order makes repeated selections hand out the rows in the same sequence.
    sql += QStringLiteral(" ORDER BY ") + order;
    return SqlExec::maps(sql, {}, where);
}

// Photos: the synced test first, then the kind test over the whole selection.
QList<QVariantMap> selectPhotos(const QString &parent, const QString &alias, const QString &kind,
                                const QString &test, const char *where)
{
    // trxId alone does not say which table owns a photo. A cash photo with trxId 5 would also join
    // Transactions row 5, and only the mark in fb_id tells them apart. In '%%4%' the first and
    // last percent signs are LIKE wildcards around marker %4, so the kind Stock becomes '%Stock%'.
    // The brackets around %3 are needed because kPhotoWide is a bare OR, which would otherwise let
    // rows slip past the kind test.
    const QString sql = QStringLiteral("SELECT t.*, p.serverId AS %1 FROM TransactionImages t "
                                       "INNER JOIN %2 p ON p.id = t.trxId "
                                       "WHERE (%3) AND t.fb_id LIKE '%%4%' ORDER BY t.id")
                            .arg(alias, parent, test, kind);
    return SqlExec::maps(sql, {}, where);
}

// A row still to upload, on the table aliased t: never marked (NULL) or
// marked unsynced (0). Every selection and the count that holds the logout
// back take this one test, so each row the count waits for is one that a
// selection sends.
const QString kUnsynced = QStringLiteral("(t.isSynced IS NULL OR t.isSynced = 0)");

// Builds the `from` part for tables that belong to a business. The inner join leaves out rows
// whose business row is gone. The business's own server id travels along as bServerId and is NULL
// when that row holds none.
QString joinBusiness(const QString &table, const QString &column)
{
    return QStringLiteral("t.*, b.serverId AS bServerId FROM %1 t INNER JOIN Business b ON b.id = t.%2")
        .arg(table, column);
}

// The same for rows that belong to a staff member, linked by staffId, with the parent's server id
// under the name sServerId.
QString joinStaff(const QString &table)
{
    return QStringLiteral("t.*, s.serverId AS sServerId FROM %1 t INNER JOIN Staff s ON s.id = t.staffId")
        .arg(table);
}

// The statements of a ServerIdWrites now alive.
SqlExec::Prepared *s_writes = nullptr;

// A selection's column name as the table spells it; nothing for an alias.
// Remembered: a write-back resolves the same names for every row.
const std::optional<QString> &columnOf(const QString &table, const QString &name)
{
    // Names that resolve to nothing are remembered too, so an alias such as bServerId is looked up
    // once per table. The returned reference points into this hash, and a later insert can move
    // its entries; use it before calling columnOf again. There is no lock, so calls have to come
    // from one thread at a time.
    static QHash<QString, std::optional<QString>> known;
    const QString key = table + QLatin1Char('.') + name;
    auto it = known.constFind(key);
    if (it == known.cend())
        it = known.insert(key, SqlIdentifiers::column(table, name));
    return it.value();
}

/*
    The service acknowledged the row as it was sent. It is marked synced only
    when it still holds every sent value; a row changed while its upload was in
    flight keeps its unsynced flags (and gets the server id, so its next upload
    updates the service's copy), so the newer change is uploaded too.
*/
int writeBack(const QString &table, const QString &offlineId, qint64 serverId,
              const QVariantMap &sent, bool hasEditedFlag, const char *where)
{
    // The rows of one answer come from one selection: the statement of the
    // last call fits the next as long as the sent columns are the same.
    static QString lastTable;
    // These values describe the statement kept in lastSql and have to change together with it.
    // They are shared by all tables, so switching from one table to another rebuilds the text.
    static QStringList lastKeys;
    static bool lastEdited = false;
    static QString lastSql;
    const QStringList keys = sent.keys();
    // The text depends on the table, the sent column names and the isEdited part, and on nothing
    // else; values are always bound. If these three agree, the old text fits.
    const bool sameShape = table == lastTable && keys == lastKeys && hasEditedFlag == lastEdited;

    QStringList same;
    // The order follows the question marks: serverId for SET, offlineId for the key, then the sent
    // values. QVariantMap iterates sorted by key, so the values below line up with a text built by
    // an earlier call.
    QVariantList values = {serverId, offlineId};
    values.reserve(keys.size() + 2);
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        // The offline id may have been repaired after the selection; it is the key.
        if (it.key() == QLatin1String("offlineId"))
            continue;
        const std::optional<QString> &column = columnOf(table, it.key());
        // Both skips apply whether or not the text is rebuilt. If a value were added for a skipped
        // column, every later value would be bound to the wrong marker.
        if (!column) // the parent's alias
            continue;
        // "+" keeps these tests off the indexes (isSynced, serverId): only
        // the offline id's finds the row. The values are the selected ones,
        // so they compare without any column affinity.
        if (!sameShape)
            same.append(QStringLiteral("+") + *column + QStringLiteral(" IS ?"));
        values.append(it.value());
    }
    if (!sameShape) {
        // For a client sent with amount, bServerId, id and offlineId the result is UPDATE Clients
        // SET serverId = ?, isSynced = 1, isEdited = 0 WHERE offlineId = ? AND +amount IS ? AND
        // +id IS ?. IS is used instead of = because a column that was NULL when sent has to match
        // NULL again.
        lastSql = QStringLiteral("UPDATE %1 SET serverId = ?, isSynced = 1%2 WHERE offlineId = ?")
                      .arg(table, hasEditedFlag ? QStringLiteral(", isEdited = 0") : QString());
        if (!same.isEmpty())
            lastSql += QStringLiteral(" AND ") + same.join(QStringLiteral(" AND "));
        lastTable = table;
        lastKeys = keys;
        lastEdited = hasEditedFlag;
    }
    const QString sql = lastSql;

    // While a ServerIdWrites is alive its prepared statements are used, which saves preparing the
    // same text for every row of an answer. Otherwise the statement runs by itself.
    const auto change = [where](const QString &statement, const QVariantList &bound) {
        return s_writes ? s_writes->change(statement, bound, where) : SqlExec::change(statement, bound, where);
    };
    // Alone it is its own transaction; inside the answer's it needs none.
    std::optional<TransactionGuard> guard;
    // The full update and its fallback belong in one transaction, so that no other write falls
    // between them. A caller that already opened one keeps control of its commit.
    if (TransactionGuard::depth() == 0)
        guard.emplace();
    int changed = change(sql, values);
    // No match means that the row changed after it was selected, or that no row has this offline
    // id. The fallback stores only the server id and leaves isSynced and isEdited alone. For
    // example, an amount edited from 50 to 60 during the upload stays unsynced, and 60 goes out
    // next time.
    if (changed == 0) {
        changed = change(QStringLiteral("UPDATE %1 SET serverId = ? WHERE offlineId = ?").arg(table),
                         {serverId, offlineId});
    }
    // Returns -1 when a statement or the commit failed and 0 when the offline id is unknown. A
    // positive result does not tell whether the row was marked synced or only got its server id.
    if (changed < 0 || (guard && !guard->commit()))
        return -1;
    return changed;
}

} // namespace

// Defined here so that SqlExec::Prepared is needed only in this source. The unique_ptr needs the
// complete type to destroy it, which is why the destructor is also defined below this point.
struct SQLHelper::ServerIdWrites::Statements
{
    SqlExec::Prepared prepared;
};

SQLHelper::ServerIdWrites::ServerIdWrites()
    : m_statements(std::make_unique<Statements>())
{
    // Only the first object alive registers itself. One created inside its lifetime changes
    // nothing, and its writes share the outer statements.
    if (!s_writes)
        s_writes = &m_statements->prepared;
}

SQLHelper::ServerIdWrites::~ServerIdWrites()
{
    // A nested object must not clear the outer one's registration, hence the comparison. The
    // pointer is reset before m_statements is destroyed, so writeBack does not see a dangling one.
    if (s_writes == &m_statements->prepared)
        s_writes = nullptr;
}

// The selections come in pairs. This narrow form takes rows that are unsynced; its wide twin adds
// rows marked synced that still have no server id. Business is the top of the ownership chain, so
// its rows need no join.
QList<QVariantMap> SQLHelper::getBusiness()
{
    return selectRows(QStringLiteral("t.* FROM Business t"), kUnsynced, false,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getBusinessWhenAutoStop()
{
    return selectRows(QStringLiteral("t.* FROM Business t"), kUnsynced, true,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

// Each map holds all columns of the client plus bServerId. The whole map can go back as `sent` to
// updateClientsServerId, where the alias is skipped.
QList<QVariantMap> SQLHelper::getClientsAPI()
{
    return selectRows(joinBusiness(QStringLiteral("Clients"), QStringLiteral("business_id")),
                      kUnsynced, false, QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getClientsStatusFalse()
{
    return selectRows(joinBusiness(QStringLiteral("Clients"), QStringLiteral("business_id")),
                      kUnsynced, true, QStringLiteral("t.id"), Q_FUNC_INFO);
}

namespace {
// LEFT JOIN, unlike joinBusiness: an entry whose client row does not exist is still selected, with
// a NULL cServerId. getCountOfNotSynced counts Transactions without a parent test, which fits
// this.
const QString kEntriesFrom = QStringLiteral(
    "t.*, c.serverId AS cServerId FROM Transactions t LEFT JOIN Clients c ON c.id = t.customer_id");
// Groups the entries by customer and keeps each customer's entries in the order they were
// inserted.
const QString kEntriesOrder = QStringLiteral("t.customer_id, t.id");
const QString kMovesFrom = QStringLiteral(
    "t.*, i.serverId AS iServerId FROM ItemsDetail t LEFT JOIN Items i ON i.id = t.itemId");
} // namespace

QList<QVariantMap> SQLHelper::getTransactionsAPI()
{
    return selectRows(kEntriesFrom, kUnsynced, false, kEntriesOrder, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getTransactionsAPIAutoback()
{
    return selectRows(kEntriesFrom, kUnsynced, true, kEntriesOrder, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getCashRegisterAPI()
{
    return selectRows(joinBusiness(QStringLiteral("CashRegister"), QStringLiteral("businessId")),
                      kUnsynced, false, QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getCashRegisterAPIAuto()
{
    return selectRows(joinBusiness(QStringLiteral("CashRegister"), QStringLiteral("businessId")),
                      kUnsynced, true, QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getInvoicesAPI()
{
    return selectRows(joinBusiness(QStringLiteral("Invoice"), QStringLiteral("bId")), kUnsynced, false,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getInvoicesAPIAuto()
{
    return selectRows(joinBusiness(QStringLiteral("Invoice"), QStringLiteral("bId")), kUnsynced, true,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getNotSyncedItemsAPI()
{
    return selectRows(joinBusiness(QStringLiteral("Items"), QStringLiteral("bId")), kUnsynced, false,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getNotSyncedItemsAPIAuto()
{
    return selectRows(joinBusiness(QStringLiteral("Items"), QStringLiteral("bId")), kUnsynced, true,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

// Stock movements use a LEFT JOIN too, so a movement whose item row is gone is still selected,
// with a NULL iServerId.
QList<QVariantMap> SQLHelper::getStockAPI()
{
    return selectRows(kMovesFrom, kUnsynced, false, QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStockAPIAuto()
{
    return selectRows(kMovesFrom, kUnsynced, true, QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStaffAPI()
{
    return selectRows(joinBusiness(QStringLiteral("Staff"), QStringLiteral("bId")), kUnsynced, false,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStaffAPIAuto()
{
    return selectRows(joinBusiness(QStringLiteral("Staff"), QStringLiteral("bId")), kUnsynced, true,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getAttendanceAPI()
{
    return selectRows(joinStaff(QStringLiteral("Attendance")), kUnsynced, false,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getAttendanceAPIAuto()
{
    return selectRows(joinStaff(QStringLiteral("Attendance")), kUnsynced, true,
                      QStringLiteral("t.id"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getSalaryAPI()
{
    return selectRows(joinStaff(QStringLiteral("Salary")), kUnsynced, false, QStringLiteral("t.id"),
                      Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getSalaryAPIAuto()
{
    return selectRows(joinStaff(QStringLiteral("Salary")), kUnsynced, true, QStringLiteral("t.id"),
                      Q_FUNC_INFO);
}

namespace {
// Built from two constants defined earlier in this source; namespace-level objects are initialised
// in order of definition, so it has to stay below both. It has no outer brackets and relies on
// those in selectPhotos.
const QString kPhotoWide = kNoServerId + QStringLiteral(" OR ") + kUnsynced;
} // namespace

// All photo kinds share the TransactionImages table. The parent table and the mark in fb_id have
// to be chosen together, since the join alone does not separate the kinds.
QList<QVariantMap> SQLHelper::getTransactionImages()
{
    return selectPhotos(QStringLiteral("Transactions"), QStringLiteral("tServerId"),
                        QStringLiteral("Transactions"), kUnsynced, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getTransactionImagesAuto()
{
    return selectPhotos(QStringLiteral("Transactions"), QStringLiteral("tServerId"),
                        QStringLiteral("Transactions"), kPhotoWide, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getCashImages()
{
    return selectPhotos(QStringLiteral("CashRegister"), QStringLiteral("cServerId"),
                        QStringLiteral("CashRegister"), kUnsynced, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getCashImagesAuto()
{
    return selectPhotos(QStringLiteral("CashRegister"), QStringLiteral("cServerId"),
                        QStringLiteral("CashRegister"), kPhotoWide, Q_FUNC_INFO);
}

// The mark is Invoices while the table is Invoice. getCountOfNotSynced binds the same mark, and
// the two have to stay equal or the count would wait for photos that this selection does not send.
QList<QVariantMap> SQLHelper::getInvoiceImages()
{
    return selectPhotos(QStringLiteral("Invoice"), QStringLiteral("iServerId"),
                        QStringLiteral("Invoices"), kUnsynced, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getInvoiceImagesAuto()
{
    return selectPhotos(QStringLiteral("Invoice"), QStringLiteral("iServerId"),
                        QStringLiteral("Invoices"), kPhotoWide, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStockImages()
{
    return selectPhotos(QStringLiteral("ItemsDetail"), QStringLiteral("sServerId"),
                        QStringLiteral("Stock"), kUnsynced, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStockImagesAuto()
{
    // Stock photos without a server id, whatever their flag.
    return selectPhotos(QStringLiteral("ItemsDetail"), QStringLiteral("sServerId"),
                        QStringLiteral("Stock"), kNoServerId, Q_FUNC_INFO);
}

// `sent` is the row as its selection returned it, because each value in it is compared with the
// stored one. An empty map would leave only the offline id as a test and mark the row synced
// whatever it holds now. The sibling methods below differ only in their table.
int SQLHelper::updateBusinessServerId(const QString &offlineId, qint64 serverId,
                                      const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Business"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateClientsServerId(const QString &offlineId, qint64 serverId,
                                     const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Clients"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateTransactionsServerId(const QString &offlineId, qint64 serverId,
                                          const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Transactions"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateCashRegisterServerId(const QString &offlineId, qint64 serverId,
                                          const QVariantMap &sent)
{
    return writeBack(QStringLiteral("CashRegister"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateInvoiceServerId(const QString &offlineId, qint64 serverId,
                                     const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Invoice"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateItemsServerId(const QString &offlineId, qint64 serverId,
                                   const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Items"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateItemsDetailServerId(const QString &offlineId, qint64 serverId,
                                         const QVariantMap &sent)
{
    return writeBack(QStringLiteral("ItemsDetail"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateStaffServerId(const QString &offlineId, qint64 serverId,
                                   const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Staff"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateAttendanceServerId(const QString &offlineId, qint64 serverId,
                                        const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Attendance"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

int SQLHelper::updateSalaryServerId(const QString &offlineId, qint64 serverId,
                                    const QVariantMap &sent)
{
    return writeBack(QStringLiteral("Salary"), offlineId, serverId, sent, true, Q_FUNC_INFO);
}

// The false leaves out the isEdited part: the layout of TransactionImages has no such column, and
// naming it would make the update fail.
int SQLHelper::updateTrxImagesServerId(const QString &offlineId, qint64 serverId,
                                       const QVariantMap &sent)
{
    return writeBack(QStringLiteral("TransactionImages"), offlineId, serverId, sent, false,
                     Q_FUNC_INFO);
}

// Gives the row with this local id a new offline id, the key by which writeBack finds it. Returns
// the number of rows changed; a refused table and a failed statement both give 0.
int SQLHelper::updateOfflineId(const QString &table, qint64 rowId, const QString &offlineId)
{
    static const QStringList synchronised = {
        QStringLiteral("Business"),    QStringLiteral("Clients"),     QStringLiteral("Transactions"),
        QStringLiteral("CashRegister"), QStringLiteral("TransactionImages"), QStringLiteral("Items"),
        QStringLiteral("ItemsDetail"), QStringLiteral("Invoice"),     QStringLiteral("Staff"),
        QStringLiteral("Attendance"),  QStringLiteral("Salary")};
    // The table name becomes part of the SQL text, so it has to resolve to a known table and also
    // be in the list. The list is checked with the resolved spelling, not with the caller's.
    const auto name = SqlIdentifiers::table(table);
    if (!name || !synchronised.contains(*name)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "not a synchronised table";
        return 0;
    }
    // OR REPLACE acts only when a uniqueness rule is hit: SQLite then deletes the other row that
    // holds the value and keeps this one, instead of failing.
    const int changed = SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE %1 SET offlineId = ? WHERE id = ?").arg(*name),
        {offlineId, rowId}, Q_FUNC_INFO);
    return qMax(changed, 0);
}

// Returns unsynced photos of every kind and does not look at the owner, so a photo whose owner row
// is gone is included, unlike in the selections built by selectPhotos.
QList<ImageModel> SQLHelper::getAllTransactionImages()
{
    QList<ImageModel> photos;
    const auto rows = SqlExec::maps(
        QStringLiteral("SELECT t.id, t.local_path, t.storage_path, t.fb_id FROM TransactionImages t "
                       "WHERE %1 ORDER BY t.id")
            .arg(kUnsynced),
        {}, Q_FUNC_INFO);
    // Turns NULL into a null string, so a caller can test isEmpty for both a missing and an empty
    // path. The numeric id becomes text as well.
    const auto textOf = [](const QVariantMap &row, const char *column) {
        const QVariant value = row.value(QLatin1String(column));
        return value.isNull() ? QString() : value.toString();
    };
    for (const QVariantMap &row : rows) {
        ImageModel photo;
        photo.id = textOf(row, "id");
        photo.localPath = textOf(row, "local_path");
        photo.storagePath = textOf(row, "storage_path");
        photo.fbId = textOf(row, "fb_id");
        photos.append(photo);
    }
    return photos;
}

// Stores where the uploaded file lies. The isSynced flag is left alone, so an unsynced row stays
// selected until updateTrxImagesServerId marks it. The row id comes as text; SQLite converts it
// when comparing it with the integer id.
int SQLHelper::updateTransactionImagesStoragePath(const QString &rowId, const QString &address)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE TransactionImages SET storage_path = ? WHERE id = ?"),
        {address, rowId}, Q_FUNC_INFO);
}

// Forgets a local path that leads nowhere, but only for a photo that has no storage address. The
// row then has neither and drops out of getCountOfNotSynced. For a photo with an address nothing
// changes, and the row still counts.
int SQLHelper::clearMissingPhotoFile(const QString &rowId)
{
    // An uploaded file is on the service: its row still goes.
    return SqlExec::change(QStringLiteral("UPDATE TransactionImages SET local_path = '' WHERE id = ? "
                                          "AND (storage_path IS NULL OR storage_path = '')"),
                           {rowId}, Q_FUNC_INFO);
}

namespace {
// The four kinds of photo rows: the record path's mark, the owner's table.
const QString kPhotoOwnerCount = QStringLiteral(
    "(t.fb_id LIKE ? AND EXISTS (SELECT 1 FROM %1 p WHERE p.id = t.trxId))");

// Not 1 (NULL, 0 or anything else) as three ranges, so each reads the
// isSynced index rather than every row.
const QString kNotOne = QStringLiteral("(isSynced IS NULL OR isSynced < 1 OR isSynced > 1)");
} // namespace

// Adds up the rows that still have to be uploaded, over eleven tables. It returns -1 if the query
// cannot run, which a caller must keep apart from 0, meaning nothing is waiting. EXISTS is used
// instead of a join so that it tests for the parent without multiplying rows.
int SQLHelper::getCountOfNotSynced()
{
    // Staff, attendance, salary and photo rows count only while a selection
    // would still send them: a row whose parent row is gone, or a photo with
    // neither a file nor an address, waits for nothing.
    const QString photos = QStringList{kPhotoOwnerCount.arg(QStringLiteral("Transactions")),
                                       kPhotoOwnerCount.arg(QStringLiteral("CashRegister")),
                                       kPhotoOwnerCount.arg(QStringLiteral("Invoice")),
                                       kPhotoOwnerCount.arg(QStringLiteral("ItemsDetail"))}
                               .join(QStringLiteral(" OR "));
    // The four question marks all come from `photos`, so the bound marks have to follow the order
    // of that list: Transactions, CashRegister, Invoice, ItemsDetail. Stock is the mark that
    // belongs to ItemsDetail. Because the four tests are joined by OR within one count, a photo
    // counts once even if more than one fits.
    auto query = SqlExec::run(
        QStringLiteral(
            "SELECT (SELECT count(*) FROM Business t WHERE %1), "
            "(SELECT count(*) FROM Clients t WHERE %1), "
            "(SELECT count(*) FROM Transactions t WHERE %1), "
            "(SELECT count(*) FROM CashRegister t WHERE %1), "
            "(SELECT count(*) FROM Items t WHERE %1), "
            "(SELECT count(*) FROM ItemsDetail t WHERE %1), "
            "(SELECT count(*) FROM Invoice t WHERE %1), "
            "(SELECT count(*) FROM Staff t WHERE %1 "
            "AND EXISTS (SELECT 1 FROM Business b WHERE b.id = t.bId)), "
            "(SELECT count(*) FROM Attendance t WHERE %1 "
            "AND EXISTS (SELECT 1 FROM Staff s WHERE s.id = t.staffId)), "
            "(SELECT count(*) FROM Salary t WHERE %1 "
            "AND EXISTS (SELECT 1 FROM Staff s WHERE s.id = t.staffId)), "
            "(SELECT count(*) FROM TransactionImages t WHERE %1 "
            "AND (t.local_path <> '' OR t.storage_path <> '') AND (%2))")
            .arg(kUnsynced, photos),
        {QStringLiteral("%Transactions%"), QStringLiteral("%CashRegister%"),
         QStringLiteral("%Invoices%"), QStringLiteral("%Stock%")},
        Q_FUNC_INFO);
    if (!query)
        return -1;
    if (!query->next())
        return 0;
    int total = 0;
    // The limit is the number of subselects above, one result column each. A table added to the
    // statement needs this raised, or its rows are left out of the sum.
    for (int i = 0; i < 11; ++i)
        total += query->value(i).toInt();
    return total;
}

// Returns text in the form uploaded/total for businesses, clients, entries and cash rows together;
// other tables do not count. kNotOne is wider than kUnsynced: a row with isSynced 2 is not
// uploaded here, yet the narrow selections do not take it. It also names the column without an
// alias, which suits these subselects.
QString SQLHelper::getDataCount()
{
    // Uploaded = all rows less those not marked 1: a whole-table count reads
    // the smallest index, the rest the isSynced index, never every row.
    auto query = SqlExec::run(
        QStringLiteral(
            "SELECT (SELECT count(*) FROM Business) + (SELECT count(*) FROM Clients) + "
            "(SELECT count(*) FROM Transactions) + (SELECT count(*) FROM CashRegister), "
            "(SELECT count(*) FROM Business WHERE %1) + "
            "(SELECT count(*) FROM Clients WHERE %1) + "
            "(SELECT count(*) FROM Transactions WHERE %1) + "
            "(SELECT count(*) FROM CashRegister WHERE %1)")
            .arg(kNotOne),
        {}, Q_FUNC_INFO);
    if (!query || !query->next())
        return QStringLiteral("0/0");
    // With 12 rows of which 3 are not marked 1, this gives 12 - 3 = 9 and the text 9/12. Both sums
    // come from one statement, so they describe the same state of the file and the difference
    // cannot fall below zero.
    const qint64 total = query->value(0).toLongLong();
    return QString::number(total - query->value(1).toLongLong()) + QLatin1Char('/')
           + QString::number(total);
}

// Marks clients under business 0 and entries under customer 0 as synced, which takes them out of
// the kUnsynced test and so out of getCountOfNotSynced. Only isSynced is written; the server id
// stays as it is.
void SQLHelper::updateDummyTransaction()
{
    // One guard around both updates, so that clients and entries change in the same commit.
    TransactionGuard guard;
    SqlExec::change(QStringLiteral("UPDATE Clients SET isSynced = 1 WHERE business_id = 0"), {},
                    Q_FUNC_INFO);
    SqlExec::change(QStringLiteral("UPDATE Transactions SET isSynced = 1 WHERE customer_id = 0"),
                    {}, Q_FUNC_INFO);
    guard.commit();
}
