// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "sqlexec.h"

#include <textform.h>

namespace {

// One profile column with the edit marks; updated_at stays as it is. `column`
// is always a literal here.
int updateClientColumn(const char *column, const QString &clientId, const QString &value,
                       const char *where)
{
    // SQL cannot bind a column name, so it is put into the text, while the value and the id stay
    // bound. IFNULL makes a null string end up as '' in the column instead of NULL. The two marks
    // flag the row as changed here and not yet uploaded.
    return SqlExec::change(QStringLiteral("UPDATE Clients SET %1 = IFNULL(?, ''), isEdited = 1, isSynced = 0 "
                                          "WHERE id = ?")
                               .arg(QLatin1String(column)),
                           {value, clientId}, where);
}

// The first column of the first row; nothing when the statement fails or
// yields no row.
std::optional<QVariant> firstValue(const QString &sql, const QVariantList &values,
                                   const char *where)
{
    auto query = SqlExec::run(sql, values, where);
    // A failed statement and an empty result look alike to the caller. A row whose column is NULL
    // is a third case: it returns a value that is itself null, so callers check isNull as well.
    if (!query || !query->next())
        return std::nullopt;
    return query->value(0);
}

// A text column of one party; "" when there is no such party or it is NULL.
QString clientText(const char *column, const QString &clientId, const char *where)
{
    const auto value = firstValue(
        QStringLiteral("SELECT %1 FROM Clients WHERE id = ?").arg(QLatin1String(column)),
        {clientId}, where);
    return value && !value->isNull() ? TextForm::ofSql(*value) : QString();
}

// A bank's phone column holds its account number, so this matches by bank name and number within
// one business. A NULL isDeleted counts as live because insertBank does not set that column. If
// there are several matches, the lowest id wins.
const QString kLiveBankMatch = QStringLiteral(
    "SELECT id FROM Clients WHERE business_id = ? AND name = ? AND phone = ? "
    "AND (isDeleted IS NULL OR isDeleted = 0) ORDER BY id LIMIT 1");

} // namespace

// Both times start as createdAt, and a null name or phone is stored as ''. On a collision with a
// unique key the old row is replaced, and its unlisted columns fall back to their defaults.
qint64 SQLHelper::insertClient(const QString &businessId, qint64 type, const QString &name,
                               const QString &fbId, const QString &createdAt,
                               const QString &phone, const QString &offlineId)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Clients (business_id, offlineId, name, phone, type, "
                       "paydate, fb_id, serverTime, created_at, updated_at) "
                       "VALUES (?, ?, IFNULL(?, ''), IFNULL(?, ''), ?, '', ?, '', ?, ?)"),
        {businessId, offlineId, name, phone, type, fbId, createdAt, createdAt}, Q_FUNC_INFO);
}

// Banks share the Clients table with the other parties, as type 2: the account number goes into
// phone and the account title into notification. Code that reads or writes these two columns must
// know which kind of party it has.
qint64 SQLHelper::insertBank(const QString &businessId, const QString &bankName,
                             const QString &fbId, const QString &createdAt,
                             const QString &accountNumber, const QString &accountTitle,
                             const QString &offlineId)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Clients (business_id, offlineId, name, phone, type, "
                       "paydate, fb_id, serverTime, notification, created_at, updated_at) "
                       "VALUES (?, ?, IFNULL(?, ''), IFNULL(?, ''), 2, '', ?, '', "
                       "IFNULL(?, ''), ?, ?)"),
        {businessId, offlineId, bankName, accountNumber, fbId, accountTitle, createdAt, createdAt},
        Q_FUNC_INFO);
}

int SQLHelper::updateClientName(const QString &clientId, const QString &name)
{
    return updateClientColumn("name", clientId, name, Q_FUNC_INFO);
}

int SQLHelper::updateClientPhone(const QString &clientId, const QString &phone)
{
    return updateClientColumn("phone", clientId, phone, Q_FUNC_INFO);
}

int SQLHelper::updateClientPhone2(const QString &clientId, const QString &phone)
{
    return updateClientColumn("phone2", clientId, phone, Q_FUNC_INFO);
}

int SQLHelper::updateClientCnic(const QString &clientId, const QString &cnic)
{
    return updateClientColumn("cnic", clientId, cnic, Q_FUNC_INFO);
}

