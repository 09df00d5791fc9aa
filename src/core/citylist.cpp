// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "citylist.h"

#include "appsharedpref.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Turns the JSON text of a preference into picker rows and narrows such rows by a typed query. An
// array element that is not an object, or has no text under `nameKey`, still gives a row with an
// empty name.
QList<CityModel> CityList::fromPreference(const QString &prefKey, const QString &nameKey)
{
    QList<CityModel> rows;
    const QJsonDocument doc = QJsonDocument::fromJson(AppSharedPref::getInfo(prefKey).toUtf8());
    // Missing or malformed text gives a null document, which is not an array either and ends here.
    if (!doc.isArray())
        return rows;
    const QJsonArray array = doc.array();
    rows.reserve(array.size());
    for (const QJsonValue &element : array)
        rows.append(CityModel{element.toObject().value(nameKey).toString()});
    return rows;
}

QList<CityModel> CityList::filter(const QList<CityModel> &all, const QString &query)
{
    if (query.isEmpty())
        return all;
    const QString needle = query.toLower();
    QList<CityModel> shown;
    for (const CityModel &city : all) {
        if (city.name.toLower().contains(needle))
            shown.append(city);
    }
    return shown;
}
