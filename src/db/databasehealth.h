// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// Tells whoever listens (the shell) that a statement met a damaged database
// file (corrupt, not a database), so a failed read is not shown as an empty
// book. Said once per opened file, on the next event-loop turn.
class DatabaseHealth : public QObject
{
    Q_OBJECT

public:
    static DatabaseHealth &instance();

    // From the statement road; SQLite's primary result code.
    void noteResult(int primaryCode);
    // A new file is open: a later damage is said again.
    void forget() { m_told = false; }

signals:
    void damageFound();

private:
    bool m_told = false;
};
