// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "eventbus.h"

#include "corelog.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <exception>
#include <utility>

namespace {

// Delivers messages through one process-wide table from topic to listeners. Publishing queues a
// zero-delay timer for each live listener that carries the listener's serial, not its handler;
// when the timer fires, the serial is looked up again, so a removal in between cancels the
// delivery. While a handler runs, a record on the stack names it, and removeAll() and subscribe()
// use that record to let a renewed listener keep its serial. Table, counter and record are plain
// statics without a lock, so calls belong on one thread.
struct Listener
{
    quint64 serial = 0;
    QPointer<QObject> owner;
    EventBus::Handler handler;
};

QHash<QString, QList<Listener>> &topics()
{
    static QHash<QString, QList<Listener>> table;
    return table;
}

quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

// Owners that die are not noticed at once: their entries stay until the topic is next subscribed
// to, published on or counted.
void dropGone(QList<Listener> &listeners)
{
    listeners.removeIf([](const Listener &l) { return l.owner.isNull(); });
}

// The listener whose handler runs now, so that a renewal inside it can keep
// its place: a message already on its way to it then still arrives.
struct Running
{
    QString topic;
    quint64 serial = 0;
    const QObject *owner = nullptr;
    bool removed = false;
    bool renewed = false;
};

// Returns a reference to the pointer itself, so that a delivery can swap in its own record and put
// the former one back.
Running *&running()
{
    static Running *now = nullptr;
    return now;
}

// The result points into the table and holds only until the topic changes.
const Listener *find(const QString &topic, quint64 serial)
{
    const auto it = topics().constFind(topic);
    if (it == topics().constEnd())
        return nullptr;
    for (const Listener &l : *it)
        if (l.serial == serial)
            return &l;
    return nullptr;
}

} // namespace

void EventBus::subscribe(const QString &topic, QObject *owner, Handler handler)
{
    if (!owner || !handler)
        return;
    QList<Listener> &listeners = topics()[topic];
    dropGone(listeners);
    quint64 serial = 0;
    // Removed its topic and subscribes its owner again: the same listener
    // goes on, so a second message sent in the same turn is not lost.
    if (Running *now = running();
        now && now->removed && !now->renewed && now->topic == topic && now->owner == owner) {
        // Only the first renewal takes over the serial; a second one in the same run gets a new
        // serial, which keeps serials unique.
        now->renewed = true;
        serial = now->serial;
    } else {
        serial = nextSerial();
    }
    listeners.append(Listener{serial, owner, std::move(handler)});
}

void EventBus::subscribeRenewing(const QString &topic, QObject *owner, const QString &accepted,
                                 std::function<void()> action)
{
    subscribeRenewingIf(
        topic, owner, [accepted](const QString &message) { return message == accepted; },
        [action](const QString &) { action(); });
}

void EventBus::subscribeRenewingIf(const QString &topic, QObject *owner,
                                   std::function<bool(const QString &message)> accepts,
                                   Handler action)
{
    const QPointer<QObject> guard(owner);
    subscribe(topic, owner, [topic, guard, accepts, action](const QString &message) {
        if (!guard || message.isEmpty() || !accepts(message))
            return;
        action(message);
        // The order matters: removeAll() marks the running listener as removed, and only then does
        // subscribing again keep its serial. With two messages queued for serial 7, the second
        // still finds 7 after the first was handled.
        removeAll(topic);
        if (guard)
            subscribeRenewingIf(topic, guard.data(), accepts, action);
    });
}

void EventBus::publish(const QString &topic, const QString &message)
{
    auto it = topics().find(topic);
    if (it == topics().end())
        return;
    dropGone(*it);
    for (const Listener &l : std::as_const(*it)) {
        const quint64 serial = l.serial;
        // With the owner as context, Qt drops the call if the owner is destroyed first.
        QTimer::singleShot(0, l.owner.data(), [topic, serial, message] {
            const Listener *now = find(topic, serial);
            if (!now || now->owner.isNull())
                return;
            // A copy: the handler may clear its own topic while it runs.
            const Handler handler = now->handler;
            Running frame{topic, serial, now->owner.data()};
            // A handler that spins an event loop can let another delivery start inside it, so the
            // outer record is kept and restored on leaving.
            Running *const outer = std::exchange(running(), &frame);
            const auto restore = qScopeGuard([outer] { running() = outer; });
            try {
                handler(message);
            } catch (const std::exception &e) {
                qCWarning(lcCore) << "event bus: listener of" << topic << "failed:" << e.what();
            } catch (...) {
                qCWarning(lcCore) << "event bus: listener of" << topic << "failed";
            }
        });
    }
}

void EventBus::removeAll(const QString &topic)
{
    if (Running *now = running(); now && now->topic == topic)
        now->removed = true;
    topics().remove(topic);
}

int EventBus::listenerCount(const QString &topic)
{
    auto it = topics().find(topic);
    if (it == topics().end())
        return 0;
    dropGone(*it);
    return int(it->size());
}
