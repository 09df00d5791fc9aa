// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockinout.h"

#include "stockinoutservice.h"

#include <notbuiltpane.h>

StockInOut::StockInOut(QString, QString, QString, QString, QString, QString, QString, QString,
                       QWidget *parent)
    : QWidget(parent)
    , m_service(new StockInOutService(this))
{
    NotBuiltPane::fill(this, QStringLiteral("stockInOut"), QStringLiteral("Stock entry"));
}
