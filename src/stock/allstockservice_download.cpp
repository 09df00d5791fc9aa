// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first download of a business's items and stock moves on this device:
// the items page by page, then the moves of those items page by page, each
// page merged before the next is asked for, then the download flag and the
// local lists.
#include "allstockservice.h"
#include "stocklog.h"

#include <mergesupport.h>
#include <mergeslices.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <pagestep.h>
#include <providertree.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDebug>
#include <QHash>
#include <QJsonObject>

namespace {

const QString kItemEndpoint = QStringLiteral("/inventory/getInventoryPaginatedByBusinessId/");
const QString kStockEndpoint = QStringLiteral("/stock/getStockPaginatedByMultipleInventoryId/");
const QString kItemStep = QStringLiteral("item");
const QString kItemPageStep = QStringLiteral("itemPage");
const QString kStockStep = QStringLiteral("stock");
const QString kStockPageStep = QStringLiteral("stockPage");
// The stock POST may take long on a big catalogue.
constexpr int kStockTimeoutMs = 900 * 1000;

QString downloadBusiness()
{
    return AppSharedPref::getInfo(QStringLiteral("business_id"));
}

QString serverBusiness()
{
    return SQLHelper::getServerId(downloadBusiness()).value_or(QString());
}

enum class Phase { Items, Stock };

QString renewalKey(const QString &step, const QString &url)
{
    return step + QLatin1Char('\n') + url;
}

// How the walk takes each answer of a phase: the items' end goes on to the
// moves. A 200 that is no page ends as an answer that is none does: reported,
// except on the first items page.
PageStep phaseStep(QPointer<AllStockService> self, Phase phase, QString serverId)
{
    const bool items = phase == Phase::Items;
    PageStep step;
    step.owner = self.data();
    step.log = lcStock;
    step.word = QStringLiteral("stock");
    step.endpoint = (items ? kItemEndpoint : kStockEndpoint) + serverId;
    step.firstStep = items ? kItemStep : kStockStep;
    step.pageStep = items ? kItemPageStep : kStockPageStep;
    step.renew = [self](QString name, QString url) {
        self->refreshToken(name, url); // not awaited
    };
    step.answered = [self] { self->renewedPage.reset(); };
    using End = PageStep::End;
    step.stop = [self] { self->dismissProgressDialog(); };
    step.unreadablePageFails = true;
    step.otherCode = {End::Sheet, End::Report};
    if (items) {
        step.save = [self](QJsonArray records) { return self->saveItems(records); };
        step.next = [self](QString url) {
            self->getInventoryPaginatedByBusinessIdPagination(url); // not awaited
        };
        step.done = [self] {
            self->getStockPaginatedByMultipleInventoryId(); // not awaited
        };
        step.unanswered = {End::Sheet, End::Warn, End::ReportLaterPage};
    } else {
        step.save = [self](QJsonArray records) { return self->saveStock(records); };
        step.next = [self](QString url) {
            self->getStockPaginatedByMultipleInventoryIdPagination(url); // not awaited
        };
        step.done = [self] {
            self->reloadData(); // not awaited
        };
        step.unanswered = {End::Sheet, End::Warn, End::Report};
    }
    return step;
}

} // namespace

namespace {

QHash<QString, QPointer<AllStockService>> &runningDownloads()
{
    static QHash<QString, QPointer<AllStockService>> running;
    return running;
}

} // namespace

AllStockService *AllStockService::runningDownload(const QString &business)
{
    return runningDownloads().value(business).data();
}

bool AllStockService::joinRunningDownload(const QString &business)
{
    AllStockService *running = runningDownload(business);
    if (!running || running == this)
        return false;
    qCDebug(lcStock) << "stock download of business" << business << "already runs: waiting for it";
    isDownloading = true;
    notifyListeners();
    connect(running, &AllStockService::downloadEnded, this, [this] {
        isDownloading = false;
        notifyListeners();
        if (!isDisposed())
            homeResume(); // not awaited
    }, Qt::SingleShotConnection);
    return true;
}

