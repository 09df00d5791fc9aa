// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QPointer>

class CommonService;
class CountryCodeChip;
class HomeClassService;
class QLineEdit;
class QPushButton;

// "Enter Customer's Mobile Number": the country chip and the number, left to
// right in every language; Save stores it on the ledger's party.
class PhoneDialog : public OverlayDialog
{
    Q_OBJECT

public:
    // `country` is the picker selection the chip shows.
    PhoneDialog(QWidget *window, HomeClassService *service, CommonService *country,
                const QString &partyName);

    QLineEdit *numberField() const { return m_number; }
    CountryCodeChip *countryChip() const { return m_chip; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPointer<HomeClassService> m_service;
    QString m_name;
    QLineEdit *m_number = nullptr;
    CountryCodeChip *m_chip = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};
