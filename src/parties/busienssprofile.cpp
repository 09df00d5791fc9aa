// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "busienssprofile.h"

BusienssProfile::BusienssProfile(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BusienssProfile"));
}

BusienssProfile *BusienssProfile::open(QWidget *window, const QString &businessId,
                                       std::function<void()> closed)
{
    Q_UNUSED(window);
    Q_UNUSED(businessId);
    if (closed)
        closed();
    return nullptr;
}
