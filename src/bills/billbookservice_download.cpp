// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first download of a business's bills on this device: page by page
// through the shared page walker, each page merged before the next is asked
// for, then the download flag and the local list.
#include "billbookservice.h"
#include "billslog.h"

#include <mergesupport.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <parentclass.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDebug>

namespace {

const QString kEndpoint = QStringLiteral("/invoices/getInvoicesPaginatedByBusinessId/");
const QString kFirstStep = QStringLiteral("invoice");
const QString kPageStep = QStringLiteral("invoicePage");

QString downloadBusiness()
{
    return AppSharedPref::getInfo(QStringLiteral("business_id"));
}

// One answer of the walk; `pageUrl` is "" for the first page.
QCoro::Task<> takeInvoicePage(QPointer<BillBookService> self, DownloadPage page, QString pageUrl,
                              QString serverId)
{
    const bool firstPage = pageUrl.isEmpty();
    if (page.ok && page.code == 401) {
        self->refreshToken(firstPage ? kFirstStep : kPageStep, pageUrl); // not awaited
        co_return;
    }
    self->renewedPage.reset();
    if (page.ok && page.code == 404) {
        // No (further) bills on the service.
        self->reloadData(); // not awaited
        co_return;
    }
    if (page.code == 200) {
        // A page that is no page, a next link that leaves the base or loops,
        // or a page the database did not keep ends the walk.
        bool kept = false;
        if (page.ok) {
            kept = co_await self->saveInvoices(page.records);
            if (!self)
                co_return;
        }
        if (!kept) {
            qCWarning(lcBills).noquote() << "bill download stopped:"
                                         << (page.ok ? QStringLiteral("the page was not stored")
                                                     : page.error);
            self->dismissProgressDialog();
            co_return;
        }
        if (page.nextPage.isEmpty())
            self->reloadData(); // not awaited
        else
            self->getInvoicesPaginatedByBusinessIdPagination(page.nextPage); // not awaited
        co_return;
    }
    if (page.ok) {
        // Another code from the service: the sheet, then the report.
        self->dismissProgressDialog();
        ParentClass::api_logs(firstPage ? kEndpoint + serverId : pageUrl,
                              page.answerText()); // not awaited
        co_return;
    }
    // No answer, a time-out or a body that is not the envelope: not reported.
    qCWarning(lcBills).noquote() << "bill download failed:" << page.error;
    self->dismissProgressDialog();
}

} // namespace

QCoro::Task<> BillBookService::getInvoicesPaginatedByBusinessId()
{
    isDownloading = true;
    notifyListeners();
    const QString serverId = SQLHelper::getServerId(downloadBusiness()).value_or(QString());
    const QPointer<BillBookService> self(this);
    const DownloadPage page =
        co_await invoicePages.get(PageWalker::First, HostSettings::restV2() + kEndpoint + serverId);
    if (!self)
        co_return;
    takeInvoicePage(self, page, QString(), serverId); // not awaited
}

QCoro::Task<> BillBookService::getInvoicesPaginatedByBusinessIdPagination(QString url)
{
    notifyListeners();
    const QPointer<BillBookService> self(this);
    const DownloadPage page = co_await invoicePages.get(PageWalker::Further, url);
    if (!self)
        co_return;
    takeInvoicePage(self, page, url, QString()); // not awaited
}

QCoro::Task<bool> BillBookService::saveInvoices(QJsonArray records)
{
    const QString business = downloadBusiness();
    MergeSupport::Context merge;
    merge.road = MergeSupport::Road::BookDownload;
    merge.parent.id = business.isEmpty() ? -1 : business.toLongLong();
    merge.parent.businessId = merge.parent.id;
    merge.parent.fbId = SQLHelper::getBusinessFbId(business);
    if (merge.parent.fbId == QLatin1String("null"))
        merge.parent.fbId.clear();
    // Bills are looked up by server id, so a page merged again after a Retry
    // updates its rows instead of adding them twice. Each record the merge
    // cannot store is skipped and logged by id; only a failing database loses
    // the page.
    const MergeSupport::PageResult result = SQLHelper::mergeInvoices(records, merge);
    if (result.skipped > 0)
        qCWarning(lcBills) << "bill records skipped:" << result.skipped << "of" << records.size();
    co_return result.committed;
}

QCoro::Task<> BillBookService::refreshToken(QString stepName, QString url)
{
    UiBridge::releaseFocus();
    const QPointer<BillBookService> self(this);
    const TokenRenewal::Lookup lookup = [self, url](const QString &name) {
        if (!self)
            return TokenRenewal::Start{};
        if (name == kFirstStep)
            return TokenRenewal::Start([self] {
                if (self)
                    self->getInvoicesPaginatedByBusinessId(); // not awaited
            });
        if (name == kPageStep)
            return TokenRenewal::Start([self, url] {
                if (self)
                    self->getInvoicesPaginatedByBusinessIdPagination(url); // not awaited
            });
        return TokenRenewal::Start{};
    };
    const PageRenewal::Result result =
        co_await renewedPage.renew(QStringLiteral("billDownload"), stepName, url, lookup, this);
    // The section must not keep its loading indicator; the sheet offers Retry.
    if (result == PageRenewal::Result::Ended)
        dismissProgressDialog();
}

QCoro::Task<> BillBookService::reloadData()
{
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("billDone"),
                                        downloadBusiness());
    const QPointer<BillBookService> self(this);
    onCreate(context ? context : QPointer<QObject>(UiBridge::windowContext())); // not awaited
    if (!self)
        co_return;
    isDownloading = false;
    notifyListeners();
}

void BillBookService::dismissProgressDialog()
{
    UiBridge::hideProgress();
    QObject *over = context ? context.data() : UiBridge::windowContext();
    emit networkSheetRequested(over, std::nullopt);
    isDownloading = false;
    notifyListeners();
}
