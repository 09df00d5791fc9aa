// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The logout family of the shared utility class: nothing of the account stays
// on this desktop, and the account's device list forgets it.
#include <sqlhelper.h>
#include "loginlog.h"

#include <appsharedpref.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <logsafety.h>
#include <networkaccess.h>
#include <parentclass.h>
#include <rtdbpath.h>
#include <session.h>

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

namespace {

bool logoutRunning = false;

// Written (waiting for the disk) before the wipe, gone with the clear: a
// process killed between the two leaves it for the next start.
const QString kLogoutBegun = QStringLiteral("logoutBegun");

// Removes this device's node from the account's device list. The answer is
// not examined: the preferences go whatever it says.
QCoro::Task<> removeDeviceNode(QString key, QString idToken)
{
    QString phone = Session::phone;
    if (phone.startsWith(QLatin1Char('+')))
        phone.remove(0, 1);
    const auto url = RtdbPath::url({QStringLiteral("Users"), phone, QStringLiteral("Devices")}, idToken);
    if (!url || !RtdbPath::isValidSegment(key)) {
        qCDebug(lcLogin) << "logout: the device node path is not usable";
        co_return;
    }
    QNetworkRequest request(*url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QByteArray body = QJsonDocument(QJsonObject{{key, QJsonValue::Null}}).toJson(QJsonDocument::Compact);
    const HttpResponse response = co_await NetworkAccess::send("PATCH", request, body,
                                                               ParentClass::registryTimeoutMs);
    if (!response.hasResponse)
        qCDebug(lcLogin).noquote() << "logout: the device node was not removed:"
                           << LogSafety::stripQuery(response.errorText);
}

} // namespace

bool ParentClass::finishInterruptedLogout()
{
    if (!AppSharedPref::getboll(kLogoutBegun))
        return false;
    // The node is left as it is: a removal sent now could follow a new
    // sign-in's write to it.
    qCInfo(lcLogin) << "logout: the last logout was interrupted; finishing it";
    ++Session::generation;
    ParentClass::disposeSocket();
    SQLHelper::deleteTables();
    AppSharedPref::clear();
    FirebaseAuth::tearDown();
    return true;
}

// Empties the local tables, removes this device's node from the account's
// device list (only with a connection, an id token and a known node key),
// clears every preference and shows the splash, which leads to the login
// screen. A user's logout without a connection does nothing at all. Once
// the tables are being emptied the logout always finishes: a node removal
// that fails or times out still ends with empty preferences and the splash,
// so nobody stays signed in over an empty database.
QCoro::Task<> ParentClass::logout(LogoutCause cause)
{
    const QString key = AppSharedPref::getInfo(QStringLiteral("deviceFbKey"));
    // The removal mark has just been read, so it is obeyed whatever the
    // connectivity check says now.
    // (Awaited apart from the test: an await inside a condition is miscompiled.)
    if (cause == LogoutCause::User) {
        const bool online = co_await HelperFunctions::checkNetwork();
        if (!online)
            co_return;
    }
    if (logoutRunning)
        co_return;
    logoutRunning = true;
    AppSharedPref::savebollInfo(kLogoutBegun, true);

    ++Session::generation; // running upload chains stop at their next await
    // No change of this login may be merged into the next one's tables.
    ParentClass::disposeSocket();
    SQLHelper::deleteTables(); // a failed table is logged there and the rest go on

    const QString idToken = AppSharedPref::getInfo(QStringLiteral("idToken"));
    if (!key.isEmpty() && !idToken.isEmpty()) {
        const bool stillOnline = co_await HelperFunctions::checkNetwork();
        if (stillOnline)
            co_await removeDeviceNode(key, idToken);
    }

    AppSharedPref::clear();
    FirebaseAuth::tearDown();
    logoutRunning = false;
    if (showSplashScreen)
        showSplashScreen();
}
