// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "transactionguard.h"
#include "sqlexec.h"
#include "dblog.h"

#include "sqlexec.h"
#include "sqlhelper.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Guards now open, on whatever connection. Only a savepoint that opened raises it, and the first
// commit() or rollback() of that guard lowers it.
int s_depth = 0;
// Only ever counts up, so nested guards get distinct names such as sp1 and sp2 and each statement
// finds its own savepoint.
int s_counter = 0;
} // namespace

TransactionGuard::TransactionGuard()
    : TransactionGuard(SQLHelper::db())
{
}

TransactionGuard::TransactionGuard(QSqlDatabase db)
    : m_db(std::move(db))
    , m_name(QStringLiteral("sp%1").arg(++s_counter))
{
    m_active = exec(QStringLiteral("SAVEPOINT ") + m_name);
    if (m_active)
        ++s_depth;
}

TransactionGuard::~TransactionGuard()
{
    if (m_active)
        rollback();
}

int TransactionGuard::depth()
{
    return s_depth;
}

bool TransactionGuard::commit()
{
    if (!m_active)
        return false;
    // Cleared before RELEASE runs, so that even after a failure the destructor does not roll back
    // again and the depth falls only once.
    m_active = false;
    --s_depth;
    if (exec(QStringLiteral("RELEASE ") + m_name))
        return true;
    // A release that fails leaves the savepoint open: undo it.
    exec(QStringLiteral("ROLLBACK TO ") + m_name);
    exec(QStringLiteral("RELEASE ") + m_name);
    return false;
}

void TransactionGuard::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    --s_depth;
    exec(QStringLiteral("ROLLBACK TO ") + m_name);
    // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE is what removes it.
    exec(QStringLiteral("RELEASE ") + m_name);
}

bool TransactionGuard::exec(const QString &statement)
{
    QSqlQuery query(m_db);
    if (query.exec(statement))
        return true;
    SqlExec::noteFailure(query.lastError());
    qCWarning(lcDb) << Q_FUNC_INFO << statement << query.lastError().text();
    SqlExec::noteFailure(query.lastError());
    return false;
}
