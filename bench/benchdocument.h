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
};
