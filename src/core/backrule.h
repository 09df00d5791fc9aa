// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDateTime>

// The sections' "Press again to exit": a back request is refused with that
// toast when it is the first one or comes more than two seconds after the
// last recorded one, and its time is recorded; a second request within the
// two seconds lets the route close. Time comes from AppClock.
namespace BackRule {

constexpr qint64 kSecondPressMs = 2000;

// True when the route may close; `lastPress` is the screen's record.
bool allowsExit(QDateTime &lastPress);

} // namespace BackRule
