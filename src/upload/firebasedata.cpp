// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadlog.h"

#include <session.h>

#include <QDebug>

QCoro::Task<> FirebaseData::businessAPI(bool chain)
{
    Q_UNUSED(chain)
    if (Session::apiMaintenance || Session::uploadRunning)
        co_return;
    qCDebug(lcUpload) << "upload: the table uploads are not built yet";
}
