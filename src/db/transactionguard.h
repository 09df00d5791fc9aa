// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QSqlDatabase>
#include <QString>

// The one guard for every multi-row write. Savepoint-based, so guards nest: the
// outermost one is the transaction, an inner one (a record of a merged page)
// can be rolled back alone while the rest commits. Rolls back unless committed.
// Never hold one across a co_await.
class TransactionGuard
{
public:
    explicit TransactionGuard(QSqlDatabase db);
    TransactionGuard();
    ~TransactionGuard();

    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

    static int depth();

private:
    bool exec(const QString &statement);

    QSqlDatabase m_db;
    QString m_name;
    bool m_active = false;
};
