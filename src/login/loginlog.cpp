// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "loginlog.h"

Q_LOGGING_CATEGORY(lcLogin, "tolvarane.login", QtInfoMsg)
