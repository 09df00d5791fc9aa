// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The business list's refresh from the service for accounts used on several
// devices: the user's businesses merged into the device's, then the checks
// that keep a live business current.
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <mergesupport.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <pagewalker.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonObject>

namespace {

// The records the merge takes, read by the list's rules: a record whose
// `updated_at` is there but no text ends the list (`complete` false), records
// without a name are left out, and only the text "1" marks a business deleted.
QJsonArray mergeableBusinesses(const QJsonArray &records, bool *complete)
{
    QJsonArray kept;
    *complete = true;
    for (const QJsonValue &value : records) {
        QJsonObject record = value.toObject();
        const QJsonValue updated = record.value(QLatin1String("updated_at"));
        if (!updated.isUndefined() && !updated.isString()) {
            *complete = false;
            break;
        }
        if (MergeSupport::Record(record).text(QStringLiteral("name")).isEmpty())
            continue;
        if (record.value(QLatin1String("is_deleted")) != QJsonValue(QStringLiteral("1")))
            record.insert(QStringLiteral("is_deleted"), QStringLiteral("0"));
        // A business new to the device keeps the column's currency.
        const QString serverId = MergeSupport::Record(record).text(QStringLiteral("id"));
        if (serverId.isEmpty() || SQLHelper::businessDataWithServerId(serverId).isEmpty())
            record.remove(QStringLiteral("currency"));
        kept.append(record);
    }
    return kept;
}

} // namespace

QCoro::Task<> HomeClassService::onreate()
{
    setLoadingTrue();
    const QPointer<HomeClassService> self(this);
    co_await business_getData();
    if (!self)
        co_return;
    if (Session::multiDevice) {
        if (Session::isMigrated)
            migratedMultiDevices(); // not awaited
        else
            businessFromFirebase(); // not awaited
    }
    notifyListeners();
}

QCoro::Task<> HomeClassService::businessFromFirebase()
{
    business_getData(); // not awaited
    co_return;
}

QCoro::Task<> HomeClassService::migratedMultiDevices()
{
    const QString loginId = AppSharedPref::getInfo(QStringLiteral("LoginId"));
    if (loginId.isEmpty() || loginId == QLatin1String("null"))
        co_return;
    const QPointer<HomeClassService> self(this);
    const DownloadPage answer = co_await PageWalker::list(
        this, HostSettings::restV2() + QStringLiteral("/business/getBusinessByUserId/") + loginId);
    if (!self)
        co_return;
    if (!answer.ok || answer.code != 200) {
        qCDebug(lcLedger).noquote() << "business refresh ends:" << answer.error << answer.code;
        co_return;
    }
    bool complete = true;
    const QJsonArray records = mergeableBusinesses(answer.records, &complete);
    MergeSupport::Context merge;
    merge.road = MergeSupport::Road::BookDownload;
    SQLHelper::mergeBusinesses(records, merge);
    if (!complete || Session::currentRecord != QLatin1String("business"))
        co_return;

    const QList<CommonModel> live = SQLHelper::getAllBusiness();
    if (live.isEmpty()) {
        AppSharedPref::saveInfo(QStringLiteral("username"), QString());
        AppSharedPref::saveInfo(QStringLiteral("business_id"), QString());
        Session::businessId.clear();
        UiBridge::showSnackBar(QStringLiteral("Business deleted."));
        clearOpenParty();
        applyPane(PaneOp::BusinessChange);
        showAddB();
        co_return;
    }
    const auto current = std::find_if(live.cbegin(), live.cend(), [](const CommonModel &b) {
        return b.id == Session::businessId;
    });
    if (current == live.cend()) {
        // Another business becomes current: the whole switch, so no pane,
        // prefix or save stays with the one that went.
        switchNow(live.first());
        co_return;
    }
    // The current one stays; its name may have changed on another device.
    AppSharedPref::saveInfo(QStringLiteral("username"), current->name);
    co_await business_getData();
}
