// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "addcontactsservice.h"

AddContactsService::AddContactsService(QObject *parent)
    : Notifier(parent)
{
}

