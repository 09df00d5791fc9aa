// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <functional>

// The steps a renewal of the login token can start again, by step name. The
// libraries that own steps (upload, login, intake) add theirs at start-up, so
// the renewal in core needs none of them.
class RenewalSteps
{
public:
    RenewalSteps() = delete;

    using Start = std::function<void(bool chain)>;
    // A name added twice keeps the later step.
    static void add(const QString &stepName, Start start);
    // A step added with no action: renewed token, nothing started.
    static void addNothing(const QString &stepName);
    // Starts the step of that name (not awaited). False when no step has the
    // name; names compare exactly, letter case included.
    static bool start(const QString &stepName, bool chain);
    static bool knows(const QString &stepName);
    static void clear();
};
