// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadvalues.h"
