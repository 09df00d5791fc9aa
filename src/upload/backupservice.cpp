// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "firebasedata.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <appsharedpref.h>
#include <apptimer.h>
#include <colorclass.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QCoreApplication>
#include <QTimer>
#include <QDateTime>

#include <climits>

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
    : Notifier(parent)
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
    const RunLink link(*this);
    UiBridge::releaseFocus();
    // Named, not made inside the awaited call: GCC 12 may destroy such
    // temporaries twice across the suspension.
    const TokenRenewal::Lookup lookup = [this, chain](const QString &name) {
        const Step step = m_steps.value(name);
        if (!step)
            return TokenRenewal::Start{};
        return TokenRenewal::Start([step, chain, link = RunLink(*this)] { step(chain); });
    };
    co_await TokenRenewal::renewAndStart(QStringLiteral("backup"), stepName, lookup, this);
}

// ---- pane state and status ----

namespace {
// The status line: rows still to upload, or everything uploaded.
const QColor kNotBackedUp = ColorClass::color(ColorClass::notBackedUp);
const QColor kBackedUp = ColorClass::color(ColorClass::backedUp);
constexpr int kDefaultPageCount = 500;
constexpr int kMaintenanceDismissMs = 3000;
const QString kNoInternet = QStringLiteral("No Internet!");

QString backupTimeText(const QString &stored)
{
    return ParentClass::dateFormat(TextForm::kStorage, TextForm::kBackupTime, stored);
}
} // namespace

QCoro::Task<> BackupService::create()
{
    const auto self = shared_from_this();
    // The typed read gives 0 for a missing key.
    const qint64 pageCount = AppSharedPref::getintInfo(QStringLiteral("page_count"));
    Session::pageCount = pageCount > 0 ? int(qMin<qint64>(pageCount, INT_MAX)) : kDefaultPageCount;
    offlineIdPattern = QRegularExpression(QStringLiteral(".*[a-zA-Z]+.*"),
                                          QRegularExpression::CaseInsensitiveOption);
    UiBridge::showProgress(S::of().please_wait());

    const QString stored = AppSharedPref::getInfo(QStringLiteral("timeBackup"));
    lastBackupText = stored.isEmpty() ? S::of().NoBackupFound() : backupTimeText(stored);

    if (!Session::isMigrated) {
        const bool online = co_await HelperFunctions::checkNetwork();
        if (!current()) {
            UiBridge::hideProgress();
            co_return;
        }
        if (online) {
            // Each only starts its single-table pass.
            co_await FirebaseData::sendBusinessToFirebase();
            co_await FirebaseData::sendSingleClientToFirebase();
            co_await FirebaseData::sendTransactionToFirebase();
            co_await FirebaseData::sendCashRegisterToFirebase();
        }
    }

    UiBridge::hideProgress();
    backupStatus(); // not awaited
    notifyListeners();
}

QCoro::Task<> BackupService::backupStatus()
{
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    const int pending = SQLHelper::getCountOfNotSynced();

    const QString counts = SQLHelper::getDataCount();
    const QStringList parts = counts.split(QLatin1Char('/'));
    if (parts.size() == 2) {
        bool syncedRead = false;
        bool totalRead = false;
        const double synced = parts.at(0).toDouble(&syncedRead);
        const double total = parts.at(1).toDouble(&totalRead);
        if (syncedRead && totalRead) {
            syncedCount = synced;
            totalCount = total;
            // Nothing counted yet: the share shown stays as it was.
            if (total != 0)
                percentSynced = synced / total * 100;
        }
    }

    // -1 (cannot count) is not "nothing pending" either.
    if (pending != 0) {
        statusText = S::of().not_backup();
        notComplete = true;
        statusColour = kNotBackedUp;
    } else {
        UiBridge::hideProgress();
        const QString now = ParentClass::current_date_time();
        AppSharedPref::saveInfo(QStringLiteral("timeBackup"), now);
        AppSharedPref::savebollInfo(QStringLiteral("stopAutoBackup"), false);
        AppSharedPref::saveInfo(QStringLiteral("noBackUpTime"), QString::number(startedAt));
        lastBackupText = backupTimeText(now);
        statusColour = kBackedUp;
        statusText = S::of().backup();
        notComplete = false;
    }
    notifyListeners();
    getCount();
    co_return;
}

void BackupService::getCount()
{
    if (isDisposed() || m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    // The service as context: a refresh of a service that has gone never runs.
    AppTimer::singleShot(refreshDelayMs, this, [this] {
        m_refreshScheduled = false;
        if (!isDisposed())
            backupStatus(); // not awaited
    });
}

QCoro::Task<> BackupService::rvClick()
{
    const auto self = shared_from_this();
    SQLHelper::updateDummyTransaction();
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!current())
        co_return;
    if (!online) {
        UiBridge::showToast(kNoInternet);
        co_return;
    }
    UiBridge::showProgress(S::of().please_wait());
    if (!Session::isMigrated) {
        // Nothing is sent from here for such an account (opening the pane
        // started its single uploads): the overlay would wait for nothing.
        UiBridge::hideProgress();
        co_return;
    }
    if (Session::apiMaintenance) {
        // The service is kept until the overlay goes, also if the pane closes.
        AppTimer::singleShot(kMaintenanceDismissMs, this, [self] { UiBridge::hideProgress(); });
        co_return;
    }
    m_backingUp = true;
    m_unreachable = false;
    const RunLink link(*this);
    businessAPI(); // not awaited: the manual chain
}

// ---- the manual run ----

BackupService::RunLink::RunLink(BackupService &service)
    : m_service(service.shared_from_this())
{
    ++m_service->m_links;
}

BackupService::RunLink::RunLink(const RunLink &other)
    : m_service(other.m_service)
{
    ++m_service->m_links;
}

BackupService::RunLink::~RunLink()
{
    m_service->linkEnded();
}

void BackupService::linkEnded()
{
    if (--m_links > 0 || !m_backingUp || QCoreApplication::closingDown())
        return;
    // From the event loop: the last link goes inside a step's frame.
    UploadFrame::handOn([self = shared_from_this()] { self->endBackup(); });
}

QCoro::Task<> BackupService::endBackup()
{
    // A step started again meanwhile (a renewal) keeps the run going.
    if (m_links > 0 || !m_backingUp)
        co_return;
    const auto self = shared_from_this();
    m_backingUp = false;
    if (!current()) {
        UiBridge::hideProgress();
        co_return;
    }
    co_await backupStatus();
    const bool complete = !notComplete;
    UiBridge::hideProgress();
    if (!complete) {
        const bool online = co_await HelperFunctions::checkNetwork();
        UiBridge::showToast(m_unreachable || !online ? kNoInternet : S::of().not_backup());
    }
    emit backupEnded(complete);
}

void BackupService::handOn(std::function<void()> start)
{
    UploadFrame::handOn([link = RunLink(*this), start = std::move(start)] { start(); });
}

QCoro::Task<UploadAnswer> BackupService::post(QString path, QJsonArray body, int timeoutMs)
{
    const auto self = shared_from_this();
    UploadAnswer answer = co_await UploadFrame::post(std::move(path), std::move(body), timeoutMs);
    noteAnswer(answer);
    co_return answer;
}

void BackupService::noteAnswer(const UploadAnswer &answer)
{
    if (answer.kind == UploadAnswer::Kind::NoConnection || answer.kind == UploadAnswer::Kind::TimedOut)
        m_unreachable = true;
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
