// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockinoutphotos.h"

StockInOutPhotos::StockInOutPhotos(QWidget *parent)
    : QWidget(parent)
{
}

void StockInOutPhotos::setService(StockInOutService *service)
{
    m_service = service;
}
