// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of ledger entries: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::checkTransSocket(QJsonValue payload)
{
    Q_UNUSED(payload);
    transGuard = false;
    co_return;
}
