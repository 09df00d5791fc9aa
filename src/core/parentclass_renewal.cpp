// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The login-token renewal of the automatic upload and the device record.
#include "parentclass.h"

#include "renewalsteps.h"
#include "tokenrenewal.h"
#include "uibridge.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QList>

namespace {

// Restart times per scope and step name, in milliseconds since the epoch.
QHash<QString, QList<qint64>> &restarts()
{
    static QHash<QString, QList<qint64>> times;
    return times;
}

} // namespace

QCoro::Task<> ParentClass::refreshToken(QString stepName, bool chain)
{
    UiBridge::releaseFocus();
    const bool renewed = co_await TokenRenewal::renewLoginToken();
    if (!renewed)
        co_return;
    if (stepName.isEmpty())
        co_return;
    if (!RenewalSteps::knows(stepName)) {
        qDebug().noquote() << "renewal: no upload step is named" << stepName;
        co_return;
    }
    if (!renewalAllowed(QStringLiteral("upload"), stepName)) {
        qDebug().noquote() << "renewal: the service keeps refusing" << stepName
                           << "with a renewed token; it waits for its next trigger";
        co_return;
    }
    RenewalSteps::start(stepName, chain);
}

bool ParentClass::renewalAllowed(const QString &scope, const QString &stepName)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<qint64> &times = restarts()[scope + QLatin1Char('/') + stepName];
    times.removeIf([now](qint64 at) { return now - at >= kRenewalWindowSeconds * 1000LL; });
    if (times.size() >= kRenewalsPerWindow)
        return false;
    times.append(now);
    return true;
}

void ParentClass::resetRenewalCounts()
{
    restarts().clear();
}
