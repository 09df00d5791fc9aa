// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "sqlexec.h"
#include "sqlidentifiers.h"

#include <session.h>
#include <textform.h>

#include <QDebug>
#include <QStringList>

namespace {

// The flag update accepts this table name alone, and downloadFlagColumn looks its columns up under
// it.
const QString kBusiness = QStringLiteral("Business");

// The download flags, one per book; nothing else may be set through the
// flag operations, whatever column the caller names.
const QStringList &downloadFlags()
{
    // Names are matched exactly, case included, so "trxdone" is refused. A new book needs its flag
    // added here as well as in the table, or both flag operations turn it away.
    static const QStringList flags = {QStringLiteral("trxDone"), QStringLiteral("cashDone"),
                                      QStringLiteral("billDone"), QStringLiteral("itemDone"),
                                      QStringLiteral("staffDone")};
    return flags;
}

// A column name cannot be bound with "?", so it has to go into the SQL text. It passes two checks
// first: the list above, then SqlIdentifiers::column. Callers must test the result before using
// it.
std::optional<QString> downloadFlagColumn(const QString &flag)
{
    if (!downloadFlags().contains(flag))
        return std::nullopt;
    return SqlIdentifiers::column(kBusiness, flag);
}

// One profile column with the edit marks; `column` is always a literal here.
int updateProfileColumn(const char *column, const QString &businessId, const QString &value,
                        const QString &updatedAt, const char *where)
{
    // Only the column name enters the text; the value, time and id are bound in the order of their
    // marks. For "phone" the statement begins "UPDATE Business SET phone = IFNULL(?, '')", so a
    // NULL is stored as empty text.
    return SqlExec::change(QStringLiteral("UPDATE Business SET %1 = IFNULL(?, ''), updated_at = ?, "
                                          "isSynced = 0, isEdited = 1 WHERE id = ?")
                               .arg(QLatin1String(column)),
                           {value, updatedAt, businessId}, where);
}

// The business rows of `sql` as records with id, name, currency and count.
QList<CommonModel> businessRecords(const QString &sql, const QVariantList &values,
                                   const char *where)
{
    QList<CommonModel> records;
    const QList<QVariantMap> rows = SqlExec::maps(sql, values, where);
    records.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        CommonModel record;
        record.id = SqlExec::text(row, QStringLiteral("id"));
        record.name = SqlExec::text(row, QStringLiteral("name"));
        // A NULL currency becomes a null QString here, so the record does not depend on how
        // SqlExec::text renders NULL.
        const QVariant currency = row.value(QStringLiteral("currency"));
        record.currency = currency.isNull() ? QString() : SqlExec::text(row, QStringLiteral("currency"));
        // The statement passed in must name its count "parties"; without that key the invalid
        // QVariant converts to 0 and the record looks like a business with no parties.
        record.count = row.value(QStringLiteral("parties")).toLongLong();
        records.append(record);
    }
    return records;
}

// The first column of the first row; nothing when the statement fails or
// yields no row.
std::optional<QVariant> firstValue(const QString &sql, const QVariantList &values,
                                   const char *where)
{
    auto query = SqlExec::run(sql, values, where);
    // The query is tested before next() is called on it. A row whose first column is NULL still
    // gives a value, a null QVariant, so callers can tell it from a missing row.
    if (!query || !query->next())
        return std::nullopt;
    return query->value(0);
}

} // namespace

// A stored row that collides on a unique column is deleted and replaced by this one. isDeleted is
// written as 0 rather than left out because getAllBusiness tests isDeleted = 0, which a NULL would
// not pass.
qint64 SQLHelper::insertBusiness(qint64 userId, const QString &name, const QString &gender,
                                 const QString &fbId, const QString &createdAt,
                                 const QString &currency, const QString &offlineId)
{
    // createdAt is bound twice, so a new business starts with updated_at equal to created_at. The
    // owner name starts empty and is filled by updateOwnerName.
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Business (user_id, name, owner_name, gender, fb_id, "
                       "offlineId, currency, serverTime, created_at, updated_at, isDeleted) "
                       "VALUES (?, IFNULL(?, ''), '', IFNULL(?, ''), ?, ?, IFNULL(?, ''), '', ?, ?, 0)"),
        {userId, name, gender, fbId, offlineId, currency, createdAt, createdAt}, Q_FUNC_INFO);
}

