// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemreportledgerservice.h"

#include <s.h>

ItemReportledgerService::ItemReportledgerService(QObject *parent)
    : ItemReportService(parent)
    , periodLabel(S::of().All())
{
}

ReportPeriodService::Fields ItemReportledgerService::periodFields()
{
    Fields fields = ItemReportService::periodFields();
    fields.periodLabel = &periodLabel;
    return fields;
}
