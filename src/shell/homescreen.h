// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "windowmanager.h"

#include <QWidget>

#include <QCoro/QCoroTask>

class QVBoxLayout;
class Sidebar;

// The home window: the sidebar of six sections and the chosen section beside
// it. While it exists it answers the window's events, and the close button
// asks before the process ends.
class HomeScreen : public QWidget, public WindowListener
{
    Q_OBJECT

public:
    explicit HomeScreen(QWidget *parent = nullptr);
    ~HomeScreen() override;

    QString selectedKey() const { return m_selectedKey; }
    // LoadData has finished.
    bool isLoaded() const { return m_loaded; }
    QWidget *section() const { return m_section; }
    Sidebar *sidebar() const { return m_sidebar; }

    // The screen of the section `key`; the party ledger for a key no section has.
    static QWidget *getView(const QString &key);
    void _handleItemSelected(const QString &key);

    void onWindowEvent(const QString &eventName) override;
    void onWindowFocus();
    void onWindowClose();

    // What the home window does once made: the receiver start and the remote
    // configuration when online, then the currency prefix.
    QCoro::Task<> LoadData();
    // Reads the remote configuration and raises the update notice it asks for.
    QCoro::Task<> checkupdate();
    // Reads this device's access right and removal flag again.
    QCoro::Task<> getAccess();

signals:
    // LoadData has finished.
    void loaded();

private:
    void _init();

    QString m_selectedKey = QStringLiteral("Tolvarane");
    Sidebar *m_sidebar = nullptr;
    QWidget *m_host = nullptr;
    QVBoxLayout *m_hostLayout = nullptr;
    QWidget *m_section = nullptr;
    bool m_loaded = false;
};
