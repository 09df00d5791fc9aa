// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "shelllog.h"

Q_LOGGING_CATEGORY(lcShell, "tolvarane.shell", QtInfoMsg)
