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

    // `text` without the characters `cls` matches (per UTF-16 unit) and
    // without direction marks.
    static QString strip(const QString &text, Class cls);
    // The length of what strip leaves, trimmed first when `trim`.
    static int remaining(const QString &text, Class cls, bool trim);
    // True when at least `threshold` characters remain.
    static bool isRtl(const QString &text, Class cls, int threshold = 1, bool trim = true);

    // A period's name in brackets after a count line: " (" name ")" left to
    // right, or " )" name "(" set right to left when class P1 leaves anything
    // of the name.
    struct Bracketed
    {
        QString text;
        bool rtl = false;
    };
    static Bracketed bracketedPeriod(const QString &name);

    // A period text as a right-to-left layout must be handed it so that it
    // reads as written: every run of left-to-right words (dates, a count)
    // isolated, so that its figures keep their places, and a name's brackets
    // written for a painter that does not mirror (")name(") given as the pair
    // the layout mirrors.
    static QString readingOrder(const QString &text);
};
