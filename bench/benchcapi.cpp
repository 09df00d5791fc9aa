// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "benchcapi.h"

#include "benchaccount.h"

#include <sqlhelper.h>

#include <QElapsedTimer>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

// Both are set together by handle() and cleared together by close(); the handle counts as current
// only while g_path equals the application's database path.
sqlite3 *g_handle = nullptr;
QString g_path;

// Opens the file on first use and hands the same connection back until the path changes, so
// repeated scans don't pay for opening it. Read-only, so it serves scan() but can't serve
// insertRate().
sqlite3 *handle()
{
    const QString path = SQLHelper::databasePath();
    if (g_handle && g_path == path)
        return g_handle;
    BenchCApi::close();
    if (sqlite3_open_v2(path.toUtf8().constData(), &g_handle, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        // A failed open can still leave a handle behind, so close() runs here too, and the next
        // call tries again from nothing.
        BenchAccount::say(QStringLiteral("C API: could not open ") + path);
        BenchCApi::close();
        return nullptr;
    }
    g_path = path;
    // The settings SQLHelper::db() gives its connection.
    sqlite3_exec(g_handle, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    sqlite3_exec(g_handle, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    return g_handle;
}

// Texts bound without a copy stay alive in the caller's rows, as QtSql binds them.
bool bind(sqlite3_stmt *statement, int index, const QVariant &value,
          sqlite3_destructor_type lifetime = SQLITE_TRANSIENT)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // All whole-number types share SQLite's one 64-bit integer; a Bool goes in as 0 or 1.
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    default: {
        // An invalid QVariant, which has no type of its own, ends up here and is bound as NULL.
        if (value.isNull())
            return sqlite3_bind_null(statement, index) == SQLITE_OK;
        // UTF-16 as QtSql binds a QString.
        if (value.typeId() == QMetaType::QString) {
            // Points at the QString inside the variant instead of a converted copy, so with
            // SQLITE_STATIC the buffer lives as long as the caller's row. The length is in bytes,
            // two per UTF-16 unit: "abc" gives 6.
            const QString *text = static_cast<const QString *>(value.constData());
            return sqlite3_bind_text16(statement, index, text->utf16(), int(text->size() * 2), lifetime)
                   == SQLITE_OK;
        }
        // This text is a local that is gone on return, so SQLite must copy it whatever `lifetime`
        // says.
        const QString text = value.toString();
        return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2),
                                   SQLITE_TRANSIENT)
               == SQLITE_OK;
    }
    }
}

} // namespace

qint64 BenchCApi::scan(const QString &sql, const QVariantList &values)
{
    sqlite3 *db = handle();
    if (!db)
        return -1;
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        BenchAccount::say(QStringLiteral("C API: prepare failed: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        return -1;
    }
    for (int i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, the list from 0.
        if (!bind(statement, i + 1, values.at(i))) {
            sqlite3_finalize(statement);
            return -1;
        }
    }
    const int columns = sqlite3_column_count(statement);
    qint64 rows = 0;
    qint64 filled = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                filled += sqlite3_column_int64(statement, c) != 0;
                break;
            case SQLITE_FLOAT:
                filled += sqlite3_column_double(statement, c) != 0;
                break;
            case SQLITE_TEXT:
                // UTF-16, the form QtSql asks for, so both pay the conversion.
                filled += sqlite3_column_text16(statement, c) != nullptr;
                // Asked for after the text16 call, so the length is that of the converted UTF-16
                // text.
                filled += sqlite3_column_bytes16(statement, c);
                break;
            case SQLITE_BLOB:
                filled += sqlite3_column_blob(statement, c) != nullptr;
                filled += sqlite3_column_bytes(statement, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    // The loop ends on anything but a row; only SQLITE_DONE means the rows ran out, so a read
    // broken off midway gives -1 and not a partial count.
    if (step != SQLITE_DONE) {
        BenchAccount::say(QStringLiteral("C API: step failed: ") + QString::fromUtf8(sqlite3_errmsg(db)));
        return -1;
    }
    // Used, so the reads are not left out.
    static volatile qint64 sink = 0;
    sink = sink + filled;
    return rows;
}

// Borrows the connection QtSql already holds, so it must not be closed here. The time covers
// BEGIN, the prepare, every row and the COMMIT: 20,000 rows in 0.5 s give 40,000.
double BenchCApi::insertRate(const QString &sql, const QList<QVariantList> &rows)
{
    const QVariant driverHandle = SQLHelper::db().driver()->handle();
    // The variant holds a pointer to the handle's pointer; the type name is checked first because
    // the cast itself checks nothing.
    sqlite3 *db = driverHandle.isValid() && qstrcmp(driverHandle.typeName(), "sqlite3*") == 0
                      ? *static_cast<sqlite3 *const *>(driverHandle.constData())
                      : nullptr;
    if (!db) {
        BenchAccount::say(QStringLiteral("C API: the application's connection has no SQLite handle"));
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 0;
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    bool ok = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) == SQLITE_OK;
    for (qsizetype r = 0; ok && r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        for (int i = 0; ok && i < row.size(); ++i)
            ok = bind(statement, i + 1, row.at(i), SQLITE_STATIC);
        ok = ok && sqlite3_step(statement) == SQLITE_DONE;
        // Without the reset, SQLite refuses to bind the next row. The old bindings survive it, so
        // each row should carry a value for every parameter.
        sqlite3_reset(statement);
    }
    if (!ok)
        BenchAccount::say(QStringLiteral("C API: insert failed: ") + QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(statement);
    // The trailing `&& ok` keeps an earlier failure: a ROLLBACK that succeeds still leaves ok
    // false, and the rate is 0.
    ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    return ok ? rows.size() / (timer.nsecsElapsed() / 1e9) : 0;
}

// Harmless when nothing is open. Needed before the file is replaced under the same path, since
// handle() compares only paths and would keep the old connection.
void BenchCApi::close()
{
    if (g_handle)
        sqlite3_close_v2(g_handle);
    g_handle = nullptr;
    g_path.clear();
}
