// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

QCoro::Task<> MoreService::showBusinessDialog(QPointer<QObject> context)
{
    Q_UNUSED(context);
    co_return;
}

QCoro::Task<> MoreService::DeleteBusinessSingle(QString businessId)
{
    Q_UNUSED(businessId);
    co_return;
}
