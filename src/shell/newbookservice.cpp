// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "newbookservice.h"

NewBookService::NewBookService(QObject *parent)
    : Notifier(parent)
{
}
