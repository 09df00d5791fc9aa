// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlhelper.h>

#include <QDebug>

#include <optional>

// Every page of a paged reader, from the first key on, joined. Nothing when a
// page fails, holds more than `size` lines, or the pages never end.
template<typename Line>
std::optional<QList<Line>> joinPages(
    std::optional<SQLHelper::Page<Line>> (*read)(const QString &, const SQLHelper::PageKey &, int),
    const QString &owner, int size)
{
    QList<Line> joined;
    SQLHelper::PageKey key;
    for (int pages = 0; pages < 1000; ++pages) {
        const std::optional<SQLHelper::Page<Line>> page = read(owner, key, size);
        if (!page || page->lines.size() > size) {
            qWarning() << "page" << pages << (page ? "too long" : "not read");
            return std::nullopt;
        }
        joined.append(page->lines);
        if (page->atEnd)
            return joined;
        key = page->next;
    }
    qWarning() << "the pages did not end";
    return std::nullopt;
}
