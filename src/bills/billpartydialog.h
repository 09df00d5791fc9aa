// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <partypickerdialog.h>

#include <QPointer>

class BillInOutService;

// "Select Party" of the invoice editor: the business's parties and bank
// accounts with a search, or a new customer's name and mobile. It shows the
// service's picker fields; the service closes it once a party is taken, a
// tap outside closes it without one.
class BillPartyDialog : public PartyPickerDialog
{
    Q_OBJECT

public:
    BillPartyDialog(QWidget *window, BillInOutService *service);

protected:
    void searchEdited(const QString &text) override;
    void mobileEdited(const QString &text) override;
    void clearClicked() override;
    void addNewClicked() override;
    void continueClicked() override;
    void rowPicked(const ContactsModels &row) override;

private:
    void rebuild();

    QPointer<BillInOutService> m_service;
};
