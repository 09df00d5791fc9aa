// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first download of a business's cash book on this device: page by page
// through the shared page walker, each page merged in one transaction, then
// the download flag and the day book.
#include "cashreportservice.h"
#include "cashlog.h"

#include <mergesupport.h>
#include <mergeslices.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <pagestep.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDebug>

namespace {

const QString kEndpoint = QStringLiteral("/cash-register/getCashRegisterPaginatedByBusinessId/");
const QString kFirstStep = QStringLiteral("cash");
const QString kPageStep = QStringLiteral("cashPage");

QString downloadBusiness()
{
    const QString id = AppSharedPref::getInfo(QStringLiteral("business_id"));
    return id.isEmpty() ? QStringLiteral("1") : id;
}

// How the walk takes each answer: the listeners are told after each page;
// another code is reported before the sheet; an answer that is none is not
// reported, and on the first page it is a toast as well.
PageStep cashStep(QPointer<CashReportService> self, QString serverId)
{
    PageStep step;
    step.owner = self.data();
    step.log = lcCash;
    step.word = QStringLiteral("cash");
    step.endpoint = kEndpoint + serverId;
    step.firstStep = kFirstStep;
    step.pageStep = kPageStep;
    step.renew = [self](QString name, QString pageUrl) {
        self->refreshToken(name, pageUrl); // not awaited
    };
    step.answered = [self] { self->renewedPage.reset(); };
    step.save = [self](QJsonArray records) { return self->saveCashRegister(records); };
    step.next = [self](QString pageUrl) {
        self->getCashRegisterPaginatedByBusinessIdPagination(pageUrl); // not awaited
    };
    step.done = [self] {
        self->reloadData(); // not awaited
    };
    step.stop = [self] { self->dismissProgressDialog(); };
    step.notify = [self] { self->notifyListeners(); };
    step.notifyAfterPage = true;
    using End = PageStep::End;
    step.otherCode = {End::HideProgress, End::Report, End::Sheet};
    step.unanswered = {End::Warn, End::Sheet, End::ToastFirstPage, End::ReleaseFocus};
    return step;
}

} // namespace

QCoro::Task<> CashReportService::getCashRegisterPaginatedByBusinessId()
{
    downloading = true;
    const QString serverId = SQLHelper::getServerId(downloadBusiness()).value_or(QString());
    const QPointer<CashReportService> self(this);
    const DownloadPage page =
        co_await cashPages.get(PageWalker::First, HostSettings::restV2() + kEndpoint + serverId);
    if (!self)
        co_return;
    PageStep::take(cashStep(self, serverId), page, QString()); // not awaited
}

QCoro::Task<> CashReportService::getCashRegisterPaginatedByBusinessIdPagination(QString pageUrl)
{
    notifyListeners();
    const QPointer<CashReportService> self(this);
    const DownloadPage page = co_await cashPages.get(PageWalker::Further, pageUrl);
    if (!self)
        co_return;
    PageStep::take(cashStep(self, QString()), page, pageUrl); // not awaited
}

QCoro::Task<bool> CashReportService::saveCashRegister(QJsonArray records)
{
    const QString business = downloadBusiness();
    MergeSupport::Context merge;
    merge.road = MergeSupport::Road::BookDownload;
    merge.parent.id = business.toLongLong();
    merge.parent.businessId = merge.parent.id;
    merge.parent.fbId = SQLHelper::getBusinessFbId(business);
    if (merge.parent.fbId == QLatin1String("null"))
        merge.parent.fbId.clear();
    // The merge skips and logs, by id, each record it cannot store; only a
    // failing database loses the page.
    const MergeSlices::Merge mergeSlice = [merge](const QJsonArray &slice) {
        return SQLHelper::mergeCashEntries(slice, merge);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
    if (result.skipped > 0)
        qCWarning(lcCash) << "cash records skipped:" << result.skipped << "of" << records.size();
    co_return result.committed;
}

QCoro::Task<> CashReportService::reloadData()
{
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("cashDone"),
                                        downloadBusiness());
    get(context);
    downloading = false;
    notifyListeners();
    co_return;
}

void CashReportService::dismissProgressDialog()
{
    UiBridge::hideProgress();
    downloading = false;
    QObject *over = context ? context.data() : UiBridge::windowContext();
    emit networkSheetRequested(over, std::nullopt);
    notifyListeners();
}

QCoro::Task<> CashReportService::refreshToken(QString stepName, QString pageUrl)
{
    UiBridge::releaseFocus();
    const QPointer<CashReportService> self(this);
    const TokenRenewal::Lookup lookup = [self, pageUrl](const QString &name) {
        if (!self)
            return TokenRenewal::Start{};
        if (name == kFirstStep)
            return TokenRenewal::Start([self] {
                if (self)
                    self->getCashRegisterPaginatedByBusinessId(); // not awaited
            });
        if (name == kPageStep)
            return TokenRenewal::Start([self, pageUrl] {
                if (self)
                    self->getCashRegisterPaginatedByBusinessIdPagination(pageUrl); // not awaited
            });
        return TokenRenewal::Start{};
    };
    const PageRenewal::Result result =
        co_await renewedPage.renew(QStringLiteral("cashDownload"), stepName, pageUrl, lookup, this);
    if (result == PageRenewal::Result::Ended)
        dismissProgressDialog();
}
