// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "staffformpane.h"

#include <staffmodel.h>

class QLabel;
class QLineEdit;

// The give-salary pane: amount, details and payment date of one payment to
// a member, or in the "edit" mode the change of the payment handed in.
class GiveSalary : public StaffFormPane
{
    Q_OBJECT

public:
    GiveSalary(const QString &mode, const QString &staffId, const StaffModel &staff,
               QWidget *parent = nullptr);

    const QString &mode() const { return m_mode; }

private:
    void rebuild();

    QString m_mode;
    StaffModel m_staff;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_details = nullptr;
    QLabel *m_date = nullptr;
};
