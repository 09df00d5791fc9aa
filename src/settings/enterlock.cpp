// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlock.h"

#include "enterlockservice.h"
#include "forgotpin.h"

#include <navigator.h>

EnterLock::EnterLock(const QString &tag, QWidget *parent)
    : QWidget(parent)
    , m_tag(tag)
    , m_service(new EnterLockService(this))
{
    setObjectName(QStringLiteral("enterLock"));
    // An accepted "Forgot PIN?" request: the lock gives way to the code screen.
    connect(m_service, &EnterLockService::showForgotPin, this, [this] {
        if (Navigator *navigator = GlobalKey::navigatorKey(); navigator && navigator->top() == this)
            navigator->pushReplacement(new ForgotPin);
    });
}

void EnterLock::open(const QString &tag)
{
    Q_UNUSED(tag);
}
