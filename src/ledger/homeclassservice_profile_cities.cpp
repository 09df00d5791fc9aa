// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <appsharedpref.h>
#include <citylist.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Supplies the city and province lists for the address editor. The built-in lists are copied from
// a bundled JSON resource into the preferences when no cities are saved there yet. For the pane,
// `profile.allCities` keeps the full list while `profile.shownCities` is what a search narrows,
// and the chosen names wait in `profile` until updateName() saves the address.
const QString kCitiesAsset = QStringLiteral(":/assets/Certificate/cities.json");

} // namespace

QCoro::Task<> HomeClassService::getCitiesList()
{
    // Only "cities" is tested, since getCity() saves both lists together. That call never
    // suspends, so the copy is done on return.
    if (AppSharedPref::getInfo(QStringLiteral("cities")).isEmpty())
        getCity();
    co_return;
}

// Copies the built-in lists into the preferences; an unreadable asset leaves
// both as they were.
QCoro::Task<> HomeClassService::getCity()
{
    QFile file(kCitiesAsset);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLedger) << "city list asset missing";
        co_return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    const QJsonObject lists = doc.object();
    // Both lists are checked before either is saved, so the preferences never get one without the
    // other. Unparsable JSON gives an empty object and ends here too.
    if (!lists.value(QStringLiteral("city")).isArray()
        || !lists.value(QStringLiteral("province")).isArray()) {
        qCWarning(lcLedger) << "city list asset unreadable";
        co_return;
    }
    const auto compact = [](const QJsonValue &array) {
        return QString::fromUtf8(QJsonDocument(array.toArray()).toJson(QJsonDocument::Compact));
    };
    AppSharedPref::saveInfo(QStringLiteral("cities"), compact(lists.value(QStringLiteral("city"))));
    AppSharedPref::saveInfo(QStringLiteral("province"),
                            compact(lists.value(QStringLiteral("province"))));
}

void HomeClassService::getCitiList()
{
    profile.allCities = CityList::cities();
    profile.shownCities = profile.allCities;
    getProvinceList();
    notifyListeners();
}

void HomeClassService::getProvinceList()
{
    profile.provinces = CityList::provinces();
    notifyListeners();
}

void HomeClassService::filterSearchResultsCity(QString query)
{
    // Filters from the full list, not from the last result, so shortening the query brings cities
    // back.
    profile.shownCities = CityList::filter(profile.allCities, query);
    notifyListeners();
}

void HomeClassService::selecCitiy(QString name)
{
    profile.city = name;
    notifyListeners();
}

void HomeClassService::selecprovince(QString name)
{
    profile.province = name;
    notifyListeners();
}

void HomeClassService::allListCustomerProfil()
{
    // Drops the filter without asking CityList again.
    profile.shownCities = profile.allCities;
    notifyListeners();
}
