// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "hostsettings.h"

#include "appsharedpref.h"

namespace {
// An empty stored value counts as unset, so storing "" under a key brings its fallback back. Key
// and fallback are read as Latin-1, so a new fallback must stay within that set.
QString textOr(const char *key, const char *fallback)
{
    const QString value = AppSharedPref::getInfo(QLatin1String(key));
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}
} // namespace

// Production addresses; a stored setting overrides each.
QString HostSettings::restV2() { return textOr(kRestV2, "https://api.tolvarane.example/api/v2"); }
QString HostSettings::restV1() { return textOr(kRestV1, "https://api.tolvarane.example/api/v1"); }
QString HostSettings::webRoot() { return textOr(kWebRoot, "https://web.tolvarane.example"); }
QString HostSettings::webApp() { return textOr(kWebApp, "https://app.tolvarane.example"); }
QString HostSettings::apiHost() { return textOr(kApiHost, "https://api.tolvarane.example"); }
QString HostSettings::smsRoot() { return textOr(kSmsRoot, "https://sms.tolvarane.example"); }
QString HostSettings::logEndpoint() { return textOr(kLogs, "https://logs.tolvarane.example"); }
QString HostSettings::realtimeDb() { return textOr(kRealtimeDb, "https://tolvarane-rtdb.example"); }
// The port is part of this address, unlike the pusher peer, whose host, port and scheme have a key
// each.
QString HostSettings::socketEndpoint() { return textOr(kSocket, "https://socket.tolvarane.example:3030"); }
QString HostSettings::pusherHost() { return textOr(kPusherHost, "ws-ap1.pusher.example"); }
QString HostSettings::pusherScheme() { return textOr(kPusherScheme, "wss"); }
QString HostSettings::pusherKey() { return textOr(kPusherKey, "tolvarane-pusher-key"); }
QString HostSettings::firebaseAuthBase() { return textOr(kFirebaseAuth, "https://identitytoolkit.example/v1"); }
QString HostSettings::firebaseTokenBase() { return textOr(kFirebaseToken, "https://securetoken.example/v1"); }
QString HostSettings::firebaseApiKey() { return textOr(kFirebaseApiKey, "tolvarane-firebase-api-key"); }
// The number and its spaced form have separate keys, so overriding one leaves the other at its
// fallback.
QString HostSettings::helpline() { return textOr(kHelpline, "+924235551234"); }
QString HostSettings::helplineText() { return textOr(kHelplineText, "+92 423 555 1234"); }
QString HostSettings::webSite() { return textOr(kWebSite, "https://www.tolvarane.example"); }
QString HostSettings::clickToChat() { return textOr(kClickToChat, "https://wa.me"); }
QString HostSettings::otpSignature() { return textOr(kOtpSignature, "k3v9q2x7m1"); }

int HostSettings::pusherPort()
{
    const qint64 port = AppSharedPref::getintInfo(QLatin1String(kPusherPort));
    // The range is checked on the 64-bit value before it is narrowed, so 4294967739 gives 443 by
    // failing the check and not by wrapping. 0, a negative number and 70000 give 443 too.
    return port > 0 && port < 65536 ? int(port) : 443;
}

// This list is kept by hand: a key added to the class must be added here as well, or isHostKey()
// answers false for it.
const QStringList &HostSettings::keys()
{
    // Built on the first call and shared afterwards, so callers may hold the returned reference.
    static const QStringList all{
        QLatin1String(kRestV2),      QLatin1String(kRestV1),        QLatin1String(kWebRoot),
        QLatin1String(kWebApp),      QLatin1String(kApiHost),       QLatin1String(kSmsRoot),
        QLatin1String(kLogs),        QLatin1String(kRealtimeDb),    QLatin1String(kSocket),
        QLatin1String(kPusherHost),  QLatin1String(kPusherPort),    QLatin1String(kPusherScheme),
        QLatin1String(kPusherKey),   QLatin1String(kFirebaseAuth),  QLatin1String(kFirebaseToken),
        QLatin1String(kFirebaseApiKey), QLatin1String(kHelpline),    QLatin1String(kHelplineText),
        QLatin1String(kWebSite),     QLatin1String(kClickToChat),   QLatin1String(kOtpSignature)};
    return all;
}

// The match is exact and case-sensitive.
bool HostSettings::isHostKey(const QString &key)
{
    return keys().contains(key);
}

// A new key that is read with getintInfo() belongs here as well as in keys(); the other keys are
// read as text through textOr().
bool HostSettings::isWholeNumberKey(const QString &key)
{
    return key == QLatin1String(kPusherPort);
}
