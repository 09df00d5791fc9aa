// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDateTime>

#include <functional>

// The wall clock of the reports' periods and stamps. Tests set `fixed` to
// hold "now" on a chosen day.
class AppClock
{
public:
    AppClock() = delete;

    static inline std::function<QDateTime()> fixed;
    static QDateTime now();
    static QDate today() { return now().date(); }
};