// The address is kept as JSON in the status column, so that column must not be used for anything
// else.
int SQLHelper::updateClientAddress(const QString &clientId, const QString &addressJson)
{
    return updateClientColumn("status", clientId, addressJson, Q_FUNC_INFO);
}

// Writes the same column as updateBankName. Called for a bank, this would overwrite its account
// title.
int SQLHelper::updateClientNotification(const QString &clientId, const QString &settings)
{
    return updateClientColumn("notification", clientId, settings, Q_FUNC_INFO);
}

int SQLHelper::updateBankName(const QString &clientId, const QString &accountTitle)
{
    return updateClientColumn("notification", clientId, accountTitle, Q_FUNC_INFO);
}

// The result is dropped, so a caller cannot tell whether the path was stored.
void SQLHelper::updateClientImage(const QString &clientId, const QString &photoPath)
{
    updateClientColumn("local_path", clientId, photoPath, Q_FUNC_INFO);
}

// The date comes first and the party second, the other way round from the other setters here. Both
// are strings, so the compiler will not notice a swap.
int SQLHelper::SavePayDate(const QString &payDate, const QString &clientId)
{
    return updateClientColumn("paydate", clientId, payDate, Q_FUNC_INFO);
}

// Clears the pay date and stamps updated_at, which SavePayDate leaves alone.
void SQLHelper::updatePayDAte(const QString &clientId, const QString &updatedAt)
{
    // A failure is only logged (by SqlExec): the caller's save goes on.
    SqlExec::change(QStringLiteral("UPDATE Clients SET paydate = '', updated_at = ?, isSynced = 0, "
                                   "isEdited = 1 WHERE id = ?"),
                    {updatedAt, clientId}, Q_FUNC_INFO);
}

// Changing the type also clears the pay date, so a date that should survive has to be saved again
// afterwards.
int SQLHelper::updateClientType(const QString &clientId, qint64 type, const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE Clients SET type = ?, updated_at = ?, paydate = '', "
                                          "isEdited = 1, isSynced = 0 WHERE id = ?"),
                           {type, updatedAt, clientId}, Q_FUNC_INFO);
}

// The row stays in the table with its deleted mark and waits for upload through isSynced = 0.
// Unlike the setters above it resets isEdited, so a deleted party is not also marked as edited.
// Reads by id still find it.
int SQLHelper::deleteClient(const QString &clientId, const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE Clients SET isDeleted = 1, isSynced = 0, "
                                          "isEdited = 0, updated_at = ? WHERE id = ?"),
                           {updatedAt, clientId}, Q_FUNC_INFO);
}

// Has no filter on isDeleted, so a deleted party is returned like a live one.
QList<QVariantMap> SQLHelper::getClientData(const QString &clientId)
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {clientId},
                         Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getClientImagePath(const QString &clientId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT fb_id, local_path, storage_path FROM Clients WHERE id = ?"),
        {clientId}, Q_FUNC_INFO);
}

QString SQLHelper::getClientFbId(const QString &clientId)
{
    const auto fbId = firstValue(QStringLiteral("SELECT fb_id FROM Clients WHERE id = ?"),
                                 {clientId}, Q_FUNC_INFO);
    return fbId ? TextForm::ofSql(*fbId) : QString();
}

// An empty result can mean an empty name, an unknown party or a failed read; this holds for the
// other text getters too.
QString SQLHelper::getClientName(const QString &clientId)
{
    return clientText("name", clientId, Q_FUNC_INFO);
}

QString SQLHelper::getClientPhone(const QString &clientId)
{
    return clientText("phone", clientId, Q_FUNC_INFO);
}

QString SQLHelper::getClientPhone2(const QString &clientId)
{
    return clientText("phone2", clientId, Q_FUNC_INFO);
}

// For a bank this returns the account title, since insertBank keeps it in the same column.
QString SQLHelper::getNotifyState(const QString &clientId)
{
    return clientText("notification", clientId, Q_FUNC_INFO);
}

// The path is compared with the party's own fb_id. Several rows may share one path, and all of
// them are returned, lowest id first.
QList<QVariantMap> SQLHelper::getClientFromTrxFbId(const QString &fbId)
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Clients WHERE fb_id = ? ORDER BY id"), {fbId},
                         Q_FUNC_INFO);
}

