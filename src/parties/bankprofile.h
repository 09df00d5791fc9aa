// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "customerprofileservice.h"

#include <QPointer>
#include <QWidget>

class HomeClassService;
class KitAppBar;
class QLabel;
class QLineEdit;
class QStackedWidget;

// A bank account's profile: its bank, account number and title. Every
// showing gets a fresh CustomerProfileService, loaded for the open party.
class BankProfile : public QWidget
{
    Q_OBJECT

public:
    explicit BankProfile(QWidget *parent = nullptr);

    void setService(HomeClassService *service);
    CustomerProfileService *profileService() const { return m_profile; }

    // The address pickers of the service's (hidden) address editor: the city
    // picker with its search, and the province picker.
    static void showCustomDialogProvince(QWidget *context, CustomerProfileService *service);
    static void showCustomDialogCity(QWidget *context, CustomerProfileService *service);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void openProfile();
    void repaintFromService();
    void retranslateUi();
    QWidget *buildViewer();
    QWidget *buildEditor(QLineEdit *field, const QString &kind);

    QPointer<HomeClassService> m_service;
    QPointer<CustomerProfileService> m_profile;
    // The party the profile was opened for.
    QString m_partyId;
    QString m_partyName;
    QString m_partyPhone;

    KitAppBar *m_bar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_name = nullptr;
    QLineEdit *m_titleRow = nullptr;
    QLineEdit *m_numberRow = nullptr;
    QLineEdit *m_titleEdit = nullptr;
    QLineEdit *m_numberEdit = nullptr;
    QList<QWidget *> m_saveButtons;
    bool m_filling = false;
};
