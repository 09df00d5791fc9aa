// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "alldata.h"

#include <textform.h>

QString AllData::stringNulltoempty(const QString &value)
{
    return TextForm::nullToEmpty(value);
}