// This setter and the four after it differ only in the column literal they pass on. They return
// what SqlExec::change reports: the number of rows changed, so 0 when no business has the id, or a
// negative number on failure.
int SQLHelper::updateBusinessName(const QString &businessId, const QString &name,
                                  const QString &updatedAt)
{
    return updateProfileColumn("name", businessId, name, updatedAt, Q_FUNC_INFO);
}

int SQLHelper::updateBusinessPhone(const QString &businessId, const QString &phone,
                                   const QString &updatedAt)
{
    return updateProfileColumn("phone", businessId, phone, updatedAt, Q_FUNC_INFO);
}

int SQLHelper::updateBusinessEmail(const QString &businessId, const QString &email,
                                   const QString &updatedAt)
{
    return updateProfileColumn("email", businessId, email, updatedAt, Q_FUNC_INFO);
}

int SQLHelper::updateBusinessType(const QString &businessId, const QString &type,
                                  const QString &updatedAt)
{
    return updateProfileColumn("type", businessId, type, updatedAt, Q_FUNC_INFO);
}

int SQLHelper::updateBusinessCategory(const QString &businessId, const QString &category,
                                      const QString &updatedAt)
{
    return updateProfileColumn("category", businessId, category, updatedAt, Q_FUNC_INFO);
}

// Writing an owner name also clears the gender given at insertion. Two columns change together, so
// this cannot go through updateProfileColumn, which writes one.
int SQLHelper::updateOwnerName(const QString &businessId, const QString &ownerName,
                               const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE Business SET owner_name = IFNULL(?, ''), gender = '', "
                                          "updated_at = ?, isSynced = 0, isEdited = 1 WHERE id = ?"),
                           {ownerName, updatedAt, businessId}, Q_FUNC_INFO);
}

// Address and city go into one statement, so a failure cannot leave the new address beside the old
// city.
int SQLHelper::updateBusinessAddress(const QString &businessId, const QString &address,
                                     const QString &city, const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE Business SET address = IFNULL(?, ''), city = IFNULL(?, ''), "
                                          "updated_at = ?, isSynced = 0, isEdited = 1 WHERE id = ?"),
                           {address, city, updatedAt, businessId}, Q_FUNC_INFO);
}

// No time is passed in, so updated_at keeps its value; the change shows only in isSynced and
// isEdited.
int SQLHelper::updateBusinessCurrency(const QString &businessId, const QString &currency)
{
    return SqlExec::change(QStringLiteral("UPDATE Business SET currency = IFNULL(?, ''), isSynced = 0, "
                                          "isEdited = 1 WHERE id = ?"),
                           {currency, businessId}, Q_FUNC_INFO);
}

int SQLHelper::updateBusinessImage(const QString &businessId, const QString &logoPath)
{
    // An empty storage_path is what tells the upload to send the new logo.
    return SqlExec::change(QStringLiteral("UPDATE Business SET local_path = IFNULL(?, ''), storage_path = '', "
                                          "isSynced = 0, isEdited = 1 WHERE id = ?"),
                           {logoPath, businessId}, Q_FUNC_INFO);
}

// The row is marked, not removed. Lists that test isDeleted drop it, while lookups by id such as
// getBusinessDetails and getBusinessFbId still find it.
int SQLHelper::deleteBusiness(const QString &businessId, const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE Business SET isDeleted = 1, isSynced = 0, "
                                          "isEdited = 0, updated_at = ? WHERE id = ?"),
                           {updatedAt, businessId}, Q_FUNC_INFO);
}

