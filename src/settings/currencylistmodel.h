// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

#include <currencymodel.h>

// The rows of the service's currencyList, in its order, for the currency
// dialog's list; the name is the id. The service owns it: each new list is
// one reset.
class CurrencyListModel : public KitListModel<CurrencyModel>
{
public:
    enum Role { SymbolRole = FirstRowRole, IsoCodeRole };

    using KitListModel::KitListModel;

protected:
    QVariant idOf(const CurrencyModel &currency) const override;
    QVariant roleData(const CurrencyModel &currency, int role) const override;
};
