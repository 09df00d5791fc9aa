// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "unitcatalogue.h"

QList<ItemModel> UnitCatalogue::units()
{
    return {};
}

QString UnitCatalogue::label(const QString &code)
{
    return code;
}
