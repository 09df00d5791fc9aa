// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The stock family of the shared utility class: the item picker.
#include "selectitems.h"

#include <kitpresenter.h>
#include <parentclass.h>

#include <QPointer>

#include <QCoro/QCoroSignal>

void ParentClass::installItemPicker()
{
    neverSatisfied = [](QString mode, QString target, QString entryMode,
                        QString direction) -> QCoro::Task<> {
        const QPointer<SelectItems> dialog(
            new SelectItems(KitPresenter::rootWindow(), mode, target, entryMode, direction));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->showOver();
        co_await qCoro(dialog.data(), &OverlayDialog::finished);
    };
}
