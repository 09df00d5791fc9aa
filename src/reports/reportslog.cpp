// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "reportslog.h"

Q_LOGGING_CATEGORY(lcReports, "tolvarane.reports", QtInfoMsg)
