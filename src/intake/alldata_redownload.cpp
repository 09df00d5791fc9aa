// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The full re-download: every business of the account, then its books, page
// by page, each kind over every business before the next.
#include "alldata.h"
#include "intakelog.h"
#include "intakeroads.h"

#include <apimanager.h>
#include <appsharedpref.h>
#include <hostsettings.h>
#include <mergesupport.h>
#include <pagewalker.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QMetaObject>
#include <QScopeGuard>

#include <exception>
#include <utility>

namespace {

using Merge = QCoro::Task<> (*)(QJsonArray);

// What a step that fails with another code reports to the service.
enum class Report {
    Nothing,
    Path,      // the path without the business
    PathAndId, // the path and the business's server id
};

// One kind of per-business download. The POSTs send the server ids of the
// business's parties (or items) under `idKey`.
struct Step
{
    const char *path; // under the REST base, the business's server id follows
    const char *idKey;
    const char *firstName; // the names a renewal starts the step again by
    const char *nextName;
    Merge merge;
    Report report;
};

// In chain order; the finalisation follows the last.
const Step kSteps[] = {
    {"/clients/getClientPaginatedByBusinessId/", nullptr, "client", "clientPage",
     &AllData::saveClients, Report::Nothing},
    {"/transactions/getTransactionsPaginatedByClientId/", "client_id", "trx", "trxPage",
     &AllData::saveTransaction, Report::Path},
    {"/cash-register/getCashRegisterPaginatedByBusinessId/", nullptr, "cash", "cashPage",
     &AllData::saveCashRegister, Report::PathAndId},
    {"/invoices/getInvoicesPaginatedByBusinessId/", nullptr, "invoice", "invoicePage",
     &AllData::saveInvoices, Report::PathAndId},
    {"/inventory/getInventoryPaginatedByBusinessId/", nullptr, "item", "itemPage",
     &AllData::saveItems, Report::PathAndId},
    {"/stock/getStockPaginatedByMultipleInventoryId/", "inventory_id", "stock", "stockPage",
     &AllData::saveStock, Report::PathAndId},
};
constexpr int kStepCount = int(std::size(kSteps));

// The one walker of the run's pages.
PageWalker s_walker;

// What the run wrote that the customers section shows.
IntakeRoads::Writes s_writes;

// Every end of the chain before its finalisation: the busy flag goes, so the
// feed and the next re-download can start.
void endChain(const QString &why)
{
    AllData::catchUpRunning = false;
    qCDebug(lcIntake).noquote() << "intake: re-download ended:" << why;
}

// A step starts the next one through the event loop, so that live events and
// the window run between two pages. A logout meanwhile ends the chain: nothing
// of the old login goes into the next one.
void later(std::function<void()> start)
{
    const quint64 login = Session::generation;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [login, start = std::move(start)] {
            if (Session::generation != login)
                endChain(QStringLiteral("the login changed"));
            else
                start();
        },
        Qt::QueuedConnection);
}

QString stepAddress(const Step &step, const CommonModel &business)
{
    return HostSettings::restV2() + QLatin1String(step.path) + business.serverId.value_or(QString());
}

// The POST body of a business: one object with the server ids of its parties
// or items, an empty list too.
QJsonArray idBody(const Step &step, const CommonModel &business)
{
    const QList<qint64> ids = qstrcmp(step.idKey, "client_id") == 0
                                  ? SQLHelper::getClientServerIdList(business.id)
                                  : SQLHelper::getItemsServerIdList(business.id.toLongLong());
    QJsonArray list;
    for (const qint64 id : ids)
        list.append(id);
    AllData::clientIdList = QJsonArray{QJsonObject{{QLatin1String(step.idKey), list}}};
    qCDebug(lcIntake).noquote() << "intake: re-download body"
                                << QJsonDocument(AllData::clientIdList).toJson(QJsonDocument::Compact);
    return AllData::clientIdList;
}

QCoro::Task<> firstPage(int stepIndex);
QCoro::Task<> nextPage(int stepIndex, QString address);

