// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfrtl.h"

#include <QRegularExpression>

namespace {

// "&-_" is a range from U+0026 to U+005F in every class.
const QRegularExpression &classPattern(PdfRtl::Class cls)
{
    static const QRegularExpression n1(QStringLiteral("[0-9a-zA-Z=+(){}#;?!,@:±&-_£$%^&* ]"));
    static const QRegularExpression n2(QStringLiteral("[0-9a-zA-Z=+(){}#;?!,@:±&-_£$%^&*]"));
    static const QRegularExpression p1(QStringLiteral("[0-9a-zA-Z=+();?!,@:±&-_£$%^&* ]"));
    static const QRegularExpression p2(QStringLiteral("[0-9a-zA-Z=+();?!,@:±&-_£$%^&*#]"));
    switch (cls) {
    case PdfRtl::Class::N1: return n1;
    case PdfRtl::Class::N2: return n2;
    case PdfRtl::Class::P1: return p1;
    case PdfRtl::Class::P2: return p2;
    }
    return n1;
}

} // namespace

QString PdfRtl::strip(const QString &text, Class cls)
{
    // Matched per UTF-16 unit: a surrogate half is never in a class, so it stays.
    const QRegularExpression &pattern = classPattern(cls);
    QString left;
    left.reserve(text.size());
    for (QChar unit : text) {
        const QString one(unit);
        if (!pattern.match(one).hasMatch())
            left.append(unit);
    }
    return left;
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
