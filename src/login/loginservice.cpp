// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "loginservice.h"

#include <sqlhelper.h>

#include <appsharedpref.h>

LoginService::LoginService(QObject *parent)
    : QObject(parent)
{
}

LoginService::~LoginService() = default;

void LoginService::clearDeviceSession()
{
    SQLHelper::deleteTables();
    AppSharedPref::clear();
}
