// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The entry download of a business whose ledger is not on the device yet:
// page by page through the shared page walker, then the link repair, the
// download flag and the switch.
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <booklinks.h>
#include <mergesupport.h>
#include <mergeslices.h>
#include <sqlhelper.h>

#include <hostsettings.h>
#include <pagestep.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonObject>
#include <QPointer>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

const QString kEndpoint = QStringLiteral("/transactions/getTransactionsPaginatedByClientId/");
constexpr int kPageTimeoutMs = 900 * 1000;

// The party ids travel as JSON numbers, exact to the last digit.
QJsonArray partyIdBody(const QString &businessId)
{
    QJsonArray ids;
    for (const qint64 id : SQLHelper::getClientServerIdList(businessId))
        ids.append(QJsonValue(id));
    return QJsonArray{QJsonObject{{QStringLiteral("client_id"), ids}}};
}

// How the download takes each answer. The renewal's own guard forgets the
// page; a failure clears the loader and the listeners after the sheet, and an
// answer that is none is a toast as well.
PageStep entryStep(QPointer<HomeClassService> self)
{
    PageStep step;
    step.owner = self.data();
    step.log = lcLedger;
    step.word = QStringLiteral("entry");
    step.endpoint = kEndpoint;
    step.firstStep = QStringLiteral("trx");
    step.pageStep = QStringLiteral("trxPage");
    step.renew = [self](QString name, QString pageAddress) {
        self->refreshToken2(name, pageAddress); // not awaited
    };
    step.answered = [self] { self->business.renewed = false; };
    step.save = [self](QJsonArray records) { return self->saveTransaction2(records); };
    step.next = [self](QString pageAddress) {
        self->getTransactionsPaginatedByClientIdPagination2(pageAddress); // not awaited
    };
    step.done = [self] {
        self->reloadData(); // not awaited
    };
    step.stop = [self] { self->dismissProgressDialog(); };
    step.notify = [self] { self->notifyListeners(); };
    using End = PageStep::End;
    step.otherCode = {End::Sheet, End::Notify, End::HideProgress, End::Report};
    step.unanswered = {End::Sheet, End::Notify, End::HideProgress, End::Warn,
                       End::Toast, End::HideProgress, End::ReleaseFocus};
    return step;
}

} // namespace

QCoro::Task<> HomeClassService::getTransactionsPaginatedByClientId2()
{
    business.downloading = true;
    UiBridge::showProgress(QStringLiteral("Please Wait!"));
    const QString serverId = SQLHelper::getServerId(business.selectedBusiness.id).value_or(QString());
    business.downloadBody = partyIdBody(business.selectedBusiness.id);
    const QPointer<HomeClassService> self(this);
    const DownloadPage page = co_await business.pages.post(
        PageWalker::First, HostSettings::restV2() + kEndpoint + serverId, business.downloadBody,
        kPageTimeoutMs);
    if (!self)
        co_return;
    PageStep::take(entryStep(self), page, QString()); // not awaited
}

QCoro::Task<> HomeClassService::getTransactionsPaginatedByClientIdPagination2(QString pageAddress)
{
    const QPointer<HomeClassService> self(this);
    const DownloadPage page = co_await business.pages.post(PageWalker::Further, pageAddress,
                                                           business.downloadBody, kPageTimeoutMs);
    if (!self)
        co_return;
    PageStep::take(entryStep(self), page, pageAddress); // not awaited
}

QCoro::Task<bool> HomeClassService::saveTransaction2(QJsonArray records)
{
    MergeSupport::Context merge;
    merge.road = MergeSupport::Road::BookDownload;
    merge.parent.id = business.selectedBusiness.id.toLongLong();
    merge.parent.businessId = merge.parent.id;
    // A server page merges in slices between event-loop turns, so that the
    // loader keeps turning through a page of a thousand entries. Slices a
    // failure left behind are merged again by offline id when the download
    // repeats.
    const QPointer<HomeClassService> self(this);
    const MergeSlices::Merge mergeSlice = [merge](const QJsonArray &slice) {
        return SQLHelper::mergeTransactions(slice, merge);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
    if (!self || !result.committed)
        co_return false;
    const int skipped = result.skipped;
    if (skipped > 0)
        qCDebug(lcLedger) << "entry records skipped:" << skipped;
    co_return true;
}

QCoro::Task<> HomeClassService::reloadData()
{
    const QPointer<HomeClassService> self(this);
    // The last page was merged in this turn: the link repair starts in the next.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    // The entries of the other businesses were re-linked when their own
    // downloads ended; only this business's are new. A ledger of tens of
    // thousands of entries is repaired in pieces, each one transaction, with
    // a turn of the event loop between them, as the pages were merged.
    std::optional<qint64> next = BookLinks::repairPiece(business.selectedBusiness.id, 0);
    while (next) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self)
            co_return;
        next = BookLinks::repairPiece(business.selectedBusiness.id, *next);
    }
    // The switch and the party list load in a turn of their own.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        co_return;
    UiBridge::hideProgress();
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("trxDone"),
                                        business.selectedBusiness.id);
    business.downloading = false;
    checkStatus(business.selectedBusiness); // not awaited
    notifyListeners();
}

void HomeClassService::dismissProgressDialog()
{
    business.downloading = false;
    UiBridge::hideProgress();
    emit networkSheetRequested(context, std::nullopt);
    notifyListeners();
}

QCoro::Task<> HomeClassService::refreshToken2(QString stepName, QString pageAddress)
{
    UiBridge::releaseFocus();
    // One renewal per page: the same page refused again ends the download.
    if (business.renewed && business.renewedPage == pageAddress) {
        qCWarning(lcLedger) << "entry download: the renewed token was refused too";
        business.renewed = false;
        business.downloading = false;
        UiBridge::hideProgress();
        notifyListeners();
        co_return;
    }
    business.renewed = true;
    business.renewedPage = pageAddress;
    const TokenRenewal::Lookup lookup = [this, pageAddress](const QString &name) {
        if (name == QLatin1String("trx"))
            return TokenRenewal::Start([this] { getTransactionsPaginatedByClientId2(); });
        if (name == QLatin1String("trxPage"))
            return TokenRenewal::Start(
                [this, pageAddress] { getTransactionsPaginatedByClientIdPagination2(pageAddress); });
        return TokenRenewal::Start{};
    };
    const QPointer<HomeClassService> self(this);
    const TokenRenewal::Outcome outcome = co_await TokenRenewal::renewAndStart(
        QStringLiteral("businessDownload"), stepName, lookup, this);
    if (!self)
        co_return;
    // The renewal hides the loader; the first page shows it again.
    if (stepName != QLatin1String("trx") || outcome != TokenRenewal::Outcome::Started)
        UiBridge::hideProgress();
    if (outcome != TokenRenewal::Outcome::Started) {
        // Refused: the business stays unswitched and not downloaded.
        qCDebug(lcLedger) << "entry download ends: the login token was not renewed";
        business.renewed = false;
        business.downloading = false;
        notifyListeners();
    }
}
