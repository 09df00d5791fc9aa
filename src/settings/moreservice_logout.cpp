// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

#include <sqlhelper.h>

#include <helperfunctions.h>
#include <parentclass.h>
#include <uibridge.h>

QCoro::Task<bool> MoreService::logoutChecks()
{
    const QPointer<MoreService> self(this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return false;
    if (!online) {
        UiBridge::showToast(QStringLiteral("Please Check your connection"));
        co_return false;
    }
    // -1 (the count failed) is no proof that everything is uploaded.
    if (SQLHelper::getCountOfNotSynced() != 0) {
        UiBridge::showToast(QStringLiteral("Please backup your data!"));
        co_return false;
    }
    co_return true;
}

QCoro::Task<> MoreService::logout()
{
    // The user's logout tests the connection first and does nothing without
    // one; once it empties the tables it always ends on the splash screen.
    co_await ParentClass::logout(ParentClass::LogoutCause::User);
}
