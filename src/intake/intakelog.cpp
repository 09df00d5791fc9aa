// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "intakelog.h"

Q_LOGGING_CATEGORY(lcIntake, "tolvarane.intake", QtInfoMsg)
