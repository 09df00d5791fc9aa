// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "bankmodel.h"

#include <QList>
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
    // The wallets and banks a bank account is opened with, in the order the
    // add-party pane offers them; each row's logo is assetFor of its name.
    static QList<BankModel> catalogue();
    // Every asset assetFor can give, the fallback included.
    static QStringList assets();
};
