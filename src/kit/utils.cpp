// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "utils.h"

#include "kitpresenter.h"
#include "snackbar.h"

// Puts a new snack bar on the messenger window, which owns it as parent until it closes and
// deletes itself.
void Utils::showGlobalSnackBar(const QString &text, const QColor &background)
{
    QWidget *messenger = KitPresenter::messengerWindow();
    if (!messenger)
        return;
    (new SnackBar(text, background, messenger))->present();
}