void AllStockService::endDownload(bool finished)
{
    failureSheet = true;
    if (m_downloadBusiness.isEmpty())
        return;
    if (runningDownloads().value(m_downloadBusiness) == this)
        runningDownloads().remove(m_downloadBusiness);
    m_downloadBusiness.clear();
    emit downloadEnded(finished);
}

QCoro::Task<QPointer<AllStockService>> AllStockService::startDueDownload()
{
    using Download = QPointer<AllStockService>;
    const QString business = downloadBusiness();
    if (SQLHelper::getDataDownloadStatus(QStringLiteral("itemDone"), business))
        co_return Download();
    if (AllStockService *running = runningDownload(business))
        co_return Download(running);
    const QPointer<AllStockService> shared(ProviderTree::of<AllStockService>());
    if (!shared) {
        qCWarning(lcStock) << "stock download: no application instance to run it";
        co_return Download();
    }
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!shared || !online)
        co_return Download();
    // Another start may have come first while the network was checked.
    if (AllStockService *running = runningDownload(business))
        co_return Download(running);
    if (SQLHelper::getDataDownloadStatus(QStringLiteral("itemDone"), business))
        co_return Download();
    // The picker that waits for it says when it fails, over itself.
    shared->failureSheet = false;
    shared->getInventoryPaginatedByBusinessId(); // not awaited
    // Null when it ended at once (no server id yet): nothing to wait for.
    co_return Download(runningDownload(business));
}

QCoro::Task<> AllStockService::getInventoryPaginatedByBusinessId()
{
    isDownloading = true;
    if (m_downloadBusiness.isEmpty()) {
        m_downloadBusiness = downloadBusiness();
        runningDownloads().insert(m_downloadBusiness, this);
    }
    notifyListeners();
    const QString serverId = serverBusiness();
    if (serverId.isEmpty()) {
        // Asking without a server id would answer 404 and mark the business
        // downloaded with nothing fetched.
        qCWarning(lcStock) << "stock download: the business has no server id yet";
        dismissProgressDialog();
        co_return;
    }
    const QPointer<AllStockService> self(this);
    const DownloadPage page = co_await downloadPages.get(
        PageWalker::First, HostSettings::restV2() + kItemEndpoint + serverId);
    if (!self)
        co_return;
    PageStep::take(phaseStep(self, Phase::Items, serverId), page, QString()); // not awaited
}

QCoro::Task<> AllStockService::getInventoryPaginatedByBusinessIdPagination(QString url)
{
    notifyListeners();
    const QPointer<AllStockService> self(this);
    const DownloadPage page = co_await downloadPages.get(PageWalker::Further, url);
    if (!self)
        co_return;
    PageStep::take(phaseStep(self, Phase::Items, QString()), page, url); // not awaited
}

QCoro::Task<> AllStockService::getStockPaginatedByMultipleInventoryId()
{
    // The moves of every item the business has on the service, deleted ones
    // included, those just merged among them. An item not uploaded yet has
    // no server id and no moves there.
    const QString business = downloadBusiness();
    QJsonArray itemIds;
    for (const qint64 id : SQLHelper::getItemsServerIdList(business.toLongLong()))
        itemIds.append(id);
    stockRequestBody = QJsonArray{QJsonObject{{QStringLiteral("inventory_id"), itemIds}}};
    qCDebug(lcStock) << "stock download: moves of" << itemIds.size() << "items";

    const QString serverId = serverBusiness();
    const QPointer<AllStockService> self(this);
    const DownloadPage page = co_await downloadPages.post(
        PageWalker::First, HostSettings::restV2() + kStockEndpoint + serverId, stockRequestBody,
        kStockTimeoutMs);
    if (!self)
        co_return;
    PageStep::take(phaseStep(self, Phase::Stock, serverId), page, QString()); // not awaited
}

QCoro::Task<> AllStockService::getStockPaginatedByMultipleInventoryIdPagination(QString url)
{
    const QPointer<AllStockService> self(this);
    const DownloadPage page =
        co_await downloadPages.post(PageWalker::Further, url, stockRequestBody, kStockTimeoutMs);
    if (!self)
        co_return;
    PageStep::take(phaseStep(self, Phase::Stock, QString()), page, url); // not awaited
}

