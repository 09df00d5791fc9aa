// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "lockscreen.h"

#include "lockscreenservice.h"

LockScreen::LockScreen(const QString &tag, QWidget *parent)
    : QWidget(parent)
    , m_service(new LockScreenservice(this))
{
    Q_UNUSED(tag);
    setObjectName(QStringLiteral("lockScreen"));
}
