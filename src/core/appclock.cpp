// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "appclock.h"

QDateTime AppClock::now()
{
    return fixed ? fixed() : QDateTime::currentDateTime();
}
