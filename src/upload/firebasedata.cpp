// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadlog.h"

#include <session.h>

#include <QDebug>

QCoro::Task<> FirebaseData::businessAPI(bool chain)
{
    Q_UNUSED(chain)
    if (Session::apiMaintenance || Session::uploadRunning)
        co_return;
    startedSteps.append(QStringLiteral("businessAPI"));
    qCDebug(lcUpload) << "upload: the table uploads are not built yet";
}

QCoro::Task<> FirebaseData::sendBusinessToFirebase()
{
    startedSteps.append(QStringLiteral("sendBusinessToFirebase"));
    co_return;
}

QCoro::Task<> FirebaseData::sendSingleClientToFirebase()
{
    if (!Session::isMigrated)
        co_return;
    startedSteps.append(QStringLiteral("sendSingleClientToFirebase"));
    co_return;
}

QCoro::Task<> FirebaseData::sendTransactionToFirebase()
{
    if (!Session::isMigrated)
        co_return;
    startedSteps.append(QStringLiteral("sendTransactionToFirebase"));
    co_return;
}

QCoro::Task<> FirebaseData::sendCashRegisterToFirebase()
{
    if (!Session::isMigrated)
        co_return;
    startedSteps.append(QStringLiteral("sendCashRegisterToFirebase"));
    co_return;
}

QCoro::Task<> FirebaseData::invoiceAPI(bool chain)
{
    Q_UNUSED(chain)
    startedSteps.append(QStringLiteral("invoiceAPI"));
    co_return;
}
