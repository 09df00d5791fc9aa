// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlockservice.h"

QCoro::Task<> EnterLockService::OTPs(QPointer<QObject> context)
{
    Q_UNUSED(context);
    co_return;
}
