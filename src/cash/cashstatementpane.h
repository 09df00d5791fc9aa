// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "cashreportservice.h"

#include <statementpaneof.h>

// A cash statement's pane, titled as both cash statements are.
class CashStatementPane : public StatementPaneOf<CashReportService>
{
protected:
    CashStatementPane(const QString &objectName, QWidget *parent)
        : StatementPaneOf(objectName, QStringLiteral("CashBook Report"), parent)
    {
    }
};
