// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "savetransaction.h"
#include "dblog.h"

#include "sqlexec.h"
#include "transactionguard.h"

#include <QDebug>

SaveOutcome SaveTransaction::run(const std::function<SaveOutcome()> &write)
{
    // These counts only grow, so a difference from the values taken here means a failure during
    // this run.
    const quint64 storageBefore = SqlExec::storageFailures();
    const quint64 locksBefore = SqlExec::lockFailures();
    const auto locked = [locksBefore] { return SqlExec::lockFailures() != locksBefore; };
    // Stays Failed when the transaction does not begin, as write() is then not called.
    SaveOutcome outcome = SaveOutcome::failed();
    {
        TransactionGuard guard;
        if (guard.isActive()) {
            outcome = write();
            if (outcome.status == SaveOutcome::Done && (locked() || !guard.commit()))
                outcome = SaveOutcome::failed();
        }
    }
    // A lock refusal overrides whatever write() answered, even Failed or Silent.
    if (locked()) {
        qCInfo(lcDb) << Q_FUNC_INFO << "the database is locked by another connection";
        return SaveOutcome::locked();
    }
    // With the count at 3 before and 4 now, Silent becomes Failed; still at 3, it stands.
    if (outcome.status == SaveOutcome::Silent && SqlExec::storageFailures() != storageBefore)
        return SaveOutcome::failed();
    return outcome;
}
