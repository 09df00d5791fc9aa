// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "homeclassservice.h"

#include <partypickerdialog.h>

#include <QPointer>

// "Select Bank" and "Select Party": the pick list with its search over the
// window; the party picker also takes a new party's name and mobile. A pick
// or Continue chooses the counter party and closes the dialog; a tap outside
// closes it without a choice. It reads the service's fields and rebuilds
// after each of its own changes.
class CounterPartyDialog : public PartyPickerDialog
{
    Q_OBJECT

public:
    CounterPartyDialog(QWidget *window, HomeClassService *service,
                       HomeClassService::PickerKind kind);

    // Filter runs so far; keystrokes of one event-loop turn make one.
    int filterRuns() const { return m_filterRuns; }

protected:
    QRect cardGeometry() const override;
    void searchEdited(const QString &text) override;
    void mobileEdited(const QString &text) override;
    void clearClicked() override;
    void addNewClicked() override;
    void continueClicked() override;
    void rowPicked(const ContactsModels &row) override;

private:
    void runFilter();
    void rebuild();

    QPointer<HomeClassService> m_service;
    HomeClassService::PickerKind m_kind;
    bool m_filterPending = false;
    int m_filterRuns = 0;
};
