// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "benchaccount.h"

#include <pdfframe.h>

#include <QFile>

#include <functional>
#include <optional>

// The documents' benchmarks: one document written to disk, timed.
class BenchDocument
{
public:
    BenchDocument() = delete;

    // The median of `runs`, each file removed after; `pages` of the last one.
    static double writtenMs(int runs, const std::function<std::optional<PdfFrame::Output>()> &write,
                            int *pages)
    {
        return BenchAccount::medianMs(runs, [&] {
            const std::optional<PdfFrame::Output> out = write();
            if (!out)
                return;
            *pages = out->pages;
            if (!out->path.isEmpty()) // a document made in memory has no file
                QFile::remove(out->path);
        });
    }

    // A document's line: what writing it took beside the plain query of its
    // rows through QtSql and the C API (negative: not run); the target is
    // within 5x of the plain query.
    static void record(const QString &what, double ms, int pages, double plain, double cApi = -1)
    {
        const bool met = pages > 0 && plain > 0 && ms <= 5 * plain;
        BenchAccount::say(QStringLiteral("%1 written to disk: %2 ms, %3 pages; plain query of its rows "
                                         "%4 ms (C API %5); ratio %6; target <= 5x %7")
                              .arg(what).arg(ms, 0, 'f', 1).arg(pages).arg(plain, 0, 'f', 1)
                              .arg(BenchAccount::msText(cApi)).arg(ms / plain, 0, 'f', 1)
                              .arg(met ? QStringLiteral("met") : QStringLiteral("NOT MET")));
        QString ratios = BenchAccount::ratioText(ms / plain);
        if (cApi > 0)
            ratios += QStringLiteral(" / ") + BenchAccount::ratioText(ms / cApi);
        BenchAccount::record({what + QStringLiteral(" written"), BenchAccount::msText(ms),
                              BenchAccount::msText(plain), BenchAccount::msText(cApi), ratios,
                              QStringLiteral("<= 5x plain"), met});
    }
};
