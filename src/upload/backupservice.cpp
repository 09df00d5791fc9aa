// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"

#include <parentclass.h>
#include <tokenrenewal.h>
#include <uibridge.h>

BackupService::BackupService(QObject *parent)
    : QObject(parent)
{
}

void BackupService::addRenewalStep(const QString &stepName, Step step)
{
    m_steps.insert(stepName, std::move(step));
}

QCoro::Task<> BackupService::refreshToken(QString stepName, bool chain)
{
    UiBridge::releaseFocus();
    // Named, not made inside the awaited call: GCC 12 may destroy such
    // temporaries twice across the suspension.
    const TokenRenewal::Lookup lookup = [this, chain](const QString &name) {
        const Step step = m_steps.value(name);
        if (!step)
            return TokenRenewal::Start{};
        return TokenRenewal::Start([step, chain] { step(chain); });
    };
    co_await TokenRenewal::renewAndStart(QStringLiteral("backup"), stepName, lookup, this);
}
