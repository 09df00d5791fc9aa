// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <session.h>
#include <sqlhelper.h>
#include <uibridge.h>

// Starts single automatic upload passes and supplies the helpers the table steps share. Each pass
// records its name in startedSteps and starts its step without the chain, on a fresh
// UploadContext, so passes do not mix their pending rows. A step that is handed a run keeps it;
// one started with none gets a new run and is recorded here.
FirebaseData::Run FirebaseData::runFor(Run run, const QString &stepName)
{
    if (run)
        return run;
    startedSteps.append(stepName);
    return std::make_shared<UploadContext>();
}

QCoro::Task<> FirebaseData::sendBusinessToFirebase()
{
    startedSteps.append(QStringLiteral("sendBusinessToFirebase"));
    businessAPI(false, std::make_shared<UploadContext>()); // not awaited
    co_return;
}

QCoro::Task<> FirebaseData::sendSingleClientToFirebase()
{
    // Returns before the name is recorded, so startedSteps shows no pass for an account that is
    // not migrated.
    if (!Session::isMigrated)
        co_return;
    startedSteps.append(QStringLiteral("sendSingleClientToFirebase"));
    clientAPI(false, std::make_shared<UploadContext>()); // not awaited
}

QCoro::Task<> FirebaseData::sendTransactionToFirebase()
{
    if (!Session::isMigrated)
        co_return;
    startedSteps.append(QStringLiteral("sendTransactionToFirebase"));
    transactionAPI(false, std::make_shared<UploadContext>()); // not awaited
}

QCoro::Task<> FirebaseData::sendCashRegisterToFirebase()
{
    if (!Session::isMigrated)
        co_return;
    startedSteps.append(QStringLiteral("sendCashRegisterToFirebase"));
    cashRegisterAPI(false, std::make_shared<UploadContext>()); // not awaited
}

bool FirebaseData::getAutoStatus()
{
    return UploadFrame::autoStatus();
}

int FirebaseData::getListLength(UploadContext &run)
{
    return UploadFrame::listLength(run.pendingRows.size(), run.value);
}

QString FirebaseData::getFbKey(const QVariant &recordPath)
{
    return UploadFrame::fbKey(recordPath);
}

QCoro::Task<> FirebaseData::backupStatus(bool chainEnd)
{
    if (SQLHelper::getCountOfNotSynced() == 0)
        UiBridge::hideProgress();
    // Independent of the count above: the end of the chain is announced even when rows are still
    // unsynced.
    if (chainEnd)
        emit UploadEvents::instance().chainEnded();
    co_return;
}
