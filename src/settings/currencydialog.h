// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

class MoreService;

// "Select Currency": the catalogue's rows with their flags, searched by name;
// a tap sets the business currency.
class CurrencyDialog : public OverlayDialog
{
    Q_OBJECT

public:
    CurrencyDialog(QWidget *window, MoreService *service);
};
