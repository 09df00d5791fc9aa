// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "homeclassservice.h"

#include <partypickerdialog.h>

#include <QPointer>

// "Select Bank" and "Select Party" over the service's picker search: the
// pick list with its search; the party picker also takes a new party's name
// and mobile. Keystrokes of one event-loop turn filter once; a bank's pick
// also takes its icon.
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
    void continueClicked() override;
    void rowPicked(const ContactsModels &row) override;

private:
    void runFilter();

    QPointer<HomeClassService> m_service;
    HomeClassService::PickerKind m_kind;
    bool m_filterPending = false;
    int m_filterRuns = 0;
};
