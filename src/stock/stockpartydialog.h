// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <partypickerdialog.h>

#include <QPointer>

class StockInOutService;

// "Select Party" of the stock entry form: the business's parties and bank
// accounts with a search, or a new customer's name and mobile. It shows the
// service's picker fields; the service closes it once a party is taken. A
// click on the veil leaves it open; Escape closes it without a choice.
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
    void searchEdited(const QString &text) override;
    void mobileEdited(const QString &text) override;
    void clearClicked() override;
    void addNewClicked() override;
    void continueClicked() override;
    void rowPicked(const ContactsModels &row) override;

private:
    void rebuild();
    void slideIn();

    QPointer<StockInOutService> m_service;
};
