// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

QCoro::Task<> HomeClassService::btnSaveClick(QPointer<QObject>)
{
    co_return;
}

void HomeClassService::getImages() {}
void HomeClassService::showSavedImages() {}
void HomeClassService::detail_showSavedImages() {}

QCoro::Task<> HomeClassService::getTrxImagesById(QString)
{
    co_return;
}

QCoro::Task<> HomeClassService::detail_getTrxImagesById(QString)
{
    co_return;
}
