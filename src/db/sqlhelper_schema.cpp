// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

const QStringList &SQLHelper::creationStatements()
{
    static const QStringList statements;
    return statements;
}

bool SQLHelper::createTables(QSqlDatabase)
{
    return false;
}
