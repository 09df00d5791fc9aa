// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uibridge.h"
#include "corelog.h"

#include <QDebug>

namespace {
// The one presenter that all calls go through. It is not owned here: whoever installs it keeps it
// alive until it is replaced or set to nullptr.
UiBridge::Presenter *s_presenter = nullptr;
}

void UiBridge::setPresenter(Presenter *presenter)
{
    // The previous presenter is merely forgotten, not deleted.
    s_presenter = presenter;
}

UiBridge::Presenter *UiBridge::presenter()
{
    return s_presenter;
}

void UiBridge::showAlert(QObject *context, const QString &title, const QString &content)
{
    // Without a presenter only the title is logged; the content and context are dropped.
    if (s_presenter)
        s_presenter->showAlert(context, title, content);
    else
        qCDebug(lcCore) << "alert without a window:" << title;
}

void UiBridge::showProgress()
{
    if (s_presenter)
        s_presenter->showProgress();
}

void UiBridge::showProgress(const QString &text)
{
    // This overload goes to showProgressText(), whose default falls back to the plain indicator.
    if (s_presenter)
        s_presenter->showProgressText(text);
}

void UiBridge::hideProgress()
{
    if (s_presenter)
        s_presenter->hideProgress();
}

void UiBridge::showSnackBar(const QString &text)
{
    if (s_presenter)
        s_presenter->showSnackBar(text);
    else
        qCDebug(lcCore) << "snack bar without a window:" << text;
}

void UiBridge::showAccessDenied()
{
    if (s_presenter)
        s_presenter->showAccessDenied();
    else
        qCDebug(lcCore) << "access denied without a window";
}

void UiBridge::showToast(const QString &text)
{
    if (s_presenter)
        s_presenter->showToast(text);
    else
        qCDebug(lcCore) << "toast without a window:" << text;
}

void UiBridge::showError(const QString &text)
{
    if (s_presenter)
        s_presenter->showError(text);
    else
        qCDebug(lcCore) << "error without a window:" << text;
}

void UiBridge::releaseFocus()
{
    if (s_presenter)
        s_presenter->releaseFocus();
}

QObject *UiBridge::windowContext()
{
    // Callers must expect nullptr in two cases: no presenter is installed, or the presenter has no
    // window yet.
    return s_presenter ? s_presenter->windowContext() : nullptr;
}
