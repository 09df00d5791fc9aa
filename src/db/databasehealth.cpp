// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "databasehealth.h"
#include "dblog.h"

#include <QDebug>
#include <QTimer>

namespace {
// Picks out of SQLite's result codes the two that mean a damaged file and emits damageFound for
// the first of them, then stays quiet until forget() clears m_told.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
} // namespace

DatabaseHealth &DatabaseHealth::instance()
{
    static DatabaseHealth health;
    return health;
}

void DatabaseHealth::noteResult(int primaryCode)
{
    if ((primaryCode != kCorrupt && primaryCode != kNotADatabase) || m_told)
        return;
    // Set before the timer fires, so more failures in the same turn queue no second signal.
    m_told = true;
    qCWarning(lcDb) << "the database file is damaged";
    // Not inside the failing statement's caller.
    QTimer::singleShot(0, this, [this] { emit damageFound(); });
}
