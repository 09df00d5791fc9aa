// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashlog.h"

Q_LOGGING_CATEGORY(lcCash, "tolvarane.cash", QtInfoMsg)
