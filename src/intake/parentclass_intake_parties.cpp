// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of parties: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::checkClientSocket(QJsonValue payload)
{
    Q_UNUSED(payload);
    co_return;
}
