// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// The service of the Backup pane: the manual upload chain and its status.
// The chain's steps join its renewal table as they are written.
class BackupService : public QObject
{
    Q_OBJECT

public:
    explicit BackupService(QObject *parent = nullptr);

    void notifyListeners() { emit changed(); }

    // A step of this service that a renewal starts again by its name.
    using Step = std::function<void(bool chain)>;
    void addRenewalStep(const QString &stepName, Step step);

    // After a 401: renews the login token once, then starts the named step of
    // this service (not awaited). An unknown name, "devicesAPI" among them,
    // renews and starts nothing; names compare exactly.
    QCoro::Task<> refreshToken(QString stepName, bool chain);

signals:
    void changed();

private:
    QHash<QString, Step> m_steps;
};
