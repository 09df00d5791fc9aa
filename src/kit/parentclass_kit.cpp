// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The UI-kit family of the shared utility class.
#include "accessdenieddialog.h"
#include "apptheme.h"
#include "kitpresenter.h"

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>

void ParentClass::showToast()
{
    AccessDeniedDialog::open(KitPresenter::rootWindow());
    getAccessFromFirebase(); // not awaited
}

int ParentClass::changeSize(int size)
{
    static const QStringList smaller{QStringLiteral("ur"), QStringLiteral("as"),
                                     QStringLiteral("sd"), QStringLiteral("ps"),
                                     QStringLiteral("ar"), QStringLiteral("fa")};
    return smaller.contains(Session::languageCode) ? size - 2 : size;
}

int ParentClass::loadfourtentenSize()
{
    // 12 for no language and the right-to-left and Urdu-script codes; 14 for
    // Roman Urdu and every other code.
    static const QStringList twelve{QString(), QStringLiteral("ur"), QStringLiteral("sd"),
                                    QStringLiteral("ps"), QStringLiteral("ar"), QStringLiteral("fa")};
    return twelve.contains(Session::languageCode) ? 12 : 14;
}

void ParentClass::changeColor()
{
    Session::isDark = AppSharedPref::getboll(QStringLiteral("isDark"));
    AppSharedPref::savebollInfo(QStringLiteral("isDark"), Session::isDark);
    AppTheme::apply(Session::isDark);
}
