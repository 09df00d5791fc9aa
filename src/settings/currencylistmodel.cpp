// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "currencylistmodel.h"

#include "moreservice.h"

CurrencyListModel::CurrencyListModel(MoreService *service, QObject *parent)
    : KitListModel<CurrencyModel>(parent)
    , m_service(service)
{
    if (m_service)
        connect(m_service, &MoreService::changed, this, &CurrencyListModel::refresh);
    refresh();
}

void CurrencyListModel::refresh()
{
    const QList<CurrencyModel> list = m_service ? m_service->currencyList : QList<CurrencyModel>();
    // The service also notifies for its panes and the backup state; the list
    // it still shares with us needs no reset, which would lose the scroll place.
    if (list.constData() == rows().constData() && list.size() == rows().size())
        return;
    resetRows(list);
}

QVariant CurrencyListModel::idOf(const CurrencyModel &currency) const
{
    return currency.name;
}

QVariant CurrencyListModel::roleData(const CurrencyModel &currency, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return currency.name;
    case SymbolRole:
        return currency.symbol;
    case IsoCodeRole:
        return currency.isoCode;
    default:
        return {};
    }
}
