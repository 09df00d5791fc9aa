// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <partypickerdialog.h>

#include <QPointer>

class CashReportService;

// "Select Party" of the cash editor: the business's parties and bank
// accounts, each titled by its name, with a search, or a new party's name
// and mobile. A pick or Continue records the choice and closes it; a tap
// outside closes it without one. It shows the service's picker fields and
// repaints after each of its own changes.
class CashPartyDialog : public PartyPickerDialog
{
    Q_OBJECT

public:
    CashPartyDialog(QWidget *window, CashReportService *service);

protected:
    void searchEdited(const QString &text) override;
    void mobileEdited(const QString &text) override;
    void clearClicked() override;
    void addNewClicked() override;
    void continueClicked() override;
    void rowPicked(const ContactsModels &row) override;

private:
    void rebuild();

    QPointer<CashReportService> m_service;
};
