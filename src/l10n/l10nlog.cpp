// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "l10nlog.h"

Q_LOGGING_CATEGORY(lcL10n, "tolvarane.l10n", QtInfoMsg)
