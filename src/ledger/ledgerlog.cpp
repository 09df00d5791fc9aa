// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerlog.h"

Q_LOGGING_CATEGORY(lcLedger, "tolvarane.ledger", QtInfoMsg)
