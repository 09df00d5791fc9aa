// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The stock family of the shared utility class: the picker's add-item and unit dialogs.
#include "additemdialog.h"
#include "allstockservice.h"
#include "unitgriddialog.h"

#include <parentclass.h>

void ParentClass::addItemdialog(QObject *context)
{
    AddItemDialog::open(context, QStringLiteral("selection"));
}

QCoro::Task<> ParentClass::selectUnit(AllStockService *service)
{
    co_await UnitGridDialog::open(service, UnitGridDialog::Twin::ItemPicker);
}
