// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "renewalsteps.h"

#include <QHash>

namespace {

// Created on first use, so steps can be added even while other static objects are still being
// initialised.
QHash<QString, RenewalSteps::Start> &table()
{
    static QHash<QString, RenewalSteps::Start> steps;
    return steps;
}

} // namespace

void RenewalSteps::add(const QString &stepName, Start start)
{
    table().insert(stepName, std::move(start));
}

void RenewalSteps::addNothing(const QString &stepName)
{
    table().insert(stepName, Start{});
}

bool RenewalSteps::start(const QString &stepName, bool chain)
{
    const auto it = table().constFind(stepName);
    if (it == table().cend())
        return false;
    // An empty Start comes from addNothing(). Calling it would throw std::bad_function_call, so it
    // is skipped and the name still counts as found.
    if (*it)
        (*it)(chain);
    return true;
}

bool RenewalSteps::knows(const QString &stepName)
{
    return table().contains(stepName);
}

void RenewalSteps::clear()
{
    table().clear();
}
