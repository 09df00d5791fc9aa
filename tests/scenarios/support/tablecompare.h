// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

// Two desktops' SQLite files compared one table at a time, each opened
// read-only on a connection of its own: the table's rows as multisets of
// their values, the columns named in `ignored` aside (local ids and what
// only one device keeps), each side filtered by `where` when given. No
// value (NULL) reads as an empty text, and an empty flag (a column named
// is...) as 0: the two forms a row takes when written here or merged.
namespace TableCompare {

// What differs, one line per row only one side holds (empty: equal), with
// the row's values; a table missing on either side is a difference too.
QStringList differences(const QString &fileA, const QString &fileB, const QString &table,
                        const QStringList &ignored = {}, const QString &where = {});

// The number of rows of `table` in the file matching `where`.
int rowCount(const QString &file, const QString &table, const QString &where = {});

} // namespace TableCompare
