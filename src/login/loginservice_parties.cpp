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

qint64 partyType(const QJsonObject &record)
{
    bool ok = false;
    const qint64 type = Record(record).text(QStringLiteral("type")).toLongLong(&ok);
    return ok ? type : 0;
}

// Why a party record cannot be stored, or "" when it can. Every party carries
// these keys (a JSON null is enough); a bank may give `account` and `title`
// in place of the phone and the notification.
QString partyFault(const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("a party record is not an object");
    const QJsonObject record = value.toObject();
    const qint64 type = partyType(record);
    QStringList required = {QStringLiteral("phone2"),  QStringLiteral("cnic"),
                            QStringLiteral("amount"),  QStringLiteral("subamount"),
                            QStringLiteral("paydate"), QStringLiteral("sPath")};
    if (!(type == 2 && record.contains(QLatin1String("account"))))
        required.append(QStringLiteral("phone"));
    if (!(type == 2 && record.contains(QLatin1String("title"))))
        required.append(QStringLiteral("notifications"));
    if (type >= 2)
        required.append(QStringLiteral("address"));
    for (const QString &key : std::as_const(required)) {
        if (!record.contains(key))
            return QStringLiteral("a party record lacks ") + key;
    }
    return {};
}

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
        Session::downloadRunning = false;
        UiBridge::hideProgress();
        notifyListeners();
        co_return;
    }
}

bool LoginService::saveBusines(const QJsonArray &records)
{
    const QString now = ParentClass::current_date_time();
    for (const QJsonValue &value : records) {
        if (!value.isObject())
            return false;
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
        if (record.isBroken())
            return false;
        // A downloaded business never takes the record's currency: the column default.
        const qint64 id = SQLHelper::insertBusinessFromAPILogin(
            Session::userId, name, record.text(QStringLiteral("phone")),
            record.text(QStringLiteral("address")), type, category,
            MergeSupport::kDefaultCurrency, record.text(QStringLiteral("sPath")), fbId,
            createdAt, updatedAt, record.text(QStringLiteral("city")),
            record.text(QStringLiteral("gender")),
            record.text(QStringLiteral("owner")), serverId,
            record.text(QStringLiteral("offline_id")), deleted);
        // A business that could not be written is left out: its parties are not fetched.
        if (id < 0)
            continue;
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
        businessList = SQLHelper::getActiveBusiness();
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

    // The records before the first one that cannot be stored are stored.
    QJsonArray readable;
    QString fault;
    int named = 0;
    for (const QJsonValue &value : records) {
        fault = partyFault(value);
        if (!fault.isEmpty())
            break;
        readable.append(value);
        if (!Record(value.toObject()).text(QStringLiteral("name")).isEmpty())
            ++named;
    }
    const int stored =
        readable.isEmpty() ? 0 : SQLHelper::mergeClients(readable, pageContext(business)).merged;
    if (stored < named) {
        qCWarning(lcLogin) << "party rows not written:" << named - stored;
        return false;
    }
    if (!fault.isEmpty()) {
        qCWarning(lcLogin).noquote() << fault;
        return false;
    }
    return true;
}
