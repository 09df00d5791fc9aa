// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stocklog.h"

Q_LOGGING_CATEGORY(lcStock, "tolvarane.stock", QtInfoMsg)
