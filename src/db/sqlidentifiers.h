// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <optional>

// Table and column names that a caller chooses (a download flag, a table of the
// upload chain) pass through these fixed lists before they reach SQL text.
class SqlIdentifiers
{
public:
    SqlIdentifiers() = delete;

    // The table's name as the schema spells it, or nothing for an unknown one.
    static std::optional<QString> table(const QString &name);
    // The column of `table`, or nothing when the table has no such column.
    static std::optional<QString> column(const QString &table, const QString &name);
};
