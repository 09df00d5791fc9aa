// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The More section's state: language, currency, backup, logout and help.
class MoreService : public QObject
{
    Q_OBJECT

public:
    explicit MoreService(QObject *parent = nullptr);

    // Which pane the right-hand area shows; at most one is set.
    bool settingPane = true;
    bool helpPane = false;
    bool aboutPane = false;
    bool backUpPane = false;

    // The Backup entry: the Backup pane shows, the others hide.
    void showbackUp();

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};
