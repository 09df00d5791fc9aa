// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <functional>

class QEvent;
class QWidget;

// The window's back request: Escape, the back key or the mouse's back
// button, on a screen or on any of its children that leaves it unhandled.
namespace BackRequest {

// True for an event that is a back request.
bool is(const QEvent *event);

// Runs `onBack` for every back request that reaches `screen`, which takes
// it: no parent sees it. Lives as long as the screen.
void install(QWidget *screen, std::function<void()> onBack);
// True for a screen that takes its back requests itself.
bool isInstalled(const QWidget *screen);

} // namespace BackRequest