namespace {

MergeSupport::Context businessMerge()
{
    const QString business = downloadBusiness();
    MergeSupport::Context merge;
    merge.road = MergeSupport::Road::BookDownload;
    bool ok = false;
    const qint64 id = business.toLongLong(&ok);
    merge.parent.id = ok ? id : -1;
    merge.parent.businessId = merge.parent.id;
    merge.parent.fbId = SQLHelper::getBusinessFbId(business);
    if (merge.parent.fbId == QLatin1String("null"))
        merge.parent.fbId.clear();
    return merge;
}

bool kept(const MergeSupport::PageResult &result, int records, const char *what)
{
    // Each record the merge cannot store is skipped and logged by id there;
    // only a failing database loses the page.
    if (result.skipped > 0)
        qCWarning(lcStock) << what << "records skipped:" << result.skipped << "of" << records;
    return result.committed;
}

} // namespace

QCoro::Task<bool> AllStockService::saveItems(QJsonArray records)
{
    // Looked up by server id, so a page merged again after a Retry updates
    // its rows instead of adding them twice.
    const MergeSupport::Context merge = businessMerge();
    const MergeSlices::Merge mergeSlice = [merge](const QJsonArray &slice) {
        return SQLHelper::mergeItemsPage(slice, merge);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
    co_return kept(result, records.size(), "item");
}

QCoro::Task<bool> AllStockService::saveStock(QJsonArray records)
{
    const MergeSupport::Context merge = businessMerge();
    const MergeSlices::Merge mergeSlice = [merge](const QJsonArray &slice) {
        return SQLHelper::mergeStockPage(slice, merge);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
    co_return kept(result, records.size(), "stock");
}

QCoro::Task<> AllStockService::refreshToken(QString step, QString url)
{
    UiBridge::releaseFocus();
    const QPointer<AllStockService> self(this);
    const TokenRenewal::Lookup lookup = [self, url](const QString &name) {
        if (!self)
            return TokenRenewal::Start{};
        if (name == kItemStep)
            return TokenRenewal::Start([self] {
                if (self)
                    self->getInventoryPaginatedByBusinessId(); // not awaited
            });
        if (name == kItemPageStep)
            return TokenRenewal::Start([self, url] {
                if (self)
                    self->getInventoryPaginatedByBusinessIdPagination(url); // not awaited
            });
        if (name == kStockStep)
            return TokenRenewal::Start([self] {
                if (self)
                    self->getStockPaginatedByMultipleInventoryId(); // not awaited
            });
        if (name == kStockPageStep)
            return TokenRenewal::Start([self, url] {
                if (self)
                    self->getStockPaginatedByMultipleInventoryIdPagination(url); // not awaited
            });
        return TokenRenewal::Start{};
    };
    const PageRenewal::Result result = co_await renewedPage.renew(
        QStringLiteral("stockDownload"), step, renewalKey(step, url), lookup, this);
    // The section must not keep its spinner for good; the sheet offers Retry.
    if (result == PageRenewal::Result::Ended)
        dismissProgressDialog();
}

QCoro::Task<> AllStockService::reloadData()
{
    if (SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("itemDone"),
                                            downloadBusiness())
        < 1) {
        // Not marked: the next opening would download again behind a spinner
        // nothing clears, so the sheet offers Retry instead.
        qCWarning(lcStock) << "stock download: itemDone not stored";
        dismissProgressDialog();
        co_return;
    }
    const QPointer<AllStockService> self(this);
    homeResume(); // not awaited
    if (!self)
        co_return;
    isDownloading = false;
    notifyListeners();
    endDownload(true);
}

void AllStockService::dismissProgressDialog()
{
    UiBridge::hideProgress();
    if (failureSheet)
        emit networkSheetRequested(currentContext(), std::nullopt);
    isDownloading = false;
    notifyListeners();
    endDownload(false);
}
