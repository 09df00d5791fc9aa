// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "countrylistmodel.h"

#include "commonservice.h"

// Presents the service's country list as model rows and resets them on each changed signal. The
// constructor also fills the rows once, so a view has them without waiting for a signal.
CountryListModel::CountryListModel(CommonService *service, QObject *parent)
    : KitListModel<CountryModel>(parent)
    , m_service(service)
{
    if (m_service)
        connect(m_service, &CommonService::changed, this, &CountryListModel::refresh);
    refresh();
}

// With no service, or one already destroyed, the rows become empty.
void CountryListModel::refresh()
{
    // The service's list is shared, not copied, until either side changes it.
    resetRows(m_service ? m_service->countryList() : QList<CountryModel>());
}

QVariant CountryListModel::idOf(const CountryModel &country) const
{
    return country.isoCode;
}

QVariant CountryListModel::roleData(const CountryModel &country, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return country.name;
    case DialCodeRole:
        return country.dialCode;
    case IsoCodeRole:
        return country.isoCode;
    // Roles not listed give an invalid QVariant, which a view takes as no data.
    default:
        return {};
    }
}
