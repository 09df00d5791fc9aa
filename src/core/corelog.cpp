// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "corelog.h"

Q_LOGGING_CATEGORY(lcCore, "tolvarane.core", QtInfoMsg)
