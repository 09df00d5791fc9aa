// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <partypickerdialog.h>

class StockInOutService;

// "Select Party" of the stock entry form over the service's party search:
// the business's parties and bank accounts, or a new customer's name and
// mobile, on a narrower card that slides in. The service also closes it
// once a party is taken. A click on the veil leaves it open; Escape closes
// it without a choice.
class StockPartyDialog : public PartyPickerDialog
{
    Q_OBJECT

public:
    StockPartyDialog(QWidget *window, StockInOutService *service);

    // Makes the service's partyDialog open this dialog over `host`'s window.
    static void install(StockInOutService *service, QWidget *host);

    static constexpr int kCardWidth = 500;
    static constexpr int kEnterMs = 300;

protected:
    QRect cardGeometry() const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void slideIn();
};
