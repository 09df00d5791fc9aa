// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QString>

#include <functional>

// Someone who wants the window's events by name: "minimize", "restore",
// "maximize", "focus" and "close".
class WindowListener
{
public:
    virtual ~WindowListener() = default;
    virtual void onWindowEvent(const QString &eventName) = 0;
};

// The window's events as the root window reports them, handed on by name, and
// the close interception: while it is on, the close button only reports
// "close" and the window stays.
class WindowManager
{
public:
    static WindowManager &instance();

    void addListener(WindowListener *listener);
    void removeListener(WindowListener *listener);
    bool hasListeners() const { return !m_listeners.isEmpty(); }
    void notify(const QString &eventName);

    void setPreventClose(bool prevent) { m_preventClose = prevent; }
    bool isPreventClose() const { return m_preventClose; }

    // Ends the process with `code`: pending preference writes reach the disk,
    // then the event loop stops. Tests put their own handler in.
    static void endProcess(int code);
    static void setEndProcessHandler(std::function<void(int)> handler);

private:
    WindowManager() = default;

    QList<WindowListener *> m_listeners;
    bool m_preventClose = false;
};
