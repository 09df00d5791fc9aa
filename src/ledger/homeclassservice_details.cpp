// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

void HomeClassService::showDetails(QString entryId, QString, QPointer<QObject>)
{
    selectedEntryId = entryId;
    applyPane(PaneOp::ShowDetails);
}

QCoro::Task<> HomeClassService::detail_setData(QString, QString, QPointer<QObject>)
{
    co_return;
}

void HomeClassService::cancleDetails()
{
    selectedEntryId.clear();
    applyPane(PaneOp::CancleDetails);
}
