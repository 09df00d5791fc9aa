// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "othershelper.h"

#include "threedotspinner.h"

ThreeDotSpinner *OthersHelper::showLoading(const QColor &color, QWidget *parent)
{
    return new ThreeDotSpinner(color, 16, 1400, parent);
}
