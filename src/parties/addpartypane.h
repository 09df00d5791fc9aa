// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class BankComboBox;
class CommonService;
class CountryCodeChip;
class HomeClassService;
class KitAppBar;
class KitButton;
class QLineEdit;
class QToolButton;

// The add-party pane: a customer, supplier or bank account of the current business.
class AddPartyPane : public QWidget
{
    Q_OBJECT

public:
    explicit AddPartyPane(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *mobileField() const { return m_mobile; }
    QLineEdit *accountTitleField() const { return m_accountTitle; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void repaintFromService();
    void retranslateUi();
    void fillBanks();
    void clearField(QLineEdit *field);

    QPointer<HomeClassService> m_service;
    // The pane's own picker selection: it opens at Pakistan whatever the
    // global dial code holds; a pick writes the global dial code.
    CommonService *m_country = nullptr;
    KitAppBar *m_bar = nullptr;
    KitButton *m_kinds[3] = {};
    QWidget *m_bankBox = nullptr;
    BankComboBox *m_banks = nullptr;
    QLineEdit *m_name = nullptr;
    QToolButton *m_nameClear = nullptr;
    QWidget *m_titleBox = nullptr;
    QLineEdit *m_accountTitle = nullptr;
    QToolButton *m_titleClear = nullptr;
    QWidget *m_mobileBox = nullptr;
    CountryCodeChip *m_chip = nullptr;
    QLineEdit *m_mobile = nullptr;
    KitButton *m_continue = nullptr;
    int m_shownBanks = -1;
    bool m_filling = false;
};
