// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <apptimer.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <QCoro/QCoroTask>

// Runs work the app spreads over event-loop turns (a save that meets another
// program's lock and tries again between turns) to its end, one turn at a
// time: with the application's clock manual, each turn moves it on by
// `stepMs` as a turn of a real loop would. Answers the turns it took, or -1
// when the work had not ended after `maxTurns`. Counts turns, never time.
class EventTurns
{
public:
    EventTurns() = delete;

    static constexpr int kStepMs = 50;
    static constexpr int kMaxTurns = 2000;

    // The turns a save of `Protocol` may take while another program holds
    // the lock: its attempts spaced on the clock, and a few turns around them.
    template <typename Protocol>
    static constexpr int saveBound()
    {
        return Protocol::kAttempts * Protocol::kRetryMs / kStepMs + 4;
    }

    template <typename T>
    static int finish(QCoro::Task<T> &task, int stepMs = kStepMs, int maxTurns = kMaxTurns)
    {
        int turns = 0;
        while (!task.isReady()) {
            if (turns == maxTurns)
                return -1;
            ++turns;
            if (AppTimer::isManual()) {
                QCoreApplication::processEvents();
                AppTimer::advanceTurn(stepMs);
            } else {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
        }
        return turns;
    }

    template <typename T>
    static int finish(QCoro::Task<T> &&task, int stepMs = kStepMs, int maxTurns = kMaxTurns)
    {
        return finish(task, stepMs, maxTurns);
    }
};
