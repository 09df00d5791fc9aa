// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// Session-wide happenings that code without a screen reports and the shell acts on.
class SessionEvents : public QObject
{
    Q_OBJECT

public:
    static SessionEvents &instance();

signals:
    // The account's admin removed this device: log out.
    void remoteRemovalRequested();

private:
    SessionEvents() = default;
};
