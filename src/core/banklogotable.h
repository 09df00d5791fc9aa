// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

// Which logo asset a bank or wallet name gets: the one table the party rows
// and the kit's logos both read.
class BankLogoTable
{
public:
    BankLogoTable() = delete;

    // "assets/bank/<file>"; the first word of the table the lower-cased name contains decides.
    static QString assetFor(const QString &bankName);
    // Every asset assetFor can give, the fallback included.
    static QStringList assets();
};
