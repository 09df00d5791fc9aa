// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QtGlobal>

#include <functional>

class QObject;

// The one clock behind the application's delays (the splash's 2 s, 3 s and
// 30 s, the 20 ms before the schema upgrade, the 3 s socket start). In the
// application they are plain timers; a test stops the clock and moves it by
// hand, so that the routing runs in no time and to the millisecond.
class AppTimer
{
public:
    AppTimer() = delete;

    // Runs `action` once after `milliseconds`, unless `context` is gone by then.
    static void singleShot(int milliseconds, const QObject *context, std::function<void()> action);
    // Milliseconds on this clock, to measure time between events: the manual
    // clock's time, else a steady clock's.
    static qint64 elapsedMs();

    // Tests: with a manual clock the actions wait for advance().
    static void setManual(bool manual);
    static bool isManual();
    // Moves the manual clock on and runs every action that falls due, in
    // time order (actions scheduled meanwhile included).
    static void advance(int milliseconds);
    // As advance(), but as one turn of an event loop: only the actions that
    // were waiting before the call run; those they schedule wait for the next
    // turn, as a real loop paints between its timers.
    static void advanceTurn(int milliseconds);
    // Actions waiting on the manual clock.
    static int pending();
};