// Sets a flag to 1 and offers no way back to 0. The edit marks and updated_at stay untouched, so a
// finished download does not make the business look edited.
int SQLHelper::updateDataDownloadStatus(const QString &table, const QString &flag,
                                        const QString &businessId)
{
    const auto tableName = SqlIdentifiers::table(table);
    const auto column = downloadFlagColumn(flag);
    // The empty test stands before the dereference, so *tableName is read only when it holds a
    // name. Returning here also guarantees that *column below is set; -1 matches the negative
    // result of a failed change.
    if (!tableName || *tableName != kBusiness || !column) {
        qCWarning(lcDb) << Q_FUNC_INFO << "not a download flag:" << table << flag;
        return -1;
    }
    return SqlExec::change(QStringLiteral("UPDATE Business SET %1 = 1 WHERE id = ?").arg(*column),
                           {businessId}, Q_FUNC_INFO);
}

// The parties are counted in a subquery per business, so one without live parties is listed with
// 0, where a plain join would drop it.
QList<CommonModel> SQLHelper::getAllBusiness()
{
    return businessRecords(
        QStringLiteral("SELECT b.id, b.name, b.currency, (SELECT COUNT(*) FROM Clients c "
                       "WHERE c.business_id = b.id AND (c.isDeleted IS NULL OR c.isDeleted = 0)) "
                       "AS parties FROM Business b WHERE b.isDeleted = 0 ORDER BY b.id"),
        {}, Q_FUNC_INFO);
}

// Despite the name, the business whose id equals Session::businessId is taken out and the others
// are returned. When no record has that id, the whole list comes back.
QList<CommonModel> SQLHelper::getAllBusinessWithSelected()
{
    QList<CommonModel> records = getAllBusiness();
    records.removeIf([](const CommonModel &record) { return record.id == Session::businessId; });
    return records;
}

// A NULL isDeleted counts as live here, unlike in getAllBusiness. Only id and name are filled;
// currency and count keep their defaults.
QList<CommonModel> SQLHelper::getAllBusinessAfterFB()
{
    QList<CommonModel> records;
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT id, name FROM Business WHERE isDeleted IS NULL OR isDeleted = 0 "
                       "ORDER BY id"),
        {}, Q_FUNC_INFO);
    for (const QVariantMap &row : rows) {
        CommonModel record;
        record.id = SqlExec::text(row, QStringLiteral("id"));
        record.name = SqlExec::text(row, QStringLiteral("name"));
        records.append(record);
    }
    return records;
}

// There is no LIMIT: all live businesses come back in id order, and the first one is the head of
// the list. Callers must expect an empty list.
QList<QVariantMap> SQLHelper::getFirstBusiness()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Business WHERE isDeleted IS NULL "
                                        "OR isDeleted = 0 ORDER BY id"),
                         {}, Q_FUNC_INFO);
}

// Rows are chosen by trxDone alone; a flag of 0 or NULL does not match, so the list is empty until
// some business has its transactions flag set.
QList<QVariantMap> SQLHelper::getFirstBusinessNew()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Business WHERE trxDone = 1 ORDER BY id"), {},
                         Q_FUNC_INFO);
}

// A failed read also gives 0, so the result cannot tell an error from a business without live
// parties.
qint64 SQLHelper::getPartiesCount(const QString &businessId)
{
    const auto count = firstValue(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE business_id = ? "
                                                 "AND (isDeleted IS NULL OR isDeleted = 0)"),
                                  {businessId}, Q_FUNC_INFO);
    return count ? count->toLongLong() : 0;
}

QList<QVariantMap> SQLHelper::getBusinessDetails(const QString &businessId)
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Business WHERE id = ?"), {businessId},
                         Q_FUNC_INFO);
}

// A missing business or a failed read gives a null QString. A stored NULL goes through
// TextForm::ofSql, whereas getBusinessPhone catches it first and returns a null QString.
QString SQLHelper::getBusinessFbId(const QString &businessId)
{
    const auto fbId = firstValue(QStringLiteral("SELECT fb_id FROM Business WHERE id = ?"),
                                 {businessId}, Q_FUNC_INFO);
    return fbId ? TextForm::ofSql(*fbId) : QString();
}

