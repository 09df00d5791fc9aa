// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <appsharedpref.h>
#include <parentclass.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <QDateTime>
#include <QDebug>

namespace {
// Uploads the business rows and then the client rows to the service, as two neighbouring steps of
// the automatic upload chain. Each step selects its rows, takes one batch, posts it and writes the
// answer back to the local rows. A shared run carries pendingRows and the value flag from call to
// call. While the flag is set a step hands on to itself, and once it is clear businessAPI leads to
// clientAPI and that to transactionAPI. A failed or refused request hands on to nothing, so the
// chain stops there.
const QString kBusinessPath = QStringLiteral("/business/bulkCreateUpdateBusiness");
const QString kBusinessServerError = QStringLiteral("businessApi Auto");
const QString kClientsPath = QStringLiteral("/clients/bulkCreateUpdateClient");
const QString kNotAList = QStringLiteral("the answer's data is not a list");
} // namespace

QCoro::Task<> FirebaseData::businessAPI(bool chain, Run run)
{
    // A renewal starts this step without a run, so runFor has to come first: everything below
    // dereferences run.
    run = runFor(std::move(run), QStringLiteral("businessAPI"));
    const UploadTrace trace(QStringLiteral("businessAPI"));
    // The callback starts over with chain false and a new context, so it shares neither rows nor
    // flag with the refused call and sends one batch at most.
    if (UploadFrame::blockedOrOwed(chain, QStringLiteral("businessAPI"),
                                   [] { businessAPI(false, std::make_shared<UploadContext>()); }))
        co_return;

    const bool wide = getAutoStatus();
    // A set flag means the run is still working through an earlier selection. Selecting again here
    // would overwrite the rows that still wait in pendingRows.
    if (!run->value)
        run->pendingRows = wide ? SQLHelper::getBusinessWhenAutoStop() : SQLHelper::getBusiness();
    QList<QVariantMap> rows = UploadFrame::takeBatch(*run, wide);

    const UploadBatch batch = UploadBodies::businessBatch(std::move(rows), UploadFrame::deviceId());

    // An empty batch skips the request but not the hand-on below, so a table with nothing to send
    // does not hold up the chain.
    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kBusinessPath, batch.body,
                                                               UploadFrame::autoTimeoutMs);
        // The run can stop being current while the request is out. Its answer is then dropped
        // before any id is written or another step started.
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            run->value = false;
            ParentClass::sendServerError(kBusinessServerError, answer.failureText); // not awaited
            ParentClass::api_logs(kBusinessPath, answer.failureText);               // not awaited
            co_return;
        }
        const int code = answer.codeOf(true);
        if (code == 401) {
            run->value = false;
            // The name is the key under which installRenewalSteps registers this step, and chain
            // is passed on so that the repeated step behaves like the refused one.
            ParentClass::refreshToken(QStringLiteral("businessAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            const QString body = QString::fromUtf8(answer.body);
            ParentClass::api_logs(kBusinessPath, body);               // not awaited
            ParentClass::sendServerError(kBusinessServerError, body); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateBusinessServerId);
        // Reached only after a 200 answer has been written back; a call with nothing to send
        // leaves the old time in place.
        AppSharedPref::saveIntInfo(QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch());
    }

    if (!chain) {
        run->value = false;
        co_return;
    }
    // Both lambdas hold the same run. With the flag clear, clientAPI replaces pendingRows with its
    // own selection.
    if (run->value)
        UploadFrame::handOn([run] { businessAPI(true, run); });
    else
        UploadFrame::handOn([run] { clientAPI(true, run); });
}

QCoro::Task<> FirebaseData::clientAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("clientAPI"));
    const UploadTrace trace(QStringLiteral("clientAPI"));
    if (UploadFrame::blockedOrOwed(chain, QStringLiteral("clientAPI"),
                                   [] { clientAPI(false, std::make_shared<UploadContext>()); }))
        co_return;

    const bool wide = getAutoStatus();
    if (!run->value)
        run->pendingRows = wide ? SQLHelper::getClientsStatusFalse() : SQLHelper::getClientsAPI();
    QList<QVariantMap> rows = UploadFrame::takeBatch(*run, wide);

    const UploadBatch batch = UploadBodies::partyBatch(std::move(rows), UploadFrame::deviceId());

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kClientsPath, batch.body,
                                                               UploadFrame::autoTimeoutMs);
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            // Transport failures and undecodable answers are not reported.
            run->value = false;
            qCDebug(lcUpload).noquote() << "clientAPI:" << answer.failureText;
            UiBridge::hideProgress();
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            run->value = false;
            ParentClass::refreshToken(QStringLiteral("clientAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            ParentClass::api_logs(kClientsPath, QString::fromUtf8(answer.body)); // not awaited
            co_return;
        }
        // A 200 answer alone is not enough here: writeBack gets the data only if it is a list.
        // Otherwise no ids are stored and the chain ends.
        if (!answer.dataIsArray) {
            run->value = false;
            ParentClass::api_logs(kClientsPath, kNotAList); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateClientsServerId);
    }

    if (!chain) {
        // Without the chain one batch is the whole job; the cleared flag makes a later use of this
        // run select anew.
        run->value = false;
        co_return;
    }
    if (run->value)
        UploadFrame::handOn([run] { clientAPI(true, run); });
    else
        UploadFrame::handOn([run] { transactionAPI(true, run); });
}