// What a page's answer leads to. `pageAddress` is empty on a first page.
QCoro::Task<> handlePage(int stepIndex, DownloadPage page, QString pageAddress, quint64 login)
{
    const Step &step = kSteps[stepIndex];
    if (Session::generation != login) {
        endChain(QStringLiteral("the login changed"));
        co_return;
    }
    if (!page.ok) {
        endChain(page.error);
        co_return;
    }
    switch (page.code) {
    case 200: {
        try {
            co_await step.merge(page.records);
            if (!page.records.isEmpty() && step.merge == &AllData::saveClients)
                s_writes.parties = true;
            if (!page.records.isEmpty() && step.merge == &AllData::saveTransaction)
                s_writes.entries = true;
        } catch (const std::exception &error) {
            endChain(QString::fromUtf8(error.what()));
            co_return;
        }
        if (page.nextPage.isEmpty()) {
            ++AllData::businessIndex;
            later([stepIndex] { firstPage(stepIndex); });
        } else {
            later([stepIndex, next = page.nextPage] { nextPage(stepIndex, next); });
        }
        co_return;
    }
    case 404: // nothing of this kind for this business
        ++AllData::businessIndex;
        later([stepIndex] { firstPage(stepIndex); });
        co_return;
    case 401:
        AllData::refreshTokens(QLatin1String(pageAddress.isEmpty() ? step.firstName : step.nextName),
                               pageAddress); // not awaited
        co_return;
    default:
        break;
    }
    if (step.report != Report::Nothing) {
        if (AllData::redownloadMode == AllData::Mode::Foreground)
            UiBridge::hideProgress();
        QString endpoint = pageAddress;
        if (endpoint.isEmpty()) {
            endpoint = QLatin1String(step.path);
            if (step.report == Report::PathAndId)
                endpoint += AllData::businessIdList.at(AllData::businessIndex).serverId.value_or(QString());
        }
        ParentClass::api_logs(endpoint, page.answerText()); // not awaited
    }
    endChain(QStringLiteral("code %1 from %2").arg(page.code).arg(QLatin1String(step.firstName)));
}

QCoro::Task<> firstPage(int stepIndex)
{
    if (AllData::businessIndex < 0 || AllData::businessIndex >= AllData::businessIdList.size()) {
        // Every business done: the next kind starts at the first one.
        AllData::businessIndex = 0;
        if (stepIndex + 1 < kStepCount)
            later([stepIndex] { firstPage(stepIndex + 1); });
        else
            later([] { AllData::finaliseLogin(); });
        co_return;
    }
    const Step &step = kSteps[stepIndex];
    const CommonModel business = AllData::businessIdList.at(AllData::businessIndex);
    const QString address = stepAddress(step, business);
    const quint64 login = Session::generation;
    DownloadPage page;
    if (step.idKey) {
        const QJsonArray body = idBody(step, business);
        page = co_await s_walker.post(PageWalker::First, address, body, ApiManager::getTimeoutMs);
    } else {
        page = co_await s_walker.get(PageWalker::First, address);
    }
    co_await handlePage(stepIndex, std::move(page), QString(), login);
}

QCoro::Task<> nextPage(int stepIndex, QString address)
{
    const Step &step = kSteps[stepIndex];
    const quint64 login = Session::generation;
    DownloadPage page;
    if (step.idKey)
        page = co_await s_walker.post(PageWalker::Further, address, AllData::clientIdList,
                                      ApiManager::getTimeoutMs);
    else
        page = co_await s_walker.get(PageWalker::Further, address);
    co_await handlePage(stepIndex, std::move(page), address, login);
}

void chooseBusiness(const QString &id, const QString &name)
{
    AppSharedPref::saveInfo(QStringLiteral("username"), name);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), id);
    Session::businessId = id;
}

} // namespace

QCoro::Task<> AllData::getBusinessClientsByUser(Mode mode)
{
    redownloadMode = mode;
    const quint64 login = Session::generation;
    // Held from the first request on, so that no feed read or second
    // re-download starts while this one runs.
    catchUpRunning = true;
    qCDebug(lcIntake) << "intake: full re-download started";
    s_writes = {};
    businessIdList.clear();
    businessIndex = 0;
    const DownloadPage page = co_await PageWalker::list(
        UiBridge::windowContext(), HostSettings::restV2() + QStringLiteral("/business/getBusinessClientsByUser"));
    if (Session::generation != login) {
        endChain(QStringLiteral("the login changed"));
        co_return;
    }
    if (!page.ok) {
        endChain(page.error);
        co_return;
    }
    if (page.code == 401) {
        refreshTokens(QStringLiteral("business"), QString()); // not awaited
        co_return;
    }
    if (page.code != 200) {
        endChain(QStringLiteral("code %1 from the businesses").arg(page.code));
        co_return;
    }
    if (redownloadMode == Mode::Foreground) {
        // Emptied only when nothing waits for upload (-1: cannot tell).
        const int waiting = SQLHelper::getCountOfNotSynced();
        if (waiting == 0)
            SQLHelper::deleteData();
        else
            qCDebug(lcIntake) << "intake: re-download keeps the tables:" << waiting << "rows wait for upload";
    }
    businessIndex = 0;
    try {
        co_await saveBusines(page.records);
    } catch (const std::exception &error) {
        endChain(QString::fromUtf8(error.what()));
        co_return;
    }
    later([] { firstPage(0); });
}