QString SQLHelper::getBusinessPhone(const QString &businessId)
{
    const auto phone = firstValue(QStringLiteral("SELECT phone FROM Business WHERE id = ?"),
                                  {businessId}, Q_FUNC_INFO);
    return phone && !phone->isNull() ? TextForm::ofSql(*phone) : QString();
}

bool SQLHelper::getDataDownloadStatus(const QString &flag, const QString &businessId)
{
    // Any doubt answers true: a book must never download on a failed read.
    return readDataDownloadStatus(flag, businessId).value_or(true);
}

// Empty only when the statement fails, which lets a caller tell a failed read from an answer. An
// unknown flag and a missing business both answer true, so neither starts a download.
std::optional<bool> SQLHelper::readDataDownloadStatus(const QString &flag, const QString &businessId)
{
    const auto column = downloadFlagColumn(flag);
    if (!column) {
        qCWarning(lcDb) << Q_FUNC_INFO << "not a download flag:" << flag;
        return true;
    }
    auto query = SqlExec::run(QStringLiteral("SELECT %1 FROM Business WHERE id = ?").arg(*column),
                              {businessId}, Q_FUNC_INFO);
    if (!query)
        return std::nullopt;
    if (!query->next())
        return true;
    const QVariant value = query->value(0);
    // Only a stored value whose text is "0" means not yet downloaded. For "0" both tests hold and
    // the result is false; for "1" the second fails, and for NULL the first, so both give true.
    return !(!value.isNull() && TextForm::ofSql(value) == QLatin1String("0"));
}

// Deleted businesses take part too. Equal creation times are settled by the lower id, so the
// choice is stable; the list holds one record, or none when the table is empty.
QList<CommonModel> SQLHelper::getOldestBusiness()
{
    QList<CommonModel> records;
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT created_at, updated_at FROM Business ORDER BY created_at, id LIMIT 1"),
        {}, Q_FUNC_INFO);
    for (const QVariantMap &row : rows) {
        CommonModel record;
        record.createdAt = SqlExec::text(row, QStringLiteral("created_at"));
        record.updatedAt = SqlExec::text(row, QStringLiteral("updated_at"));
        records.append(record);
    }
    return records;
}

// The business is found through its parties: the most recently updated party decides, the higher
// id winning a tie. The inner join passes over parties whose business row does not exist, so the
// list may be empty.
QList<CommonModel> SQLHelper::getActiveBusiness()
{
    QList<CommonModel> records;
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT c.business_id, b.fb_id, b.serverId FROM Clients c "
                       "JOIN Business b ON b.id = c.business_id "
                       "ORDER BY c.updated_at DESC, c.id DESC LIMIT 1"),
        {}, Q_FUNC_INFO);
    for (const QVariantMap &row : rows) {
        CommonModel record;
        record.id = SqlExec::text(row, QStringLiteral("business_id"));
        record.fbKey = SqlExec::text(row, QStringLiteral("fb_id"));
        record.serverId = SqlExec::text(row, QStringLiteral("serverId"));
        records.append(record);
    }
    return records;
}

QStringList SQLHelper::getBusinessImages(const QString &businessFbId)
{
    QStringList paths;
    // An empty prefix would match every business's photos.
    if (businessFbId.isEmpty())
        return paths;
    // NULL <> 'deleted' is not true in SQL, so the IS NULL test is what keeps photos without a
    // local path. The substr test compares plain characters: for "ab1" it takes the first three of
    // fb_id, which LIKE would not do safely with "_" or "%".
    auto query = SqlExec::run(
        QStringLiteral("SELECT DISTINCT fb_id FROM TransactionImages "
                       "WHERE (local_path IS NULL OR local_path <> 'deleted') "
                       "AND substr(fb_id, 1, length(?)) = ?"),
        {businessFbId, businessFbId}, Q_FUNC_INFO);
    if (!query)
        return paths;
    while (query->next())
        paths.append(query->value(0).toString());
    return paths;
}
