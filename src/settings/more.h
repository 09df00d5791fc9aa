// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>

class Backup;
class KitAppBar;
class MoreService;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;
class QVBoxLayout;
class S;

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
    // The right pane's title, in the order the flags are read.
    QString paneTitle() const;

private:
    void setupEntries(QWidget *card);
    void setupPanes(QWidget *card);
    void retranslateUi();
    void requestBack();
    void openCallDialog(QPointer<QObject> context);
    void openBusinessDialog(const QString &name);

    QPushButton *m_settingsEntry = nullptr;
    QPushButton *m_helpEntry = nullptr;
    QPushButton *m_aboutEntry = nullptr;
    QPushButton *m_logoutEntry = nullptr;
    QLabel *m_backupStatus = nullptr;
    KitAppBar *m_paneBar = nullptr;
    QVBoxLayout *m_paneLayout = nullptr;
    QWidget *m_settingsPane = nullptr;
    QWidget *m_helpPane = nullptr;
    QWidget *m_aboutPane = nullptr;
    QLabel *m_currencyFlag = nullptr;
    QString m_flagShown;
    // Row titles and the texts they show, set again on a language change.
    QList<std::pair<QLabel *, QString (S::*)() const>> m_texts;

public:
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
