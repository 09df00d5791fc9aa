// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitpresenter.h"
#include "showcustomalert.h"

#include <helperfunctions.h>

#include <QPointer>

void HelperFunctions::showAlert(QObject *context, const QString &title,
                                const std::function<void()> &firstAction,
                                const std::function<void()> &secondAction, const QString &content)
{
    Q_UNUSED(firstAction) // only "ok" is offered
    // A caller with a screen of its own has it closed by "ok" too.
    const QPointer<QWidget> screen = qobject_cast<QWidget *>(context);
    auto *alert = new ShowCustomAlert(KitPresenter::rootWindow(), title, content, [screen, secondAction] {
        if (secondAction)
            secondAction();
        if (screen)
            screen->close();
    });
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->showOver();
}
