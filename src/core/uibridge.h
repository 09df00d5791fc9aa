// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <functional>

class QObject;

// What code without widgets (the services, network helpers, validations,
// access checks) asks of the user interface: alerts, the progress indicator,
// toasts, snack bars, the "Access Denied" dialog, taking the keyboard focus
// away, and the window a dialog opens over. The UI kit installs the real
// presenter at start; without one (a headless tool) every call is a no-op,
// the visible ones logged.
class UiBridge
{
public:
    struct Presenter
    {
        virtual ~Presenter() = default;
        // The alert of the time-out; `context` is the requesting screen or nullptr.
        virtual void showAlert(QObject *context, const QString &title, const QString &content) = 0;
        virtual void showProgress() = 0;
        // The indicator with a status text under it; without one of its own
        // a presenter shows the plain indicator.
        virtual void showProgressText(const QString &text)
        {
            Q_UNUSED(text);
            showProgress();
        }
        virtual void hideProgress() = 0;
        virtual void showSnackBar(const QString &text) = 0;
        virtual void showAccessDenied() = 0;
        // The text at the bottom of the window for toastMilliseconds; it takes
        // the place of a showing progress indicator.
        virtual void showToast(const QString &text) = 0;
        // The error state of the loading overlay: a cross and the text for
        // toastMilliseconds. Without one of its own a presenter shows a toast.
        virtual void showError(const QString &text) { showToast(text); }
        // Takes the keyboard focus from the field that holds it.
        virtual void releaseFocus() = 0;
        // The window the interface shows over now, as the context a step
        // without a screen hands on; nullptr before there is one.
        virtual QObject *windowContext() = 0;
    };

    static constexpr int toastMilliseconds = 2000;

    UiBridge() = delete;

    static void setPresenter(Presenter *presenter);
    static Presenter *presenter();

    static void showAlert(QObject *context, const QString &title, const QString &content);
    static void showProgress();
    static void showProgress(const QString &text);
    static void hideProgress();
    static void showSnackBar(const QString &text);
    static void showAccessDenied();
    static void showToast(const QString &text);
    static void showError(const QString &text);
    static void releaseFocus();
    static QObject *windowContext();
};
