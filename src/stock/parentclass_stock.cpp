// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The stock family of the shared utility class: the item picker.
#include "itempicker.h"
#include "itempickerdialog.h"

#include <kitpresenter.h>
#include <parentclass.h>

#include <QPointer>

#include <QCoro/QCoroSignal>

void ParentClass::installItemPicker()
{
    neverSatisfied = [](QString editFlag, QString target, QString secondEditFlag,
                        QString direction) -> QCoro::Task<> {
        auto *picker = new ItemPicker(editFlag, target, secondEditFlag, direction);
        const QPointer<ItemPickerDialog> dialog(
            new ItemPickerDialog(KitPresenter::rootWindow(), picker));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->showOver();
        co_await qCoro(dialog.data(), &OverlayDialog::finished);
    };
}
