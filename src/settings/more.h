// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QCoro/QCoroTask>

#include <QWidget>

class Backup;
class MoreService;
class QPushButton;

// The More section: its five rows on the left, the chosen pane on the right,
// one third to two thirds. Each screen makes and owns its MoreService; the
// Backup pane is made anew each time it is selected.
class More : public QWidget
{
    Q_OBJECT

public:
    explicit More(QWidget *parent = nullptr);

    MoreService *service() const { return m_service; }

    // ---- screen (more.cpp) ----
    // The Backup pane while it shows, else nullptr.
    Backup *backupPane() const { return m_backup; }
    QPushButton *backupEntry() const { return m_backupEntry; }
    // ---- end of screen ----

    // ---- logout (logoutdialog.cpp) ----
    // The Logout row: the service's checks, then the confirmation dialog.
    QCoro::Task<> logoutRow();
    static void showLogout(QWidget *context, MoreService *service);
    // ---- end of logout ----

    // ---- currency (currencydialog.cpp) ----
    static void currencyDialog(QWidget *context, MoreService *service);
    // ---- end of currency ----

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    MoreService *m_service = nullptr;
    QPushButton *m_backupEntry = nullptr;
    Backup *m_backup = nullptr;
};
