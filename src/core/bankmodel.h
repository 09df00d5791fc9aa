// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// One row of the wallet and bank catalogue.
struct BankModel
{
    BankModel() = default;
    BankModel(const QString &icon, const QString &name)
        : icon(icon), name(name)
    {
    }

    QString icon;   // image asset path
    QString name;   // the name with its short code in brackets, "Meezan Bank(MEZ)"
};
