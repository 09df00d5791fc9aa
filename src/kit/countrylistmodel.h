// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "kitlistmodel.h"

#include <countrymodel.h>

#include <QPointer>

class CommonService;

// The rows of the service's countryList, in its order, for a list view; the
// ISO code is the id. Each change of the service's list is one reset.
class CountryListModel : public KitListModel<CountryModel>
{
public:
    enum Role { DialCodeRole = FirstRowRole, IsoCodeRole };

    explicit CountryListModel(CommonService *service, QObject *parent = nullptr);

    // Reads the service's list again.
    void refresh();

protected:
    QVariant idOf(const CountryModel &country) const override;
    QVariant roleData(const CountryModel &country, int role) const override;

private:
    QPointer<CommonService> m_service;
};
