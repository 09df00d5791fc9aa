// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The stock family of the shared utility class: the picker's add-item and unit dialogs.
#include "allstockservice.h"

#include <parentclass.h>

void ParentClass::addItemdialog(QObject *) {}

QCoro::Task<> ParentClass::selectUnit(AllStockService *) { co_return; }
