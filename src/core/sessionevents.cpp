// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sessionevents.h"

SessionEvents &SessionEvents::instance()
{
    static SessionEvents *events = new SessionEvents();
    return *events;
}
