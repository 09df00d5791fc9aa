// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <uibridge.h>

#include <QPointer>
#include <QWidget>

// The kit's answer to what code without widgets asks of the interface: alerts,
// the progress indicator and toasts (the loading overlay), the snack bar, the
// "Access Denied" dialog and the release of the keyboard focus, all over the
// root window.
class KitPresenter : public UiBridge::Presenter
{
public:
    // Installs the presenter and the kit's fonts once; `root` is the window
    // dialogs open over (the active window when none is given).
    static void install(QWidget *root = nullptr);
    static QWidget *rootWindow();
    // The installed root while it shows: the window snack bars go to. Null
    // before the root is up.
    static QWidget *messengerWindow();

    void showAlert(QObject *context, const QString &title, const QString &content) override;
    void showProgress() override;
    void showProgressText(const QString &text) override;
    void hideProgress() override;
    void showSnackBar(const QString &text) override;
    void showAccessDenied() override;
    void showToast(const QString &text) override;
    void showError(const QString &text) override;
    void releaseFocus() override;
    QObject *windowContext() override;

private:
    QPointer<QWidget> m_root;
};
