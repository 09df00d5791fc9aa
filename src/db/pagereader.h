// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "ledgerrows.h"
#include "sqlexec.h"
#include "sqlhelper.h"

#include <QSqlQuery>

#include <memory>
#include <optional>
#include <utility>

// One page of a list read in (date, id) order after a page key, for the
// paged readers of the ledger and the reports.
class PageReader
{
public:
    PageReader() = delete;

    // Runs `select` (entries in (t.date, t.id) order whose first two columns
    // are t.id and t.date; `%1` where the page condition goes, `values` bound
    // before it) and makes each row a line with `build(query, builder, line)`,
    // which answers false for an entry left out. Nothing on a database error.
    template<typename Line, typename Build>
    static std::optional<SQLHelper::Page<Line>> read(const QString &select, QVariantList values,
                                                     const SQLHelper::PageKey &after, int size,
                                                     const char *where, Build build)
    {
        size = qMax(1, size);
        const QString from = LedgerRows::afterEntry(after.date, after.id, values);
        values << size;
        auto query = SqlExec::run(select.arg(from) + QStringLiteral(" LIMIT ?"), values, where);
        if (!query)
            return std::nullopt;

        SQLHelper::Page<Line> page;
        page.next = after;
        if (!page.next.builder)
            page.next.builder = std::make_shared<LedgerRows::LineBuilder>(where);
        LedgerRows::LineBuilder &builder = *page.next.builder;
        builder.setSums(after.sums);
        page.lines.reserve(size);
        int read = 0;
        while (query->next()) {
            ++read;
            // The key moves over a left-out entry too.
            page.next.id = query->value(0).toLongLong();
            page.next.date = query->value(1);
            Line line;
            if (build(*query, builder, line))
                page.lines.append(std::move(line));
        }
        page.next.sums = builder.sums();
        page.atEnd = read < size;
        return page;
    }

    // The parts of a page read newest first (the date column, then the id
    // column, descending; t.date and t.id unless named) before the entry
    // (`date`, `id`; `id` 0 reads from the newest): as entries without a date
    // come last, the dated ones first, by a condition the date index starts
    // at, then the others. `readPart(condition, values)` reads up to what is
    // left of the page and counts into `read`; false on a database error.
    template<typename ReadPart>
    static bool readNewest(const QVariant &date, qint64 id, int size, const int &read,
                           ReadPart readPart, const QString &dateColumn = QStringLiteral("t.date"),
                           const QString &idColumn = QStringLiteral("t.id"))
    {
        const QString undated = QStringLiteral(" AND %1 IS NULL").arg(dateColumn);
        if (id <= 0)
            return readPart(QString(), QVariantList());
        if (date.isNull())
            return readPart(undated + QStringLiteral(" AND %1 < ?").arg(idColumn), QVariantList{id});
        if (!readPart(QStringLiteral(" AND %1 <= ? AND (%1 < ? OR %2 < ?)").arg(dateColumn, idColumn),
                      QVariantList{date, date, id}))
            return false;
        return read >= size || readPart(undated, QVariantList());
    }
};
