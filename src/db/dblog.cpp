// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "dblog.h"

Q_LOGGING_CATEGORY(lcDb, "tolvarane.db", QtInfoMsg)
