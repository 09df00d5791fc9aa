// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first download of a business's bills on this device: page by page
// through the shared page walker, each page merged before the next is asked
// for, then the download flag and the local list.
#include "billbookservice.h"
#include "billslog.h"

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

const QString kEndpoint = QStringLiteral("/invoices/getInvoicesPaginatedByBusinessId/");
const QString kFirstStep = QStringLiteral("invoice");
const QString kPageStep = QStringLiteral("invoicePage");

QString downloadBusiness()
{
    return AppSharedPref::getInfo(QStringLiteral("business_id"));
}

// How the walk takes each answer: another code closes with the sheet, then
// the report; an answer that is none is not reported.
PageStep invoiceStep(QPointer<BillBookService> self, QString serverId)
{
    PageStep step;
    step.owner = self.data();
    step.log = lcBills;
    step.word = QStringLiteral("bill");
    step.endpoint = kEndpoint + serverId;
    step.firstStep = kFirstStep;
    step.pageStep = kPageStep;
    step.renew = [self](QString name, QString url) {
        self->refreshToken(name, url); // not awaited
    };
    step.answered = [self] { self->renewedPage.reset(); };
    step.save = [self](QJsonArray records) { return self->saveInvoices(records); };
    step.next = [self](QString url) {
        self->getInvoicesPaginatedByBusinessIdPagination(url); // not awaited
    };
    step.done = [self] {
        self->reloadData(); // not awaited
    };
    step.stop = [self] { self->dismissProgressDialog(); };
    using End = PageStep::End;
    step.otherCode = {End::Sheet, End::Report};
    step.unanswered = {End::Warn, End::Sheet};
    return step;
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
    PageStep::take(invoiceStep(self, serverId), page, QString()); // not awaited
}

QCoro::Task<> BillBookService::getInvoicesPaginatedByBusinessIdPagination(QString url)
{
    notifyListeners();
    const QPointer<BillBookService> self(this);
    const DownloadPage page = co_await invoicePages.get(PageWalker::Further, url);
    if (!self)
        co_return;
    PageStep::take(invoiceStep(self, QString()), page, url); // not awaited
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
    const MergeSlices::Merge mergeSlice = [merge](const QJsonArray &slice) {
        return SQLHelper::mergeInvoices(slice, merge);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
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
