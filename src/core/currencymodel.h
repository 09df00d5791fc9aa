// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// One currency of the catalogue, fixed once made.
struct CurrencyModel
{
    CurrencyModel() = default;
    CurrencyModel(const QString &name, const QString &symbol, const QString &isoCode)
        : name(name), symbol(symbol), isoCode(isoCode)
    {
    }

    QString name;
    QString symbol;
    QString isoCode;    // the country whose flag stands beside the name
};
