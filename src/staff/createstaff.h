// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "staffformpane.h"

#include <QList>

class KitButton;
class QLabel;
class QLineEdit;

// The add-staff pane: name, mobile number, CNIC, salary type, salary,
// working hours and joining date, saved as one new member.
class CreateStaff : public StaffFormPane
{
    Q_OBJECT

public:
    // The section hands two texts that the pane does not read.
    CreateStaff(const QString &first, const QString &second, QWidget *parent = nullptr);

private:
    void rebuild();

    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_cnic = nullptr;
    QLineEdit *m_salary = nullptr;
    QLineEdit *m_hours = nullptr;
    QLabel *m_period = nullptr;
    QLabel *m_date = nullptr;
    KitButton *m_dateBox = nullptr;
    // Monthly, Weekly, Daily, Hourly.
    QList<KitButton *> m_types;
};
