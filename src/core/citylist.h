// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "citymodel.h"

#include <QList>
#include <QString>

// The city and province lists of the address pickers, as the preferences
// `cities` and `province` hold them.
class CityList
{
public:
    // The names under `nameKey` of the JSON array stored in the preference
    // `prefKey`, in stored order; empty when it is missing or not an array.
    static QList<CityModel> fromPreference(const QString &prefKey, const QString &nameKey);
    static QList<CityModel> cities() { return fromPreference(QStringLiteral("cities"), QStringLiteral("city_name")); }
    static QList<CityModel> provinces() { return fromPreference(QStringLiteral("province"), QStringLiteral("p_name")); }
    // The entries of `all` whose name contains `query`, both lower-cased, in
    // order; all of them for an empty query.
    static QList<CityModel> filter(const QList<CityModel> &all, const QString &query);
};
