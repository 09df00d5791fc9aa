// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QSignalSpy>
#include <QString>

#include <functional>

class StandInService;

// Waits for the end of work the app starts without awaiting it (the next
// download step, a failure report, a device record). Every wait ends on a
// definite event: a signal with its condition, a request the stand-in
// received, the last HTTP answer handled; never on a quiet period.
class Settle
{
public:
    Settle() = delete;

    static constexpr int kTimeoutMs = 15000;

    // No HTTP exchange of the process is in flight: each one started has been
    // answered and what it resumed has run (and started none).
    static bool networkIdle(int timeoutMs = kTimeoutMs);

    // `done` holds, checked now and on each `signal` of `sender`; then the
    // network is idle.
    template <typename Sender, typename Signal>
    static bool on(const Sender *sender, Signal signal, const std::function<bool()> &done,
                   int timeoutMs = kTimeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        QSignalSpy spy(sender, signal);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            spy.wait(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        return networkIdle(int(qMax<qint64>(1, deadline.remainingTime())));
    }

    // What is already posted has run, the objects it let go (deleteLater, a
    // closed page) included: the end of a test's window or dialog, without a
    // fixed wait.
    static void postedEvents();

    // Every bus message published so far has reached its listeners: the bus
    // delivers in order, so an end mark published now arrives after them.
    static bool busDelivered(int timeoutMs = kTimeoutMs);

    // The stand-in has received at least `count` requests whose path starts
    // with `prefix` (and whose method is `method`, unless empty); then the
    // network is idle.
    static bool afterRequests(StandInService &service, const QString &prefix, int count,
                              const QString &method = {}, int timeoutMs = kTimeoutMs);
};
