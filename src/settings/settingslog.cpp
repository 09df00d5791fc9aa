// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "settingslog.h"

Q_LOGGING_CATEGORY(lcSettings, "tolvarane.settings", QtInfoMsg)
