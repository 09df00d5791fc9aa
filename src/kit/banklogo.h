// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// The logos of the bank and wallet catalogue: which asset a bank's name gets,
// and the asset drawn at a size. The assets are compiled in under
// ":/assets/bank/".
class BankLogo
{
public:
    BankLogo() = delete;

    // "assets/bank/<file>" for a bank's name; the first word of the table that
    // the lower-cased name contains decides.
    static QString assetFor(const QString &bankName);
    // Every asset that assetFor can give, the fallback included.
    static QStringList assets();
    // The logo of an asset path (with or without ":/"), stretched to `size`.
    static QPixmap pixmap(const QString &assetPath, const QSize &size,
                          qreal devicePixelRatio = 1.0);
};
