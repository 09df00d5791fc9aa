// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "itemreportservice.h"

// One item's stock ledger report: the items report's period, and a label of
// the chosen period shown on the report.
class ItemReportledgerService : public ItemReportService
{
    Q_OBJECT

public:
    explicit ItemReportledgerService(QObject *parent = nullptr);

    QString periodLabel;

    Fields periodFields() override;
};
