// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

MoreService::MoreService(QObject *parent)
    : QObject(parent)
{
}

void MoreService::showbackUp()
{
    settingPane = false;
    helpPane = false;
    aboutPane = false;
    backUpPane = true;
    notifyListeners();
}
