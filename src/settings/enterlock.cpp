// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlock.h"

#include "enterlockservice.h"

EnterLock::EnterLock(const QString &tag, QWidget *parent)
    : QWidget(parent)
    , m_tag(tag)
    , m_service(new EnterLockService(this))
{
    setObjectName(QStringLiteral("enterLock"));
}

void EnterLock::open(const QString &tag)
{
    Q_UNUSED(tag);
}
