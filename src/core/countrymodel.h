// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// One country of the catalogue, fixed once made.
struct CountryModel
{
    CountryModel() = default;
    CountryModel(const QString &name, const QString &dialCode, const QString &isoCode)
        : name(name), dialCode(dialCode), isoCode(isoCode)
    {
    }

    QString name;
    QString dialCode;   // "+" and the calling code, "+92"
    QString isoCode;    // ISO 3166-1 alpha-2, "PK"
};
