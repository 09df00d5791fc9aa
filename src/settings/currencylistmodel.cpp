// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "currencylistmodel.h"

// Turns one currency into its row id and its value for each role; the dialog's delegate reads the
// ISO code to find the flag.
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
    // An invalid QVariant tells the view there is no value.
    default:
        return {};
    }
}
