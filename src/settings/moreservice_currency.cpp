// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

QCoro::Task<> MoreService::getCurrencyList()
{
    co_return;
}

void MoreService::filterSearchResults(const QString &text)
{
    Q_UNUSED(text);
}

QCoro::Task<> MoreService::setCountryCode(QString name, QString symbol, QString isoCode)
{
    Q_UNUSED(name);
    Q_UNUSED(symbol);
    Q_UNUSED(isoCode);
    co_return;
}
