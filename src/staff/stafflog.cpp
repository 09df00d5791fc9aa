// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stafflog.h"

Q_LOGGING_CATEGORY(lcStaff, "tolvarane.staff", QtInfoMsg)
