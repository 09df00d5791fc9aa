// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The device's access right within a shared account, and its fresh read from
// the account's device list.
#include "parentclass.h"
#include "corelog.h"

#include "appsharedpref.h"
#include "firebaseauth.h"
#include "helperfunctions.h"
#include "networkaccess.h"
#include "rtdbpath.h"
#include "session.h"
#include "sessionevents.h"

#include <QDebug>

namespace {

QString accountPhone()
{
    QString phone = Session::phone;
    if (phone.isEmpty())
        phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    if (phone.startsWith(QLatin1Char('+')))
        phone.remove(0, 1);
    return phone;
}

QString lettersOnly(const QByteArray &body)
{
    QString out;
    for (const char c : body)
        if (c >= 'a' && c <= 'z')
            out += QLatin1Char(c);
    return out;
}

// The device node's field `name`, read with the id token.
QCoro::Task<HttpResponse> readDeviceField(QString field, QString idToken)
{
    const auto url = RtdbPath::url({QStringLiteral("Users"), accountPhone(), QStringLiteral("Devices"),
                                    AppSharedPref::getInfo(QStringLiteral("deviceFbKey")), field},
                                   idToken);
    if (!url) {
        HttpResponse none;
        none.errorText = QStringLiteral("device path not usable");
        co_return none;
    }
    co_return co_await NetworkAccess::send("GET", QNetworkRequest(*url), {}, 600 * 1000);
}

// The `removed` flag of this device's node: "true" asks for a remote logout,
// which the session layer carries out.
QCoro::Task<> checkRemoval()
{
    const QString idToken = AppSharedPref::getInfo(QStringLiteral("idToken"));
    if (idToken.isEmpty() || !HelperFunctions::isOnlineNow())
        co_return;
    const HttpResponse response = co_await readDeviceField(QStringLiteral("removed"), idToken);
    // The node holds the flag as a truth value or as its text.
    const QByteArray flag = response.body.trimmed();
    if (response.status == 200 && (flag == "true" || flag == "\"true\""))
        emit SessionEvents::instance().remoteRemovalRequested();
}

} // namespace

bool ParentClass::canWrite(const QString &access)
{
    return access.contains(QLatin1String("rw"));
}

bool ParentClass::canDelete(const QString &access)
{
    return access.contains(QLatin1String("rwd"));
}

QCoro::Task<QString> ParentClass::getAccess()
{
    // The value stored before the fresh read: a right granted just now counts
    // from the next attempt.
    const QString stored = AppSharedPref::getInfo(QStringLiteral("access"));
    getAccessFromFirebase(); // not awaited
    co_return stored;
}

QCoro::Task<> ParentClass::getAccessFromFirebase()
{
    const QString idToken = AppSharedPref::getInfo(QStringLiteral("idToken"));
    if (idToken.isEmpty())
        co_return;
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!online)
        co_return;
    const HttpResponse response = co_await readDeviceField(QStringLiteral("access"), idToken);
    if (response.status == 200) {
        const QByteArray body = response.body.trimmed();
        if (!body.isEmpty() && body != "null")
            AppSharedPref::saveInfo(QStringLiteral("access"), lettersOnly(body));
    } else if (response.status == 401) {
        co_await FirebaseAuth::renewStoredTokens();
    } else if (!response.hasResponse) {
        qCDebug(lcCore).noquote() << "access read failed:" << response.errorText;
    }
    checkRemoval(); // not awaited
}
