// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class Backup;
class MoreService;
class QPushButton;
class QVBoxLayout;

// The More section: its entries on the left, the chosen entry's pane on the
// right. The Backup pane is made anew, with a new service, each time it shows.
class More : public QWidget
{
    Q_OBJECT

public:
    explicit More(QWidget *parent = nullptr);

    MoreService *service() const { return m_service; }
    // The Backup pane while it shows, else nullptr.
    Backup *backupPane() const { return m_backup; }
    QPushButton *backupEntry() const { return m_backupEntry; }

private:
    void refresh();

    MoreService *m_service = nullptr;
    QPushButton *m_backupEntry = nullptr;
    QVBoxLayout *m_area = nullptr;
    QWidget *m_placeholder = nullptr;
    Backup *m_backup = nullptr;
};
