// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "windowmanager.h"

#include <keyvaluestore.h>

#include <QCoreApplication>

namespace {
// Passes window events by name to a process-wide list of listeners, and ends the process through
// one replaceable handler. The list holds plain pointers it does not own, so a listener must be
// removed before it is destroyed.
std::function<void(int)> &endProcessHandler()
{
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

WindowManager &WindowManager::instance()
{
    static WindowManager manager;
    return manager;
}

void WindowManager::addListener(WindowListener *listener)
{
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void WindowManager::removeListener(WindowListener *listener)
{
    m_listeners.removeAll(listener);
}

void WindowManager::notify(const QString &eventName)
{
    // A listener may go away while it handles the event (a logout).
    const QList<WindowListener *> listeners = m_listeners;
    // Walking the copy keeps the loop valid while the list changes; a listener added during an
    // event first hears the next one.
    for (WindowListener *listener : listeners)
        if (m_listeners.contains(listener))
            listener->onWindowEvent(eventName);
}

void WindowManager::endProcess(int code)
{
    KeyValueStore::instance().flush();
    if (endProcessHandler())
        endProcessHandler()(code);
    else
        QCoreApplication::exit(code);
}

void WindowManager::setEndProcessHandler(std::function<void(int)> handler)
{
    // An empty function brings back the plain QCoreApplication::exit().
    endProcessHandler() = std::move(handler);
}
