// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <uibridge.h>

#include <QStringList>

// Keeps every text the window would have shown (snack bars, toasts, the
// access dialog's title) so a test can read what the user was told.
struct RecordingPresenter : UiBridge::Presenter
{
    void showAlert(QObject *, const QString &, const QString &) override {}
    void showProgress() override {}
    void hideProgress() override {}
    void showSnackBar(const QString &text) override { messages.append(text); }
    void showAccessDenied() override { messages.append(QStringLiteral("Access Denied")); }
    void showToast(const QString &text) override { messages.append(text); }
    void releaseFocus() override {}
    QObject *windowContext() override { return nullptr; }

    QStringList messages;
};
