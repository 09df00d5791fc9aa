// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitpresenter.h"

#include "accessdenieddialog.h"
#include "apptoast.h"
#include "commonhelper.h"
#include "kitservicedialogs.h"
#include "loadingoverlay.h"
#include "utils.h"

#include <helperfunctions.h>

#include <QApplication>

namespace {
// Made by the first install() and shared by the static methods, which have to cope with null until
// then.
KitPresenter *s_presenter = nullptr;
}

// A later call changes only the root. One without an argument clears it, and rootWindow() then
// falls back to the other windows.
void KitPresenter::install(QWidget *root)
{
    if (!s_presenter) {
        s_presenter = new KitPresenter();
        UiBridge::setPresenter(s_presenter);
        CommonHelper::installFonts();
        KitServiceDialogs::install();
    }
    s_presenter->m_root = root;
}

// The installed root wins even while hidden, then the active window, then the first visible
// top-level one. The result is null when there is none, so callers must check it. A destroyed root
// counts as not installed, because its QPointer has gone null.
QWidget *KitPresenter::rootWindow()
{
    if (s_presenter && s_presenter->m_root)
        return s_presenter->m_root;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible() && w->isWindow())
            return w;
    return nullptr;
}

// Has no fallback, unlike rootWindow(): a hidden root gives null, whatever other windows show.
QWidget *KitPresenter::messengerWindow()
{
    if (s_presenter && s_presenter->m_root && s_presenter->m_root->isVisible())
        return s_presenter->m_root;
    return nullptr;
}

void KitPresenter::showAlert(QObject *context, const QString &title, const QString &content)
{
    HelperFunctions::showAlert(context, title, {}, {}, content);
}

void KitPresenter::showProgress()
{
    LoadingOverlay::show();
}

void KitPresenter::showProgressText(const QString &text)
{
    LoadingOverlay::show(text);
}

void KitPresenter::hideProgress()
{
    LoadingOverlay::dismiss();
}

void KitPresenter::showSnackBar(const QString &text)
{
    Utils::showGlobalSnackBar(text, Qt::black);
}

void KitPresenter::showAccessDenied()
{
    // The window is looked up at each call, so a root installed later is used from then on.
    AccessDeniedDialog::open(rootWindow());
}

void KitPresenter::showToast(const QString &text)
{
    AppToast::showToast(text);
}

void KitPresenter::showError(const QString &text)
{
    LoadingOverlay::showError(text);
}

void KitPresenter::releaseFocus()
{
    // A showing indicator would otherwise hand the focus back when it goes.
    LoadingOverlay::forgetFocus();
    // No widget has the focus while none of the application's windows is active.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
}

QObject *KitPresenter::windowContext()
{
    return rootWindow();
}
