// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "pinscreen.h"

#include <QPointer>
#include <QString>

class EnterLockService;
class TextLink;

// The PIN lock: a transparent page over the screen beneath. It draws its
// panel only while the lock is on, refuses every way back and closes after
// the right PIN.
class EnterLock : public PinScreen
{
    Q_OBJECT

public:
    explicit EnterLock(const QString &tag, QWidget *parent = nullptr);

    // Pushes a lock with this tag as a transparent page of the root navigator.
    static void open(const QString &tag);
    // The customer section's hook while the lock is on: the lock "Splash".
    static void lockCustomerSection(QObject *context);

    QString tag() const { return m_tag; }
    EnterLockService *service() const;
    bool lockShown() const { return m_lockShown; }
    QLabel *prompt() const { return m_prompt; }
    TextLink *forgotLink() const { return m_forgot; }

protected:
    void retranslateUi() override;

private:
    void auths();
    void refresh();
    void leave();
    void showForgotPin();

    QString m_tag;
    // Not always a child: a wallet sign-in keeps it past the page (see leave).
    QPointer<EnterLockService> m_service;
    bool m_lockShown = false;
    QLabel *m_prompt = nullptr;
    TextLink *m_forgot = nullptr;
};
