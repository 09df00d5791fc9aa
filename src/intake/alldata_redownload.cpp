// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The full re-download: every business of the account, then its books, page
// by page, each kind over every business before the next.
#include "alldata.h"
#include "intakelog.h"

#include <QDebug>

QCoro::Task<> AllData::getBusinessClientsByUser(Mode mode)
{
    Q_UNUSED(mode);
    qCDebug(lcIntake) << "intake: the full re-download is not built yet";
    co_return;
}

QCoro::Task<> AllData::finaliseLogin()
{
    catchUpRunning = false;
    co_return;
}
