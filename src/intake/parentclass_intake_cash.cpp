// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of cash entries: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::checkCashSocket(QJsonValue payload)
{
    Q_UNUSED(payload);
    co_return;
}
