// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QObject;

class HelperFunctions
{
public:
    HelperFunctions() = delete;

    // True when the platform reports any connection; counts as online when no
    // connectivity backend is available.
    static QCoro::Task<bool> checkNetwork();
    static bool isOnlineNow();
    // Tests pin the connectivity answer; std::nullopt returns to the platform's.
    static void setConnectivityOverride(std::optional<bool> online);

    static bool isValidEmail(const QString &text);

    // Defined in the kit: the alert dialog over the root window. `context` is the
    // screen that made the request, or nullptr for callers without a screen.
    static void showAlert(QObject *context, const QString &title,
                          const std::function<void()> &firstAction,
                          const std::function<void()> &secondAction, const QString &content);
};
