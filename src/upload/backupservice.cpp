// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"

#include <parentclass.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDebug>
#include <QPointer>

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
    const QPointer<BackupService> self(this);
    const bool renewed = co_await TokenRenewal::renewLoginToken();
    if (!renewed || !self || stepName.isEmpty())
        co_return;
    const auto it = m_steps.constFind(stepName);
    if (it == m_steps.cend() || !*it) {
        qDebug().noquote() << "renewal: no backup step is named" << stepName;
        co_return;
    }
    // A service that keeps refusing a renewed token must not make the step loop.
    if (!ParentClass::renewalAllowed(QStringLiteral("backup"), stepName)) {
        qDebug().noquote() << "renewal: the service keeps refusing" << stepName
                           << "with a renewed token; it waits for the next backup";
        co_return;
    }
    (*it)(chain);
}
