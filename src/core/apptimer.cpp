// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "apptimer.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace {
// Runs delayed actions on Qt's timers or, in manual mode, from a list that the caller drains by
// moving a counter forward. singleShot() picks the path by the shared clock's `on` flag; advance()
// and advanceTurn() both drain through runDue() and differ in the order limit they pass. Switch
// modes before scheduling: setManual() empties the list, and actions already handed to QTimer stay
// with it.
struct Waiting
{
    qint64 due = 0;
    quint64 order = 0; // keeps equal due times in the order they were set
    QPointer<QObject> context;
    std::function<void()> action;
};

struct ManualClock
{
    bool on = false;
    qint64 now = 0;
    quint64 next = 0;
    QList<Waiting> waiting;
};

ManualClock &manualClock()
{
    static ManualClock c;
    return c;
}
} // namespace

void AppTimer::singleShot(int milliseconds, const QObject *context, std::function<void()> action)
{
    ManualClock &c = manualClock();
    if (!c.on) {
        QTimer::singleShot(milliseconds, context, std::move(action));
        return;
    }
    // A negative delay counts as 0, so the entry is due at the present manual time and runs at the
    // next advance, even advance(0).
    c.waiting.append(Waiting{c.now + qMax(0, milliseconds), c.next++,
                             const_cast<QObject *>(context), std::move(action)});
}

qint64 AppTimer::elapsedMs()
{
    if (manualClock().on)
        return manualClock().now;
    // The steady clock starts at the first call that reaches this line, so a single reading means
    // nothing; use the difference of two.
    static const QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

void AppTimer::setManual(bool manual)
{
    ManualClock &c = manualClock();
    c.on = manual;
    c.now = 0;
    c.waiting.clear();
}

bool AppTimer::isManual()
{
    return manualClock().on;
}

namespace {
// Runs the actions due by `target` in time order; with `before` set, only
// those scheduled before that order number.
void runDue(ManualClock &c, qint64 target, std::optional<quint64> before)
{
    // The list is searched afresh on each pass because an action may add entries or empty it.
    for (;;) {
        qsizetype first = -1;
        for (qsizetype i = 0; i < c.waiting.size(); ++i) {
            const Waiting &w = c.waiting.at(i);
            if (w.due > target || (before && w.order >= *before))
                continue;
            if (first < 0 || w.due < c.waiting.at(first).due
                || (w.due == c.waiting.at(first).due && w.order < c.waiting.at(first).order))
                first = i;
        }
        if (first < 0)
            break;
        // The entry leaves the list before it runs, so an action that changes the list cannot
        // disturb it.
        const Waiting w = c.waiting.takeAt(first);
        // Time stops at the entry's own due time. In advance(100), an action due at 30 that
        // schedules 20 ms more gets 50, and that one still runs in the same call.
        c.now = w.due;
        if (w.context)
            w.action();
    }
    c.now = target;
}
} // namespace

void AppTimer::advance(int milliseconds)
{
    ManualClock &c = manualClock();
    runDue(c, c.now + qMax(0, milliseconds), std::nullopt);
}

void AppTimer::advanceTurn(int milliseconds)
{
    ManualClock &c = manualClock();
    // `c.next` is read before anything runs, so entries added by the actions carry this number or
    // a higher one and are left waiting.
    runDue(c, c.now + qMax(0, milliseconds), c.next);
}

int AppTimer::pending()
{
    return int(manualClock().waiting.size());
}
