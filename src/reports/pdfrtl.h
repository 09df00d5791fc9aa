// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// Whether a text of a report document is laid out right to left: what is
// left after the characters of a class are removed decides it.
class PdfRtl
{
public:
    PdfRtl() = delete;

    enum class Class { N1, N2, P1, P2 };

    // `text` without the characters `cls` matches (per UTF-16 unit).
    static QString strip(const QString &text, Class cls);
    // The length of what strip leaves, trimmed first when `trim`.
    static int remaining(const QString &text, Class cls, bool trim);
    // True when at least `threshold` characters remain.
    static bool isRtl(const QString &text, Class cls, int threshold = 1, bool trim = true);
};
