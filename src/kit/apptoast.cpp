// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "apptoast.h"

#include "loadingoverlay.h"

void AppToast::showToast(const QString &text)
{
    LoadingOverlay::showToast(text);
}
