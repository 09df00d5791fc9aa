// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "countrylistmodel.h"

#include "commonservice.h"

CountryListModel::CountryListModel(CommonService *service, QObject *parent)
    : QAbstractListModel(parent)
    , m_service(service)
{
    if (m_service)
        connect(m_service, &CommonService::changed, this, &CountryListModel::refresh);
}

int CountryListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_service)
        return 0;
    return int(m_service->countryList().size());
}

QVariant CountryListModel::data(const QModelIndex &index, int role) const
{
    if (!m_service || !index.isValid() || index.row() >= m_service->countryList().size())
        return {};
    const CountryModel &country = m_service->countryList().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return country.name;
    case DialCodeRole:
        return country.dialCode;
    case IsoCodeRole:
        return country.isoCode;
    default:
        return {};
    }
}

void CountryListModel::refresh()
{
    beginResetModel();
    endResetModel();
}