// Takes the lowest id, so the name belongs to the first row that getClientFromTrxFbId returns for
// the same path.
QString SQLHelper::getClientNameFromTrxFbId(const QString &fbId)
{
    const auto name = firstValue(
        QStringLiteral("SELECT name FROM Clients WHERE fb_id = ? ORDER BY id LIMIT 1"), {fbId},
        Q_FUNC_INFO);
    return name && !name->isNull() ? TextForm::ofSql(*name) : QString();
}

QVariantMap SQLHelper::getClientNTPFromTrxFbId(const QString &fbId)
{
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT phone, type, name FROM Clients WHERE fb_id = ? ORDER BY id LIMIT 1"),
        {fbId}, Q_FUNC_INFO);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// The batch form of getClientNTPFromTrxFbId: 1200 paths take three statements, with 500, 500 and
// 200 values. An empty list runs none. Paths without a party are absent from the result, so look
// them up with a default.
QHash<QString, QVariantMap> SQLHelper::getClientNTPsFromTrxFbIds(const QStringList &fbIds)
{
    // Bound values stay well under SQLite's limit per statement.
    constexpr qsizetype kChunk = 500;
    QHash<QString, QVariantMap> found;
    for (qsizetype from = 0; from < fbIds.size(); from += kChunk) {
        QString marks;
        QVariantList values;
        for (const QString &fbId : fbIds.mid(from, kChunk)) {
            // Builds one mark for each value, "?,?,?" for three paths, so the count in the
            // statement always fits the bound list.
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
            values << fbId;
        }
        // Oldest first: the first row of a path is the one a single read gives.
        const QList<QVariantMap> rows = SqlExec::maps(
            QStringLiteral("SELECT fb_id, phone, type, name FROM Clients WHERE fb_id IN (") + marks
                + QStringLiteral(") ORDER BY id"),
            values, Q_FUNC_INFO);
        // The row is a copy because take() removes fb_id from it; what remains is phone, type and
        // name, the same keys as in the single read.
        for (QVariantMap row : rows) {
            const QString fbId = row.take(QStringLiteral("fb_id")).toString();
            // Keeps the first row of a path. Without this check a later row with the same path
            // would replace it, and the batch would differ from the single read.
            if (!found.contains(fbId))
                found.insert(fbId, row);
        }
    }
    return found;
}

// The argument may be a transaction's fb_id or its local path. The party's id and fb_id are
// renamed so that they do not clash with the transaction's own columns. A transaction whose party
// is not in the table is left out by the join.
QList<QVariantMap> SQLHelper::getClientDataFromLocalPath(const QString &path)
{
    // The party's isDeleted comes last and so stands in the row's map.
    return SqlExec::maps(
        QStringLiteral("SELECT t.*, c.id AS clientId, c.name, c.phone, c.fb_id AS clientFbId, "
                       "c.type, c.isDeleted FROM Transactions t "
                       "JOIN Clients c ON c.id = t.customer_id "
                       "WHERE t.fb_id = ? OR t.local_path = ? ORDER BY t.id"),
        {path, path}, Q_FUNC_INFO);
}

// A failed read also gives false, so false does not prove that the bank is missing.
bool SQLHelper::isBankExists(const QString &businessId, const QString &bankName,
                             const QString &accountNumber)
{
    return firstValue(kLiveBankMatch, {businessId, bankName, accountNumber}, Q_FUNC_INFO)
        .has_value();
}

// Uses the same statement as isBankExists, so the id returned is that of the row which made the
// other one answer true. Empty when there is no match.
QString SQLHelper::getBankId(const QString &businessId, const QString &bankName,
                             const QString &accountNumber)
{
    const auto id = firstValue(kLiveBankMatch, {businessId, bankName, accountNumber}, Q_FUNC_INFO);
    return id ? TextForm::ofSql(*id) : QString();
}

// Counts banks and deleted parties as well, since only business_id is tested. A failed read gives
// 0.
qint64 SQLHelper::getCountOfClients()
{
    const auto count = firstValue(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE business_id > 0"),
                                  {}, Q_FUNC_INFO);
    return count ? count->toLongLong() : 0;
}
