// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

namespace {
const QString kBackupBusinessPath = QStringLiteral("/business/bulkCreateUpdateBusiness");
const QString kBackupClientsPath = QStringLiteral("/clients/bulkCreateUpdateClient");
const QString kBackupNotAList = QStringLiteral("the answer's data is not a list");
} // namespace

QCoro::Task<> BackupService::businessAPI()
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup businessAPI"));
    const RunLink link(*this);
    if (UploadFrame::blocked())
        co_return;
    // Always the wide selection: a backup also sends what the service never acknowledged.
    QList<QVariantMap> rows = SQLHelper::getBusinessWhenAutoStop();
    handOn([self, rows = std::move(rows)] { self->newbApi(rows); });
}

QCoro::Task<> BackupService::newbApi(QList<QVariantMap> rows)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup newbApi"));
    const RunLink link(*this);

    // The business step always goes in batches.
    const int n = getListLength(rows);
    QList<QVariantMap> rest = rows.mid(n);
    const UploadBatch batch = UploadBodies::businessBatch(rows.mid(0, n), UploadFrame::deviceId());

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await post(kBackupBusinessPath, batch.body,
                                                               UploadFrame::manualTimeoutMs);
        if (!current())
            co_return;
        const int code = answer.answered() ? answer.codeOf(true) : 0;
        if (code == 401) {
            value = false;
            refreshToken(QStringLiteral("businessAPI"), true); // not awaited
            co_return;
        }
        if (code != 200) {
            // The pane shows the backup as not complete; nothing goes to the log endpoint.
            value = false;
            if (!answer.answered())
                qCDebug(lcUpload).noquote() << "backup businessAPI:" << answer.failureText;
            backupStatus(); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateBusinessServerId);
    }

    if (value) {
        handOn([self, rest = std::move(rest)] { self->newbApi(rest); });
        co_return;
    }
    handOn([self] { self->clientAPI(); });
}

QCoro::Task<> BackupService::clientAPI()
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup clientAPI"));
    const RunLink link(*this);
    // Tested once: the later pages of this step go on without it.
    if (UploadFrame::blocked())
        co_return;
    QList<QVariantMap> rows = SQLHelper::getClientsStatusFalse();
    handOn([self, rows = std::move(rows)] { self->newClientApi(rows); });
}

QCoro::Task<> BackupService::newClientApi(QList<QVariantMap> rows)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup newClientApi"));
    const RunLink link(*this);

    if (rows.isEmpty()) {
        value = false;
        handOn([self] { self->transactionAPI(true); });
        co_return;
    }

    // Pages only while stopAutoBackup is set; otherwise the whole selection
    // goes at once and the more-batches flag is left as it is.
    QList<QVariantMap> page;
    QList<QVariantMap> rest;
    if (getAutoStatus()) {
        const int n = getListLength(rows);
        page = rows.mid(0, n);
        rest = rows.mid(n);
    } else {
        page = std::move(rows);
    }

    const UploadBatch batch = UploadBodies::partyBatch(std::move(page), UploadFrame::deviceId());

    if (batch.isEmpty()) {
        backupStatus(); // not awaited
    } else {
        const UploadAnswer answer = co_await post(kBackupClientsPath, batch.body,
                                                               UploadFrame::manualTimeoutMs);
        if (!current())
            co_return;
        if (!answer.answered()) {
            value = false;
            // Only an answer that cannot be read is reported.
            if (answer.kind == UploadAnswer::Kind::BadFormat)
                ParentClass::api_logs(kBackupClientsPath, answer.failureText); // not awaited
            else
                qCDebug(lcUpload).noquote() << "backup clientAPI:" << answer.failureText;
            backupStatus(); // not awaited
            co_return;
        }
        const int code = answer.codeOf(true);
        if (code == 401) {
            value = false;
            refreshToken(QStringLiteral("clientAPI"), true); // not awaited
            co_return;
        }
        if (code != 200 || !answer.dataIsArray) {
            value = false;
            ParentClass::api_logs(kBackupClientsPath, code != 200 ? QString::fromUtf8(answer.body) : kBackupNotAList); // not awaited
            backupStatus(); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateClientsServerId);
    }

    if (value) {
        handOn([self, rest = std::move(rest)] { self->newClientApi(rest); });
        co_return;
    }
    handOn([self] { self->transactionAPI(true); });
}
