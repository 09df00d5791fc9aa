// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <partypickerdialog.h>

class BillInOutService;

// "Select Party" of the invoice editor over the service's party search: the
// business's parties and bank accounts, or a new customer's name and
// mobile. The service also closes it once a party is taken.
class BillPartyDialog : public PartyPickerDialog
{
    Q_OBJECT

public:
    BillPartyDialog(QWidget *window, BillInOutService *service);
};
