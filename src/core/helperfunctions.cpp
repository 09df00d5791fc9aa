// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "helperfunctions.h"

#include <QNetworkInformation>

namespace {
// Empty means the platform decides; a set value, true or false, wins over it in isOnlineNow().
std::optional<bool> s_override;
}

void HelperFunctions::setConnectivityOverride(std::optional<bool> online)
{
    s_override = online;
}

bool HelperFunctions::isOnlineNow()
{
    if (s_override)
        return *s_override;
    // Loaded once per process, on the first call without an override; a failed load is not tried
    // again and keeps counting as online.
    static const bool backend = QNetworkInformation::loadDefaultBackend();
    if (!backend || !QNetworkInformation::instance())
        return true; // nothing to ask: let the call itself find out
    return QNetworkInformation::instance()->reachability()
           != QNetworkInformation::Reachability::Disconnected;
}

QCoro::Task<bool> HelperFunctions::checkNetwork()
{
    co_return isOnlineNow();
}
