// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <partypickerdialog.h>

class CashReportService;

// "Select Party" of the cash editor over the service's party search: the
// business's parties and bank accounts, each titled by its name, or a new
// party's name and mobile.
class CashPartyDialog : public PartyPickerDialog
{
    Q_OBJECT

public:
    CashPartyDialog(QWidget *window, CashReportService *service);
};