QCoro::Task<> AllData::getClientPaginatedByBusinessId() { return firstPage(0); }
QCoro::Task<> AllData::getClientPaginatedByBusinessIdPagination(QString page) { return nextPage(0, std::move(page)); }
QCoro::Task<> AllData::getTransactionsPaginatedByClientId() { return firstPage(1); }
QCoro::Task<> AllData::getTransactionsPaginatedByClientIdPagination(QString page) { return nextPage(1, std::move(page)); }
QCoro::Task<> AllData::getCashRegisterPaginatedByBusinessId() { return firstPage(2); }
QCoro::Task<> AllData::getCashRegisterPaginatedByBusinessIdPagination(QString page) { return nextPage(2, std::move(page)); }
QCoro::Task<> AllData::getInvoicesPaginatedByBusinessId() { return firstPage(3); }
QCoro::Task<> AllData::getInvoicesPaginatedByBusinessIdPagination(QString page) { return nextPage(3, std::move(page)); }
QCoro::Task<> AllData::getInventoryPaginatedByBusinessId() { return firstPage(4); }
QCoro::Task<> AllData::getInventoryPaginatedByBusinessIdPagination(QString page) { return nextPage(4, std::move(page)); }
QCoro::Task<> AllData::getStockPaginatedByMultipleInventoryId() { return firstPage(5); }
QCoro::Task<> AllData::getStockPaginatedByMultipleInventoryIdPagination(QString page) { return nextPage(5, std::move(page)); }

QCoro::Task<> AllData::refreshTokens(QString stepName, QString page)
{
    UiBridge::releaseFocus();
    // The renewal closes the loading overlay: the run ends as one without it.
    redownloadMode = Mode::Background;
    const TokenRenewal::Lookup lookup = [page](const QString &name) -> TokenRenewal::Start {
        if (name == QLatin1String("business"))
            return [] { getBusinessClientsByUser(redownloadMode); };
        for (int i = 0; i < kStepCount; ++i) {
            if (name == QLatin1String(kSteps[i].firstName))
                return [i] { firstPage(i); };
            if (name == QLatin1String(kSteps[i].nextName))
                return [i, page] { nextPage(i, page); };
        }
        return {}; // "" and "user" start nothing
    };
    const TokenRenewal::Outcome outcome =
        co_await TokenRenewal::renewAndStart(QStringLiteral("redownload"), stepName, lookup);
    if (outcome != TokenRenewal::Outcome::Started)
        endChain(QStringLiteral("no step started again after the renewal"));
}

QCoro::Task<> AllData::finaliseLogin()
{
    catchUpRunning = false;
    if (redownloadMode == Mode::Background) {
        // The business shown stays: its open screens read again what the run
        // wrote, as after the change feed.
        const auto tell = qScopeGuard([shown = Session::businessId] {
            const IntakeRoads::Writes writes = std::exchange(s_writes, {});
            if (!shown.isEmpty() && Session::businessId == shown)
                IntakeRoads::announceWrites(writes);
        });
        SQLHelper::deleteAllImages();
        const QList<CommonModel> live = SQLHelper::getAllBusinessAfterFB();
        // A detail pane is open: the user's place stays as it is.
        if (!Session::currentRecord.isEmpty())
            co_return;
        if (live.isEmpty()) {
            chooseBusiness(QString(), QString());
            UiBridge::showToast(QStringLiteral("Business deleted."));
            if (showAddBusiness)
                showAddBusiness();
            co_return;
        }
        for (const CommonModel &business : live) {
            if (live.size() > 1 && business.id == Session::businessId) {
                AppSharedPref::saveInfo(QStringLiteral("username"), business.name);
                co_return;
            }
        }
        chooseBusiness(live.first().id, live.first().name);
        co_return;
    }

    UiBridge::hideProgress();
    Session::isMigrated = true;
    AppSharedPref::savebollInfo(QStringLiteral("isMigrated"), true);
    businessIdList.clear();
    clientIdList = {};
    if (AppSharedPref::getboll(QStringLiteral("blacklist"))) {
        UiBridge::showToast(QStringLiteral("You are not allowed to use Tolvarane."));
        co_return;
    }
    AppSharedPref::saveInfo(QStringLiteral("lastSyncTime"),
                            QString::number(QDateTime::currentMSecsSinceEpoch() * 1000));
    const QList<QVariantMap> rows = SQLHelper::getFirstBusiness();
    if (rows.isEmpty())
        co_return;
    const QVariantMap &first = rows.first();
    chooseBusiness(first.value(QStringLiteral("id")).toString(), first.value(QStringLiteral("name")).toString());
    AppSharedPref::saveInfo(QStringLiteral("fb_status"), QStringLiteral("done"));
    const qint64 userId = first.value(QStringLiteral("user_id")).toLongLong();
    AppSharedPref::saveIntInfo(QStringLiteral("userId"), userId);
    AppSharedPref::saveInfo(QStringLiteral("timeBackup"), ParentClass::current_date_time());
    Session::userId = userId;
    ParentClass::useCurrencySymbol(MergeSupport::currencySymbol(first.value(QStringLiteral("currency")).toString()));
}
