// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <functional>

class QObject;

// What code without widgets (the network helpers, validations, access checks)
// asks of the user interface. The UI kit installs the real presenter at start;
// without one (a headless tool) every call is a no-op that logs.
class UiBridge
{
public:
    struct Presenter
    {
        virtual ~Presenter() = default;
        // The alert of the time-out; `context` is the requesting screen or nullptr.
        virtual void showAlert(QObject *context, const QString &title, const QString &content) = 0;
        virtual void showProgress() = 0;
        virtual void hideProgress() = 0;
        virtual void showSnackBar(const QString &text) = 0;
        virtual void showAccessDenied() = 0;
    };

    UiBridge() = delete;

    static void setPresenter(Presenter *presenter);
    static Presenter *presenter();

    static void showAlert(QObject *context, const QString &title, const QString &content);
    static void showProgress();
    static void hideProgress();
    static void showSnackBar(const QString &text);
    static void showAccessDenied();
};
