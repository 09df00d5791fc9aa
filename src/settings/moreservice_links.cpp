// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

QCoro::Task<> MoreService::showAlertDialog(QPointer<QObject> context)
{
    emit callDialogRequested(context);
    co_return;
}

QCoro::Task<> MoreService::call() { co_return; }
QCoro::Task<> MoreService::whatsapp() { co_return; }
QCoro::Task<> MoreService::launchWeb() { co_return; }
QCoro::Task<> MoreService::launchPrivacy() { co_return; }
QCoro::Task<> MoreService::launchterms() { co_return; }
