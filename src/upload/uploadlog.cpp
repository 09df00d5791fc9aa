// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadlog.h"

Q_LOGGING_CATEGORY(lcUpload, "tolvarane.upload", QtInfoMsg)
