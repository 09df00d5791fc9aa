// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfrtl.h"

QString PdfRtl::strip(const QString &text, Class)
{
    return text;
}

int PdfRtl::remaining(const QString &text, Class cls, bool trim)
{
    const QString left = strip(text, cls);
    return int((trim ? left.trimmed() : left).size());
}

bool PdfRtl::isRtl(const QString &text, Class cls, int threshold, bool trim)
{
    return remaining(text, cls, trim) >= threshold;
}
