// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QCoreApplication>
#include <QTimer>

std::shared_ptr<BackupService> BackupService::make()
{
    // Deleted from the event loop: the last owner may be a step's coroutine
    // that is just ending. While the application object is going, the last
    // owner is a queued hand-on being dropped, and posting then deadlocks.
    return std::shared_ptr<BackupService>(new BackupService, [](BackupService *service) {
        if (QCoreApplication::closingDown())
            delete service;
        else
            service->deleteLater();
    });
}

BackupService::BackupService(QObject *parent)
    : QObject(parent)
    , offlineIdPattern(QStringLiteral(".*[a-zA-Z]+.*"), QRegularExpression::CaseInsensitiveOption)
{
    installRenewalSteps();
}

BackupService::~BackupService() = default;

void BackupService::installRenewalSteps()
{
    // The manual steps a renewal starts again; the business and party steps
    // take no chain flag.
    const auto add = [this](const char *name, auto start) {
        addRenewalStep(QString::fromLatin1(name), [this, start](bool chain) { start(this, chain); });
    };
    add("businessAPI", [](BackupService *s, bool) { s->businessAPI(); });
    add("clientAPI", [](BackupService *s, bool) { s->clientAPI(); });
    add("transactionAPI", [](BackupService *s, bool chain) { s->transactionAPI(chain); });
    add("cashRegisterAPI", [](BackupService *s, bool chain) { s->cashRegisterAPI(chain); });
    add("itemsAPI", [](BackupService *s, bool chain) { s->itemsAPI(chain); });
    add("stockAPI", [](BackupService *s, bool chain) { s->stockAPI(chain); });
    add("invoiceAPI", [](BackupService *s, bool chain) { s->invoiceAPI(chain); });
    add("staffAPI", [](BackupService *s, bool chain) { s->sendStaff(chain); });
    add("attendanceAPI", [](BackupService *s, bool chain) { s->attendanceAPI(chain); });
    add("salaryAPI", [](BackupService *s, bool chain) { s->sendSalary(chain); });
    add("transactionImagesAPI", [](BackupService *s, bool chain) { s->transactionImagesAPI(chain); });
    add("cashImagesAPI", [](BackupService *s, bool chain) { s->cashImagesAPI(chain); });
    add("stockImagesAPI", [](BackupService *s, bool chain) { s->stockImagesAPI(chain); });
    add("invoiceImagesAPI", [](BackupService *s, bool chain) { s->invoiceImagesAPI(chain); });
}

void BackupService::addRenewalStep(const QString &stepName, Step step)
{
    m_steps.insert(stepName, std::move(step));
}

QCoro::Task<> BackupService::refreshToken(QString stepName, bool chain)
{
    const auto self = shared_from_this();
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

// ---- pane state and status: built with the Backup pane ----

QCoro::Task<> BackupService::create()
{
    co_return;
}

QCoro::Task<> BackupService::backupStatus()
{
    co_return;
}

void BackupService::getCount()
{
}

QCoro::Task<> BackupService::rvClick()
{
    co_return;
}

void BackupService::dispose()
{
    m_disposed = true;
}

bool BackupService::getAutoStatus() const
{
    return UploadFrame::autoStatus();
}

int BackupService::getListLength(const QList<QVariantMap> &rows)
{
    return UploadFrame::listLength(rows.size(), value);
}

QString BackupService::getFbKey(const QVariant &recordPath) const
{
    return UploadFrame::fbKey(recordPath);
}
