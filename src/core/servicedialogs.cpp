// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "servicedialogs.h"

namespace {
// Both stay empty until a setter runs; a later set replaces the handler, and setting an empty
// function brings the fallbacks back.
ServiceDialogs::OpenFile s_openFile;
ServiceDialogs::Confirm s_confirm;
} // namespace

void ServiceDialogs::setOpenFile(OpenFile handler)
{
    s_openFile = std::move(handler);
}

void ServiceDialogs::setConfirm(Confirm handler)
{
    s_confirm = std::move(handler);
}

QString ServiceDialogs::openFile(QObject *context, const QString &group,
                                 const QStringList &extensions)
{
    return s_openFile ? s_openFile(context, group, extensions) : QString();
}

void ServiceDialogs::confirm(QObject *context, const QString &title, const QString &cancelText,
                             const QString &okText, std::function<void(bool)> answer)
{
    // Without a handler the answer comes at once, before confirm() returns, so a caller must be
    // ready for it by then.
    if (s_confirm)
        s_confirm(context, title, cancelText, okText, std::move(answer));
    else if (answer)
        answer(false);
}
