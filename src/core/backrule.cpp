// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backrule.h"

#include "appclock.h"
#include "uibridge.h"

// Decides from the time since the last refused press whether a screen may close. A gap of exactly
// 2000 ms still allows it, and an allowed press leaves `lastPress` unchanged.
bool BackRule::allowsExit(QDateTime &lastPress)
{
    const QDateTime now = AppClock::now();
    if (!lastPress.isValid() || lastPress.msecsTo(now) > kSecondPressMs) {
        lastPress = now;
        UiBridge::showToast(QStringLiteral("Press again to exit"));
        return false;
    }
    return true;
}
