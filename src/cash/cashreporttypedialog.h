// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class CashReportService;
class QWidget;

// "Select Report type": detailed or day-wise, then the period statement.
class CashReportTypeDialog
{
public:
    CashReportTypeDialog() = delete;

    // Shows the dialog over `over`'s window for the day list's PDF icon;
    // without day rows the toast "No Data Found!" instead.
    static void open(QWidget *over, CashReportService *service);
};
