// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

#include <memory>

class BackupService;
class DecoratedBox;
class KitButton;
class QLabel;

// The Backup pane of the More section: whether everything recorded here has
// reached the service, when that was last so, the share uploaded and "Backup
// Now". It shares its service with the manual chain the button starts, so
// the chain outlives the pane; the pane going ends the timed refreshes.
class Backup : public QWidget
{
    Q_OBJECT

public:
    explicit Backup(QWidget *parent = nullptr);
    ~Backup() override;

    void setService(std::shared_ptr<BackupService> service);
    BackupService *service() const { return m_service.get(); }

    // The parts of the card, for the tests.
    QLabel *lastBackupLabel() const { return m_lastBackup; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *percentLabel() const { return m_percent; }
    KitButton *backupButton() const { return m_button; }
    DecoratedBox *card() const { return m_card; }

    // "Backup 97.5% Complete".
    static QString percentText(double percent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void alignToDirection();

    std::shared_ptr<BackupService> m_service;
    DecoratedBox *m_card = nullptr;
    QLabel *m_explanation = nullptr;
    QLabel *m_lastBackupTitle = nullptr;
    QLabel *m_lastBackup = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_percent = nullptr;
    KitButton *m_button = nullptr;
};
