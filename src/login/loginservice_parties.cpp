// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first two steps of the download after login: the account's businesses,
// then each business's parties page by page, narrowed at the end to the
// business whose party changed last.
#include "loginservice.h"
#include "loginlog.h"

#include <mergesupport.h>
#include <sqlhelper.h>

#include <appcheck.h>
#include <appsharedpref.h>
#include <hostsettings.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

using Record = MergeSupport::Record;

namespace {

// Another code on a party page stops the download without a report.
const LoginService::PagedStep kParties{
    "client", "clientPage", "/clients/getClientPaginatedByBusinessId/", &LoginService::saveClients,
    &LoginService::getClientPaginatedByBusinessId,
    &LoginService::getClientPaginatedByBusinessIdPagination, false};

MergeSupport::Context pageContext(const CommonModel &business)
{
    MergeSupport::Context context;
    context.road = MergeSupport::Road::LoginDownload;
    context.parent.id = business.id.toLongLong();
    context.parent.businessId = context.parent.id;
    context.parent.fbId = business.fbKey;
    context.parent.serverId = business.serverId.value_or(QString());
    return context;
}

} // namespace

QCoro::Task<> LoginService::getBusinessClientsByUser()
{
    progressText = QStringLiteral("10");
    notifyListeners();
    UiBridge::showProgress();
    businessList.clear();
    staffList.clear();

    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await PageWalker::list(
        this, HostSettings::restV2() + QStringLiteral("/business/getBusinessClientsByUser"));
    if (!self)
        co_return;
    const QString step = QStringLiteral("business");
    if (!page.ok) {
        stopDownload(step, page.error);
        co_return;
    }
    switch (page.code) {
    case 200:
        downloadIndex = 0;
        if (!saveBusines(page.records)) {
            stopDownload(step, QStringLiteral("a business record could not be read"));
            co_return;
        }
        getClientPaginatedByBusinessId(); // not awaited
        co_return;
    case 404: // an account without businesses: its first one is made at the end of login
        AppSharedPref::saveInfo(QStringLiteral("user_created_at"), ParentClass::current_date_time());
        finaliseLogin(); // not awaited
        co_return;
    case 401:
        refreshToken(step, QString()); // not awaited
        co_return;
    default:
        stopDownload(step, QStringLiteral("code ") + QString::number(page.code));
        co_return;
    }
}

bool LoginService::saveBusines(const QJsonArray &records)
{
    const QString now = ParentClass::current_date_time();
    // A record that cannot be stored is logged and left out; its parties are
    // not fetched, the other businesses are.
    for (const QJsonValue &value : MergeSupport::admitted(MergeSupport::Table::Business, records,
                                                          "business")) {
        const QJsonObject json = value.toObject();
        const Record record(json);
        const QString name = record.text(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        const QString fbId = record.pathKey();
        const QString serverId = record.text(QStringLiteral("id"));
        const QString createdAt = record.nonEmpty(QStringLiteral("created_at"), now);
        const QString updatedAt = record.nonEmpty(QStringLiteral("updated_at"), now);
        // Only the text "1" marks a downloaded business deleted, not the number.
        const bool deleted = json.value(QLatin1String("is_deleted")) == QJsonValue(QStringLiteral("1"));
        const QString type = MergeSupport::joined(record.text(QStringLiteral("type")),
                                                  record.text(QStringLiteral("typeValue")));
        const QString category = MergeSupport::joined(record.text(QStringLiteral("cat")),
                                                      record.text(QStringLiteral("catValue")));
        // A downloaded business never takes the record's currency: the column default.
        const qint64 id = SQLHelper::insertBusinessFromAPILogin(
            Session::userId, name, record.text(QStringLiteral("phone")),
            record.text(QStringLiteral("address")), type, category,
            MergeSupport::kDefaultCurrency, record.text(QStringLiteral("sPath")), fbId,
            createdAt, updatedAt, record.text(QStringLiteral("city")),
            record.text(QStringLiteral("gender")),
            record.text(QStringLiteral("owner")), serverId,
            record.text(QStringLiteral("offline_id")), deleted);
        // A business that could not be written is left out: its parties are not
        // fetched. On a full disk the download stops and says so.
        if (id < 0) {
            if (diskFilledSinceStart())
                return false;
            continue;
        }
        CommonModel entry;
        entry.id = QString::number(id);
        entry.serverId = serverId;
        entry.fbKey = fbId;
        businessList.append(entry);
    }
    return true;
}

QCoro::Task<> LoginService::getClientPaginatedByBusinessId()
{
    progressText = QStringLiteral("20");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= businessList.size()) {
        // Ledger entries are fetched for the active business only.
        downloadIndex = 0;
        const QList<CommonModel> active = SQLHelper::getActiveBusiness();
        // Shops without a party yet have no ledger to fetch, but the first
        // downloaded one is still the account's: else the end of login makes
        // a second shop beside it.
        if (active.isEmpty() && !businessList.isEmpty())
            SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("trxDone"),
                                                businessList.first().id);
        businessList = active;
        getTransactionsPaginatedByClientId(); // not awaited
        co_return;
    }
    const CommonModel business = businessList.at(downloadIndex);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::First,
        HostSettings::restV2() + QStringLiteral("/clients/getClientPaginatedByBusinessId/")
        + business.serverId.value_or(QString()));
    if (!self)
        co_return;
    takePagedAnswer(kParties, page, {}, {});
}

QCoro::Task<> LoginService::getClientPaginatedByBusinessIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::Further, pageAddress);
    if (!self)
        co_return;
    takePagedAnswer(kParties, page, pageAddress, {});
}

bool LoginService::saveClients(const QJsonArray &records)
{
    // A page is only asked for the business at downloadIndex.
    APP_CHECK(downloadIndex >= 0 && downloadIndex < businessList.size(), return false);
    const CommonModel business = businessList.at(downloadIndex);
    if (!records.isEmpty())
        AppSharedPref::savebollInfo(QStringLiteral("showDialog"), true);

    // A record the gate or the merge refuses is logged and skipped; a key a
    // party may lack (a second phone, an address) is stored empty. Only a page
    // the database did not keep stops the download.
    return SQLHelper::mergeClients(records, pageContext(business)).committed;
}
