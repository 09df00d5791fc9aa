// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QWidget>

class EnterLockService;

// The PIN lock: a transparent page over the screen beneath. It draws its
// panel only while the lock is on, refuses every way back and closes after
// the right PIN.
class EnterLock : public QWidget
{
    Q_OBJECT

public:
    explicit EnterLock(const QString &tag, QWidget *parent = nullptr);

    // Pushes a lock with this tag as a transparent page of the root navigator.
    static void open(const QString &tag);

    QString tag() const { return m_tag; }
    EnterLockService *service() const { return m_service; }
    bool lockShown() const { return m_lockShown; }

private:
    QString m_tag;
    EnterLockService *m_service = nullptr;
    bool m_lockShown = false;
};
