// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first download of a business's cash book on this device: page by page
// through the shared page walker, each page merged in one transaction, then
// the download flag and the day book.
#include "cashreportservice.h"
#include "cashlog.h"

#include <mergesupport.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <parentclass.h>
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

// One answer of the walk; `pageUrl` is "" for the first page.
QCoro::Task<> takeCashPage(QPointer<CashReportService> self, DownloadPage page, QString pageUrl,
                           QString serverId)
{
    const bool firstPage = pageUrl.isEmpty();
    if (page.ok && page.code == 401) {
        self->refreshToken(firstPage ? kFirstStep : kPageStep, pageUrl); // not awaited
        co_return;
    }
    self->renewedPage.reset();
    if (page.ok && page.code == 404) {
        self->reloadData(); // not awaited
        co_return;
    }
    if (page.code == 200) {
        // A page that is no page, a next link that leaves the base or loops,
        // or a page the database did not keep ends the walk.
        bool kept = false;
        if (page.ok) {
            kept = co_await self->saveCashRegister(page.records);
            if (!self)
                co_return;
        }
        if (!kept) {
            qCWarning(lcCash).noquote() << "cash download stopped:"
                                        << (page.ok ? QStringLiteral("the page was not stored")
                                                    : page.error);
            self->dismissProgressDialog();
            co_return;
        }
        if (page.nextPage.isEmpty())
            self->reloadData(); // not awaited
        else
            self->getCashRegisterPaginatedByBusinessIdPagination(page.nextPage); // not awaited
        self->notifyListeners();
        co_return;
    }
    if (page.ok) {
        // The service answered with another code: reported, then the error sheet.
        UiBridge::hideProgress();
        ParentClass::api_logs(firstPage ? kEndpoint + serverId : pageUrl,
                              page.answerText()); // not awaited
        self->dismissProgressDialog();
        co_return;
    }
    // No answer, a time-out or a body that is not the envelope.
    qCWarning(lcCash).noquote() << "cash download failed:" << page.error;
    self->dismissProgressDialog();
    if (firstPage)
        UiBridge::showToast(QStringLiteral("Something went wrong!"));
    UiBridge::releaseFocus();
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
    takeCashPage(self, page, QString(), serverId); // not awaited
}

QCoro::Task<> CashReportService::getCashRegisterPaginatedByBusinessIdPagination(QString pageUrl)
{
    notifyListeners();
    const QPointer<CashReportService> self(this);
    const DownloadPage page = co_await cashPages.get(PageWalker::Further, pageUrl);
    if (!self)
        co_return;
    takeCashPage(self, page, pageUrl, QString()); // not awaited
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
    const MergeSupport::PageResult result = SQLHelper::mergeCashEntries(records, merge);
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
