// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billslog.h"

Q_LOGGING_CATEGORY(lcBills, "tolvarane.bills", QtInfoMsg)
