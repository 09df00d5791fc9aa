// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "scenarioapp.h"

#include <QString>

#include <functional>

// How the walks over the window reach a screen: a few steps a user takes,
// each true once what it waits for is shown.
namespace ScreenOpeners {

using Opener = std::function<bool(ScenarioApp &)>;

inline Opener nothing()
{
    return [](ScenarioApp &) { return true; };
}

inline Opener clickFor(const QString &button, const QString &shown)
{
    return [=](ScenarioApp &app) { return app.click(button) && app.waitForWidget(shown); };
}

inline Opener rowFor(const QString &view, int row, const QString &shown)
{
    return [=](ScenarioApp &app) {
        return app.waitFor([&] { return app.rowCount(view) > row; }) && app.clickRow(view, row)
               && app.waitForWidget(shown);
    };
}

inline Opener then(Opener first, Opener second)
{
    return [=](ScenarioApp &app) { return first(app) && second(app); };
}

} // namespace ScreenOpeners
