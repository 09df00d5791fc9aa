// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

MoreService::MoreService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> MoreService::resume()
{
    co_return;
}

void MoreService::setVisible()
{
    visibleSettings = true;
    visibleHelpSupport = false;
    visibleBackup = false;
    visibleAboutUs = false;
    notifyListeners();
}

void MoreService::setVisiblehelpSupport()
{
    visibleSettings = false;
    visibleHelpSupport = true;
    visibleBackup = false;
    visibleAboutUs = false;
    notifyListeners();
}

void MoreService::showbackUp()
{
    visibleSettings = false;
    visibleHelpSupport = false;
    visibleBackup = true;
    visibleAboutUs = false;
    notifyListeners();
}

void MoreService::setVisibleAboutUS()
{
    visibleSettings = false;
    visibleHelpSupport = false;
    visibleBackup = false;
    visibleAboutUs = true;
    notifyListeners();
}

bool MoreService::backRequested()
{
    return false;
}
