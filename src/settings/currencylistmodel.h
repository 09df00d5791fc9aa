// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

#include <currencymodel.h>

#include <QPointer>

class MoreService;

// The rows of the service's currencyList, in its order, for the currency
// dialog's list; the name is the id. Each new list of the service is one reset.
class CurrencyListModel : public KitListModel<CurrencyModel>
{
public:
    enum Role { SymbolRole = FirstRowRole, IsoCodeRole };

    explicit CurrencyListModel(MoreService *service, QObject *parent = nullptr);

    // Reads the service's list again.
    void refresh();

protected:
    QVariant idOf(const CurrencyModel &currency) const override;
    QVariant roleData(const CurrencyModel &currency, int role) const override;

private:
    QPointer<MoreService> m_service;
};
