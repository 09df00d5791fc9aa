// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The device registry's family of the shared utility class: this desktop's
// node in the account's device list, the multi-device decision, the account's
// user node and the device record.
#include "devicelist.h"
#include "loginlog.h"

#include <alldata.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <deviceinfo.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <logsafety.h>
#include <networkaccess.h>
#include <parentclass.h>
#include <renewalsteps.h>
#include <rtdbpath.h>
#include <session.h>
#include <uploadhold.h>
#include <textform.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUrl>

namespace {

constexpr auto kAppVersion = "4.0.0";
constexpr auto kPlatform = "4";
// Methods as values, so no literal array sits inside an awaited call.
const QByteArray kGet = QByteArrayLiteral("GET");
const QByteArray kPatch = QByteArrayLiteral("PATCH");
const QByteArray kPost = QByteArrayLiteral("POST");

QString pref(const char *key)
{
    return AppSharedPref::getInfo(QLatin1String(key));
}

// A stored date as it goes out: the text "null" as "".
QString datePref(const char *key)
{
    return AllData::stringNulltoempty(pref(key));
}

QString accountPhone()
{
    QString phone = Session::phone;
    if (phone.startsWith(QLatin1Char('+')))
        phone.remove(0, 1);
    return phone;
}

// The database's auth: the id token, or the refresh token when there is none.
QString authToken()
{
    const QString idToken = pref("idToken");
    return idToken.isEmpty() ? pref("refreshToken") : idToken;
}

QStringList userPath()
{
    return {QStringLiteral("Users"), accountPhone()};
}

QStringList devicesPath()
{
    return userPath() << QStringLiteral("Devices");
}

QCoro::Task<HttpResponse> rtdb(QByteArray method, QStringList segments, QByteArray body = {})
{
    const auto url = RtdbPath::url(segments, authToken());
    if (!url) {
        HttpResponse none;
        none.errorText = QStringLiteral("device path not usable");
        co_return none;
    }
    QNetworkRequest request(*url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    co_return co_await NetworkAccess::send(method, request, body, ParentClass::registryTimeoutMs);
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The answer of a write, or of a read whose content needs nothing more: a 401
// renews the database tokens for the next request (this one is not repeated).
// False when no answer came.
QCoro::Task<bool> settle(HttpResponse response)
{
    if (!response.hasResponse) {
        qCDebug(lcLogin).noquote() << "devices" << LogSafety::stripQuery(response.errorText);
        co_return false;
    }
    if (response.status == 401)
        co_await FirebaseAuth::renewStoredTokens();
    else if (response.status != 200)
        qCDebug(lcLogin).noquote() << "devices: refused," << LogSafety::refusedAnswer(response.status, response.body);
    co_return true;
}

struct Machine
{
    QString computerName;
    QString buildNumber;
    QString productName;
};

// The node takes its values by position from the second map.
Machine nodeMachine()
{
    const ParentClass::DeviceInfoEntries info = ParentClass::_readwindowsDeviceInfo2();
    return {info.at(0).second, info.at(2).second, info.at(4).second};
}

enum class NodeWrite {
    FirstOfAccount, // N1: the account had no device list
    Added,          // N2: a list of other devices only
    FirstOfList,    // N3: an empty list
    Update,         // U: this desktop's own node
};

QJsonObject nodeBody(NodeWrite write, const Machine &machine)
{
    QJsonObject body{
        {QStringLiteral("token"), pref("fcmToken")},
        {QStringLiteral("date_time"), ParentClass::current_date_time()},
        {QStringLiteral("pst_sync"), QString()},
        {QStringLiteral("app"), QLatin1String(kAppVersion)},
        {QStringLiteral("deviceId"), pref("deviceId")},
        {QStringLiteral("model"), machine.productName},
        {QStringLiteral("brand"), machine.productName},
        {QStringLiteral("manufacturer"), machine.computerName},
        {QStringLiteral("platform"), QLatin1String(kPlatform)},
        {QStringLiteral("os_ver"), machine.buildNumber},
        {QStringLiteral("backup"), pref("backup_count")},
        {QStringLiteral("create_date"), datePref("device_create_date")},
        {QStringLiteral("activity_date"), datePref("device_activity_date")},
        {QStringLiteral("backup_date"), datePref("timeBackup")},
        {QStringLiteral("login_date"), datePref("device_login_date")},
        {QStringLiteral("db"), Session::isMigrated ? QStringLiteral("SQL") : QStringLiteral("FB")},
    };
    if (write == NodeWrite::FirstOfAccount || write == NodeWrite::FirstOfList)
        body.insert(QStringLiteral("access"), QStringLiteral("r"));
    if (write == NodeWrite::FirstOfList)
        body.insert(QStringLiteral("sync"), QJsonValue::Null);
    if (write == NodeWrite::Update)
        body.insert(QStringLiteral("sync"), AppSharedPref::getboll(QStringLiteral("sync"))
                                                ? QJsonValue(true)
                                                : QJsonValue(QJsonValue::Null));
    return body;
}

// A node this desktop has just written is its own from now on: the access and
// removal reads of this run address it by this key, not only the next pass.
void keepNodeKey(const HttpResponse &response, const QString &key)
{
    if (response.hasResponse && response.status == 200)
        AppSharedPref::saveInfo(QStringLiteral("deviceFbKey"), key);
}

// N1 and N3: the creation date is this write's. False when no answer came.
QCoro::Task<bool> writeFirstNode(NodeWrite write)
{
    AppSharedPref::saveInfo(QStringLiteral("device_create_date"), ParentClass::current_date_time());
    const QJsonObject body = nodeBody(write, nodeMachine());
    const QString key = ParentClass::newOfflineId();
    const HttpResponse response = co_await rtdb(kPatch, devicesPath() << key, compact(body));
    keepNodeKey(response, key);
    co_return co_await settle(response);
}

// The second phase of the own nodes, after the multi-device decision: the
// update, the catch-up the node asks for and its command to forget the session.
// A node marked removed gets its update and then the logout, so the logout's
// removal is the last write to it.
QCoro::Task<> ownNodesSecondPhase(QList<DeviceNode> nodes, bool removed)
{
    for (const DeviceNode &node : nodes) {
        if (!node.key.isEmpty()) {
            const QJsonObject body = nodeBody(NodeWrite::Update, nodeMachine());
            AppSharedPref::saveInfo(QStringLiteral("deviceFbKey"), node.key);
            const HttpResponse response = co_await rtdb(kPatch, devicesPath() << node.key, compact(body));
            co_await settle(response);
        }
        if (removed)
            continue; // the logout empties everything the steps below would fill or clear
        const auto db = DeviceList::text(node.fields, QStringLiteral("db"));
        if (db && db->toLower() == QLatin1String("sql")) {
            Session::multiDevice = true;
            ParentClass::migratedMultiDevices(); // not awaited
        }
        if (node.fields.contains(QLatin1String("clearPref"))) {
            const QString key = pref("deviceFbKey");
            if (key.isEmpty())
                continue;
            // Built outside the await: a braced list inside one trips the compiler.
            const QJsonObject forget{{QStringLiteral("clearPref"), QJsonValue::Null}};
            const HttpResponse response = co_await rtdb(kPatch, devicesPath() << key, compact(forget));
            if (response.hasResponse && response.status == 200)
                AppSharedPref::clear();
            else
                co_await settle(response);
        }
    }
    if (removed)
        ParentClass::logout(ParentClass::LogoutCause::RemoteRemoval); // not awaited
}

// The scan of a list with at least one node: the own nodes' first phase, the
// count of the other devices active within 72 hours, N2 when no own node is
// there, and the multi-device decision. False when the N2 write got no answer.
QCoro::Task<bool> scanNodes(QList<DeviceNode> nodes, QDateTime runStart)
{
    ParentClass::activeDeviceCount = 1;
    int sqlDevices = 0;
    const bool sqlDevice = Session::isMigrated;
    const QJsonObject addedBody = nodeBody(NodeWrite::Added, nodeMachine());
    const QString ownId = pref("deviceId");
    auto isOwn = [&ownId](const DeviceNode &node) {
        const auto deviceId = DeviceList::text(node.fields, QStringLiteral("deviceId"));
        return deviceId && !ownId.isEmpty() && *deviceId == ownId;
    };
    // A node that is about to go starts no catch-up into the tables the logout empties.
    bool removed = false;
    for (const DeviceNode &node : nodes)
        if (isOwn(node) && DeviceList::text(node.fields, QStringLiteral("removed")) == QStringLiteral("true"))
            removed = true;

    QList<DeviceNode> ownNodes;
    for (const DeviceNode &node : nodes) {
        if (!DeviceList::text(node.fields, QStringLiteral("deviceId")))
            continue;
        if (isOwn(node)) {
            AppSharedPref::saveInfo(QStringLiteral("access"),
                                    DeviceList::text(node.fields, QStringLiteral("access"))
                                        .value_or(QStringLiteral("r")));
            if (const auto sync = DeviceList::text(node.fields, QStringLiteral("sync")))
                AppSharedPref::savebollInfo(QStringLiteral("sync"), *sync == QLatin1String("true"));
            ParentClass::deviceNodeFound = true;
            ownNodes.append(node);
            continue;
        }
        const QString stamp = DeviceList::text(node.fields, QStringLiteral("date_time")).value_or(QString());
        if (stamp.isEmpty())
            continue;
        const QDateTime at = QDateTime::fromString(stamp, TextForm::kStorage);
        if (!at.isValid())
            continue;
        // Whole hours, truncated toward zero: 72 h 59 min still counts.
        if (at.secsTo(runStart) / 3600 > 72)
            continue;
        ++ParentClass::activeDeviceCount;
        if (sqlDevice) {
            ++sqlDevices;
            Session::multiDevice = true;
            AppSharedPref::savebollInfo(QStringLiteral("MultiDevice"), true);
            if (!removed)
                ParentClass::migratedMultiDevices(); // not awaited
        }
    }

    if (ParentClass::deviceNodeFound) {
        ParentClass::deviceNodeFound = false;
    } else {
        const QString key = ParentClass::newOfflineId();
        const HttpResponse response = co_await rtdb(kPatch, devicesPath() << key, compact(addedBody));
        keepNodeKey(response, key);
        const bool answered = co_await settle(response);
        if (!answered)
            co_return false;
        AppSharedPref::saveInfo(QStringLiteral("device_create_date"), ParentClass::current_date_time());
    }

    if (ParentClass::activeDeviceCount <= 1) {
        AppSharedPref::savebollInfo(QStringLiteral("MultiDevice"), false);
        Session::multiDevice = false;
    } else if (Session::isMigrated) {
        if (sqlDevices <= 1) {
            AppSharedPref::savebollInfo(QStringLiteral("MultiDevice"), false);
        } else {
            Session::multiDevice = true;
            AppSharedPref::savebollInfo(QStringLiteral("MultiDevice"), true);
        }
    }

    if (!ownNodes.isEmpty())
        ownNodesSecondPhase(ownNodes, removed); // not awaited: beside the rest of the run
    co_return true;
}

// The device list read and whatever it asks for; a failure ends it (logged).
QCoro::Task<> readDeviceList(QDateTime runStart)
{
    const HttpResponse response = co_await rtdb(kGet, devicesPath());
    if (!response.hasResponse) {
        qCDebug(lcLogin).noquote() << "devices: the device list was not read:"
                           << LogSafety::stripQuery(response.errorText);
        co_return;
    }
    if (response.status != 200)
        co_return; // no renewal for this read
    const QByteArray body = response.body.trimmed();
    if (body == "null") {
        co_await writeFirstNode(NodeWrite::FirstOfAccount);
        co_return;
    }
    const auto nodes = DeviceList::parse(body);
    if (!nodes) {
        qCDebug(lcLogin) << "devices: the device list is not a JSON object";
        co_return;
    }
    if (nodes->isEmpty())
        co_await writeFirstNode(NodeWrite::FirstOfList);
    else
        co_await scanNodes(*nodes, runStart);
}

bool registryRunning = false;

// The text of a JSON value as the envelope's members are written.
QByteArray jsonText(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The service reads the record's keys in their order, so the object is
// written by hand; whole numbers keep every figure.
QByteArray orderedObject(const QList<std::pair<QString, QJsonValue>> &members)
{
    QByteArray out = "{";
    for (const auto &[key, value] : members) {
        if (out.size() > 1)
            out += ',';
        out += jsonText(key) + ':' + jsonText(value);
    }
    return out + '}';
}

// The device record, or nothing when a number it needs cannot be read.
std::optional<QByteArray> deviceRecord()
{
    if (pref("deviceOfflineId").isEmpty())
        AppSharedPref::saveInfo(QStringLiteral("deviceOfflineId"), ParentClass::newOfflineId());
    bool userOk = false;
    const qint64 userId = pref("LoginId").toLongLong(&userOk);
    bool offlineOk = false;
    const qint64 offlineId = pref("deviceOfflineId").toLongLong(&offlineOk);
    if (!userOk || !offlineOk)
        return std::nullopt;
    const ParentClass::DeviceInfoEntries info = ParentClass::_readwindowsDeviceInfo();
    const QString computerName = info.at(0).second;
    const QString build = info.at(2).second;
    const QString model = info.at(3).second;
    const QString access = pref("access");
    const QByteArray object = orderedObject({
        {QStringLiteral("token"), QStringLiteral("windows")},
        {QStringLiteral("isAuth"), !access.isEmpty() && access != QLatin1String("r")},
        {QStringLiteral("date_time"), ParentClass::current_date_time()},
        {QStringLiteral("pelmo_cash"), pref("atUserId").isEmpty() ? QString() : QStringLiteral("1")},
        {QStringLiteral("pst_sync"), QString()},
        {QStringLiteral("pst"), QString()},
        {QStringLiteral("app"), QLatin1String(kAppVersion)},
        {QStringLiteral("language"), pref("language")},
        {QStringLiteral("device_id"), pref("deviceId")},
        {QStringLiteral("model"), model},
        {QStringLiteral("manufacturer"), computerName},
        {QStringLiteral("create_date"), datePref("device_create_date")},
        {QStringLiteral("activity_date"), datePref("device_activity_date")},
        {QStringLiteral("backup_date"), datePref("timeBackup")},
        {QStringLiteral("login_date"), datePref("device_login_date")},
        {QStringLiteral("platform"), QLatin1String(kPlatform)},
        {QStringLiteral("brand"), computerName},
        {QStringLiteral("os_ver"), build},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("offline_id"), offlineId},
        {QStringLiteral("serverId"), pref("deviceServerId")},
    });
    return '[' + object + ']';
}

int envelopeCode(const QJsonValue &code)
{
    if (code.isDouble())
        return code.toInt(-1);
    bool ok = false;
    const int value = code.toString().toInt(&ok);
    return ok ? value : -1;
}

// Local time with fractional seconds, as the hourly re-check reads it back.
QString lastTimeNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

QCoro::Task<> ParentClass::detectDevices()
{
    AppSharedPref::saveInfo(QStringLiteral("last_time"), lastTimeNow());
    if (authToken().isEmpty())
        co_return;
    AppSharedPref::saveInfo(QStringLiteral("backup_count"), SQLHelper::getDataCount());
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!online)
        co_return;

    if (!AppSharedPref::getboll(QStringLiteral("createdTime")) && Session::isMigrated
        && pref("user_created_at").isEmpty()) {
        const HttpResponse response = co_await rtdb(kGet, userPath() << QStringLiteral("created_at"));
        if (response.hasResponse && response.status == 200) {
            // Kept as the database wrote it, quotes included.
            const QString created = QString::fromUtf8(response.body);
            if (!created.isEmpty()) {
                AppSharedPref::saveInfo(QStringLiteral("user_created_at"), created);
            } else {
                const QList<CommonModel> oldest = SQLHelper::getOldestBusiness();
                if (!oldest.isEmpty())
                    AppSharedPref::saveInfo(QStringLiteral("user_created_at"), oldest.first().createdAt);
            }
        } else {
            co_await settle(response);
        }
    }

    AppTimer::singleShot(200, QCoreApplication::instance(), [] {
        deviceNodeFound = false;
        getDevice(); // not awaited
    });
}

QCoro::Task<> ParentClass::getDevice()
{
    if (Session::userId == 0 || registryRunning)
        co_return;
    registryRunning = true;
    const QString runStartText = current_date_time();
    const QDateTime runStart = QDateTime::fromString(runStartText, TextForm::kStorage);

    co_await readDeviceList(runStart);

    const QJsonObject stampBody{{QStringLiteral("updated_at"), runStartText}};
    const HttpResponse stamp = co_await rtdb(kPatch, userPath(), compact(stampBody));
    co_await settle(stamp);
    registryRunning = false;
    devicesAPI(false); // not awaited
}

QCoro::Task<> ParentClass::devicesAPI(bool chain)
{
    if (Session::apiMaintenance || Session::uploadRunning)
        co_return;
    std::optional<UploadHold> hold;
    hold.emplace();
    const std::optional<QByteArray> body = deviceRecord();
    if (!body)
        co_return;
    QNetworkRequest request(QUrl(HostSettings::restV1() + QStringLiteral("/device/bulkCreateUpdateDevice")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + Session::loginToken.toUtf8());
    const HttpResponse response = co_await NetworkAccess::send(kPost, request, *body,
                                                               registryTimeoutMs);
    hold.reset();

    if (!response.hasResponse) {
        qCDebug(lcLogin).noquote() << "device record:" << LogSafety::stripQuery(response.errorText);
        co_return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    const QJsonObject envelope = document.array().at(0).toObject();
    if (!envelope.contains(QLatin1String("code")))
        co_return; // not the envelope
    const int code = envelopeCode(envelope.value(QLatin1String("code")));
    if (code == 200) {
        for (const QJsonValue &entry : envelope.value(QLatin1String("data")).toArray()) {
            if (const auto serverId = DeviceList::text(entry.toObject(), QStringLiteral("serverId")))
                AppSharedPref::saveInfo(QStringLiteral("deviceServerId"), *serverId);
        }
    } else if (code == 401) {
        refreshToken(QStringLiteral("devicesAPI"), chain); // not awaited
    }
}

QCoro::Task<> ParentClass::migratedMultiDevices()
{
    // A change-feed answer a killed run left unfinished needs no network.
    co_await AllData::mergeKeptAnswers();
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!online)
        co_return;
    const qint64 syncTime = AppSharedPref::getintInfo(QStringLiteral("syncTime"));
    constexpr qint64 kMicrosPerDay = qint64(86400) * 1000 * 1000;
    const qint64 now = QDateTime::currentDateTime().toMSecsSinceEpoch() * 1000;
    if (syncTime == 0 || (now - syncTime) / kMicrosPerDay < 3)
        AllData::getMultiDevieData(); // not awaited
    else if (!AllData::catchUpRunning)
        AllData::getBusinessClientsByUser(); // not awaited
}

QCoro::Task<> ParentClass::runDetectdevices()
{
    const QDateTime last = QDateTime::fromString(pref("last_time"), Qt::ISODateWithMs);
    if (!last.isValid())
        co_return;
    if (last.secsTo(QDateTime::currentDateTime()) > 3600) {
        if (!Session::phone.isEmpty())
            detectDevices(); // not awaited
        AppSharedPref::saveInfo(QStringLiteral("last_time"), lastTimeNow());
    }
}

QString ParentClass::getos()
{
    return _readwindowsDeviceInfo().at(2).second;
}

QString ParentClass::getManufacturer()
{
    return _readwindowsDeviceInfo().at(0).second;
}

QString ParentClass::getModel()
{
    return _readwindowsDeviceInfo().at(3).second;
}

ParentClass::DeviceInfoEntries ParentClass::_readwindowsDeviceInfo()
{
    const QString computerName = DeviceInfo::computerName();
    const QString build = DeviceInfo::buildNumber();
    return {{QStringLiteral("name"), computerName},
            {QStringLiteral("systemName"), computerName},
            {QStringLiteral("systemVersion"), build},
            {QStringLiteral("model"), build},
            {QStringLiteral("userName"), DeviceInfo::userName()},
            {QStringLiteral("productName"), DeviceInfo::productName()}};
}

ParentClass::DeviceInfoEntries ParentClass::_readwindowsDeviceInfo2()
{
    DeviceInfoEntries entries = _readwindowsDeviceInfo();
    entries.swapItemsAt(4, 5);
    return entries;
}

void ParentClass::installDeviceSteps()
{
    RenewalSteps::add(QStringLiteral("devicesAPI"), [](bool chain) {
        devicesAPI(chain); // not awaited
    });
}
