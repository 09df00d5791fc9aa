// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "linklauncher.h"

namespace {
LinkLauncher::Handler &handler()
{
    static LinkLauncher::Handler instance;
    return instance;
}
} // namespace

bool LinkLauncher::canLaunch(const QUrl &url)
{
    if (handler().canLaunch)
        return handler().canLaunch(url);
    return false;
}

bool LinkLauncher::launch(const QUrl &url)
{
    if (handler().launch)
        return handler().launch(url);
    return false;
}

void LinkLauncher::setHandler(Handler next)
{
    handler() = std::move(next);
}
