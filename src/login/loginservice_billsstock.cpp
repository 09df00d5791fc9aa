// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The bill book, the item catalogue and the stock moves of every business in
// businessList, page by page: a step of the second download chain each.
#include "loginservice.h"

#include <mergesupport.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <logsafety.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonDocument>

namespace {

const LoginService::PagedStep kBills{
    "invoice", "invoicePage", "/invoices/getInvoicesPaginatedByBusinessId/",
    &LoginService::saveInvoices, &LoginService::getInvoicesPaginatedByBusinessId,
    &LoginService::getInvoicesPaginatedByBusinessIdPagination};
const LoginService::PagedStep kItems{
    "item", "itemPage", "/inventory/getInventoryPaginatedByBusinessId/",
    &LoginService::saveItems, &LoginService::getInventoryPaginatedByBusinessId,
    &LoginService::getInventoryPaginatedByBusinessIdPagination};
const LoginService::PagedStep kStock{
    "stock", "stockPage", "/stock/getStockPaginatedByMultipleInventoryId/",
    &LoginService::saveStock, &LoginService::getStockPaginatedByMultipleInventoryId,
    &LoginService::getStockPaginatedByMultipleInventoryIdPagination};

// The business at downloadIndex as the merges' parent. The business step and
// the active business carry the record path in fbKey.
MergeSupport::Context businessContext(const QList<CommonModel> &businesses, int index)
{
    MergeSupport::Context context;
    context.road = MergeSupport::Road::LoginDownload;
    context.ownDeviceId = AppSharedPref::getInfo(QStringLiteral("deviceId"));
    if (index < 0 || index >= businesses.size())
        return context;
    const CommonModel &business = businesses.at(index);
    bool ok = false;
    const qint64 id = business.id.toLongLong(&ok);
    context.parent.id = ok ? id : -1;
    context.parent.businessId = context.parent.id;
    context.parent.fbId = business.fbKey.isEmpty() ? business.fbId : business.fbKey;
    context.parent.serverId = business.serverId.value_or(QString());
    return context;
}

QString serverIdAt(const QList<CommonModel> &list, int index)
{
    return list.at(index).serverId.value_or(QString());
}

} // namespace

// ---- Bills ------------------------------------------------------------------

QCoro::Task<> LoginService::getInvoicesPaginatedByBusinessId()
{
    progressText = QStringLiteral("50");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= businessList.size()) {
        downloadIndex = 0;
        getInventoryPaginatedByBusinessId();
        co_return;
    }
    const QString serverId = serverIdAt(businessList, downloadIndex);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(
        PageWalker::First, HostSettings::restV2() + QLatin1String(kBills.endpoint) + serverId);
    if (!self)
        co_return;
    takePagedAnswer(kBills, page, {}, serverId);
}

QCoro::Task<> LoginService::getInvoicesPaginatedByBusinessIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::Further, pageAddress);
    if (!self)
        co_return;
    takePagedAnswer(kBills, page, pageAddress, {});
}

bool LoginService::saveInvoices(const QJsonArray &records)
{
    // A record the merge cannot take is skipped and logged there; the walk goes
    // on. A page the database did not keep stops it.
    return SQLHelper::mergeInvoices(records, businessContext(businessList, downloadIndex)).committed;
}

// ---- Items ------------------------------------------------------------------

QCoro::Task<> LoginService::getInventoryPaginatedByBusinessId()
{
    progressText = QStringLiteral("60");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= businessList.size()) {
        downloadIndex = 0;
        getStockPaginatedByMultipleInventoryId();
        co_return;
    }
    const QString serverId = serverIdAt(businessList, downloadIndex);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(
        PageWalker::First, HostSettings::restV2() + QLatin1String(kItems.endpoint) + serverId);
    if (!self)
        co_return;
    takePagedAnswer(kItems, page, {}, serverId);
}

QCoro::Task<> LoginService::getInventoryPaginatedByBusinessIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::Further, pageAddress);
    if (!self)
        co_return;
    takePagedAnswer(kItems, page, pageAddress, {});
}

bool LoginService::saveItems(const QJsonArray &records)
{
    // A record the merge cannot take is skipped and logged there; the walk goes
    // on. A page the database did not keep stops it.
    return SQLHelper::mergeItemsPage(records, businessContext(businessList, downloadIndex)).committed;
}

// ---- Stock moves --------------------------------------------------------------

QCoro::Task<> LoginService::getStockPaginatedByMultipleInventoryId()
{
    progressText = QStringLiteral("70");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= businessList.size()) {
        downloadIndex = 0;
        getStaffPaginatedByBusinessId();
        co_return;
    }
    // The moves of the business's items, deleted ones included; further pages
    // post the same list.
    const MergeSupport::Context context = businessContext(businessList, downloadIndex);
    QJsonArray itemIds;
    for (const qint64 id : SQLHelper::getItemsServerIdList(context.parent.id))
        itemIds.append(id);
    idListBody = QJsonArray{QJsonObject{{QStringLiteral("inventory_id"), itemIds}}};

    const QString serverId = serverIdAt(businessList, downloadIndex);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.post(PageWalker::First,
        HostSettings::restV2() + QLatin1String(kStock.endpoint) + serverId, idListBody);
    if (!self)
        co_return;
    takePagedAnswer(kStock, page, {}, serverId);
}

QCoro::Task<> LoginService::getStockPaginatedByMultipleInventoryIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.post(PageWalker::Further, pageAddress, idListBody);
    if (!self)
        co_return;
    takePagedAnswer(kStock, page, pageAddress, {});
}

bool LoginService::saveStock(const QJsonArray &records)
{
    // A record the merge cannot take is skipped and logged there; the walk goes
    // on. A page the database did not keep stops it.
    return SQLHelper::mergeStockPage(records, businessContext(businessList, downloadIndex)).committed;
}
