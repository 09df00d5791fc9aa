// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// A city or a province of the address pickers.
struct CityModel
{
    QString name;
};
