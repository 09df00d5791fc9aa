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
    qCDebug(lcUpload) << "upload: the table uploads are not built yet";
}

QCoro::Task<> FirebaseData::sendBusinessToFirebase()
{
    co_return;
}

QCoro::Task<> FirebaseData::sendSingleClientToFirebase()
{
    co_return;
}

QCoro::Task<> FirebaseData::sendTransactionToFirebase()
{
    co_return;
}

QCoro::Task<> FirebaseData::sendCashRegisterToFirebase()
{
    co_return;
}

QCoro::Task<> FirebaseData::invoiceAPI(bool chain)
{
    Q_UNUSED(chain)
    co_return;
}
