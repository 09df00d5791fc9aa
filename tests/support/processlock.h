// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "databaselock.h"

#include <sqlhelper.h>

#include <QProcess>
#include <QTest>
#include <QString>

#include <optional>

// Another process holding a lock on the application's database file until
// release() or the end of scope (see lockholder.cpp): a write lock, or a read
// transaction as a backup tool reading the file.
class ProcessLock
{
public:
    enum class Kind { Read, Write };

    explicit ProcessLock(Kind kind = Kind::Write)
    {
        m_process.start(QStringLiteral(TOLVARANE_LOCKHOLDER),
                        {SQLHelper::databasePath(),
                         kind == Kind::Write ? QStringLiteral("write") : QStringLiteral("read")});
        // Waits for its word, not for a time: the limit is only for a holder that never speaks.
        while (m_process.canReadLine() || m_process.waitForReadyRead(60000)) {
            if (!m_process.canReadLine())
                continue;
            m_held = m_process.readLine().trimmed() == "held";
            return;
        }
    }
    ~ProcessLock() { release(); }
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    bool isHeld() const { return m_held; }

    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
            m_process.kill();
        m_held = false;
    }

private:
    QProcess m_process;
    bool m_held = false;
};

// A lock held by another connection of this process or by another process,
// for tables of cases that try both.
class HeldLock
{
public:
    enum class Holder { Connection, Process };

    HeldLock(Holder holder, bool write)
    {
        if (holder == Holder::Connection)
            m_connection.emplace(write ? DatabaseLock::Kind::Write : DatabaseLock::Kind::Read);
        else
            m_process.emplace(write ? ProcessLock::Kind::Write : ProcessLock::Kind::Read);
    }

    // The rows of a table over both holders and both kinds: columns
    // "process" and "write".
    static void addRows()
    {
        QTest::addColumn<bool>("process");
        QTest::addColumn<bool>("write");
        QTest::newRow("a reader") << false << false;
        QTest::newRow("a writer") << false << true;
        QTest::newRow("a reader in another process") << true << false;
        QTest::newRow("a writer in another process") << true << true;
    }

    bool isHeld() const
    {
        return m_connection ? m_connection->isHeld() : m_process && m_process->isHeld();
    }
    void release()
    {
        m_connection.reset();
        m_process.reset();
    }

private:
    std::optional<DatabaseLock> m_connection;
    std::optional<ProcessLock> m_process;
};
