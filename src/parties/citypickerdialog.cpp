// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "citypickerdialog.h"

void CityPickerDialog::showCity(QWidget *over, CitySource source)
{
    Q_UNUSED(over);
    Q_UNUSED(source);
}

void CityPickerDialog::showProvince(QWidget *over, const QList<CityModel> &provinces,
                                    std::function<void(const QString &name)> pick)
{
    Q_UNUSED(over);
    Q_UNUSED(provinces);
    Q_UNUSED(pick);
}
