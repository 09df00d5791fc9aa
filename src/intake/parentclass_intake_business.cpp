// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of businesses: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::checkBusinessSocket(QJsonValue payload)
{
    Q_UNUSED(payload);
    co_return;
}
