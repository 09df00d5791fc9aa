// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QPointer>

// Whether the application's navigator exists, for code without widgets (the
// stock book's reloads wait while it does not). The kit's GlobalKey sets it.
class NavigatorPresence
{
public:
    NavigatorPresence() = delete;

    static void set(QObject *navigator) { s_navigator = navigator; }
    static bool isPresent() { return s_navigator; }

private:
    static inline QPointer<QObject> s_navigator;
};
