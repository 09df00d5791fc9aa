// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QUrl>

#include <functional>

// Opens links outside the application (telephone, chat, web pages) in the
// desktop's default way, and tells whether a link could be opened at all.
// Tests put a recorder in place of the desktop.
class LinkLauncher
{
public:
    LinkLauncher() = delete;

    static bool canLaunch(const QUrl &url);
    // True when the desktop took the link.
    static bool launch(const QUrl &url);

    struct Handler
    {
        std::function<bool(const QUrl &)> canLaunch;
        std::function<bool(const QUrl &)> launch;
    };
    // Tests: replaces the desktop; an empty handler puts it back.
    static void setHandler(Handler handler);
};
