// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitlog.h"

Q_LOGGING_CATEGORY(lcKit, "tolvarane.kit", QtInfoMsg)
