// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <functional>

class QObject;

// Text messages on text topics between books that do not know each other.
// A topic keeps its listeners in the order they subscribed. A message reaches
// each listener in a later event-loop step of its own; a listener whose owner
// is gone, or that was removed before its step, is passed over, and a failure
// inside one listener ends only that listener's handling of that message.
// A listener that, while it handles a message, removes its topic and
// subscribes the same owner to it again goes on as the same listener: the
// messages already on their way to it still reach it.
class EventBus
{
public:
    EventBus() = delete;

    using Handler = std::function<void(const QString &message)>;

    // `owner` bounds the listener's life: once it is destroyed the listener
    // is dropped and never called again.
    static void subscribe(const QString &topic, QObject *owner, Handler handler);
    // The entry forms' habit: on the message `accepted` the listener runs
    // `action`, then removes every listener of the topic and subscribes
    // itself again; other messages it passes over.
    static void subscribeRenewing(const QString &topic, QObject *owner, const QString &accepted,
                                  std::function<void()> action);
    // The same habit for every message `accepts` lets through, handed to
    // `action`; an empty message is always passed over.
    static void subscribeRenewingIf(const QString &topic, QObject *owner,
                                    std::function<bool(const QString &message)> accepts,
                                    Handler action);
    static void publish(const QString &topic, const QString &message);
    // Every listener of the topic, of any owner.
    static void removeAll(const QString &topic);
    // Live listeners of the topic.
    static int listenerCount(const QString &topic);
};
