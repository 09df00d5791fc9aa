// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "banklogo.h"

#include "kiticons.h"

#include <banklogotable.h>
#include <parentclass.h>

// Looks up a bank's asset in BankLogoTable and renders assets through KitIcons; getBankIcon() of
// ParentClass answers from the same lookup.
QString BankLogo::assetFor(const QString &bankName)
{
    return BankLogoTable::assetFor(bankName);
}

QStringList BankLogo::assets()
{
    return BankLogoTable::assets();
}

QPixmap BankLogo::pixmap(const QString &assetPath, const QSize &size, qreal devicePixelRatio)
{
    // "assets/bank/a.svg" becomes ":/assets/bank/a.svg"; a path that already has the prefix is
    // left alone.
    const QString resource = assetPath.startsWith(QLatin1String(":/"))
                                 ? assetPath
                                 : QStringLiteral(":/") + assetPath;
    return KitIcons::renderSvg(resource, size, devicePixelRatio);
}

// Awaits nothing; the name comes by value, so the coroutine keeps its own copy.
QCoro::Task<QString> ParentClass::getBankIcon(QString bankName)
{
    co_return BankLogo::assetFor(bankName);
}
