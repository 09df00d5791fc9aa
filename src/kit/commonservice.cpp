// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "commonservice.h"

#include <parentclass.h>

CommonService::CommonService(QObject *parent)
    : Notifier(parent)
{
}

// Joins both lists to the shared catalogue list. Whether the catalogue is
// filled yet does not matter: the service keeps the list, not its rows.
void CommonService::setData()
{
    m_ownList.clear();
    m_ownAll.clear();
    m_countryList = &ParentClass::list;
    m_allCountries = &ParentClass::list;
    notifyListeners();
}

// An empty text shows the full list. Any other text keeps the rows whose name
// holds it in any case, or whose ISO code or dial code holds it as typed; the
// text is not trimmed.
void CommonService::filterSearchResults(const QString &text)
{
    if (text.isEmpty()) {
        m_countryList = &ParentClass::Fulllist;
    } else {
        const QString lower = text.toLower();
        QList<CountryModel> matches;
        for (const CountryModel &country : *m_allCountries) {
            if (country.name.toLower().contains(lower) || country.isoCode.contains(text)
                || country.dialCode.contains(text))
                matches.append(country);
        }
        m_filtered = std::move(matches);
        m_countryList = &m_filtered;
    }
    notifyListeners();
}

void CommonService::setCountryCode(const QString &dialCode, const QString &isoCode)
{
    dialCodeGlobal = dialCode;
    showCountryCode(dialCode, isoCode);
}

void CommonService::showCountryCode(const QString &dialCode, const QString &isoCode)
{
    m_isoCode = isoCode;
    m_dialCode = dialCode;
    notifyListeners();
}
