// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfrtl.h"

#include <QRegularExpression>

#include <array>
#include <bitset>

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

bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E)
           || (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString PdfRtl::strip(const QString &text, Class cls)
{
    // Every member of the four classes is below U+0100, so a table of the
    // first 256 units, filled from the class itself, answers for each unit;
    // a surrogate half is never a member and stays.
    static const auto tables = [] {
        std::array<std::bitset<256>, 4> out;
        for (int c = 0; c < 4; ++c) {
            const QRegularExpression &pattern = classPattern(Class(c));
            for (char16_t unit = 0; unit < 256; ++unit)
                out[c][unit] = pattern.match(QString(QChar(unit))).hasMatch();
        }
        return out;
    }();
    const std::bitset<256> &members = tables[size_t(cls)];
    QString left;
    left.reserve(text.size());
    for (QChar unit : text) {
        // A direction mark is no letter of either direction: a name from
        // outside holding one must not turn the text around it.
        if (isDirectionMark(unit))
            continue;
        if (unit.unicode() >= 256 || !members[unit.unicode()])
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

PdfRtl::Bracketed PdfRtl::bracketedPeriod(const QString &name)
{
    Bracketed out;
    out.rtl = isRtl(name, Class::P1, 1, true);
    out.text = out.rtl ? QStringLiteral(" )") + name + u'(' : QStringLiteral(" (") + name + u')';
    return out;
}

QString PdfRtl::readingOrder(const QString &text)
{
    static const QRegularExpression turned(QStringLiteral("\\)([^()]*)\\("));
    static const QRegularExpression leftToRight(
        QStringLiteral("([0-9A-Za-z](?:[0-9A-Za-z .,:;/+\\-]*[0-9A-Za-z.:])?)"));
    static const QString isolate = QString(QChar(0x2066)) + QStringLiteral("\\1") + QChar(0x2069);
    QString out = text;
    out.replace(turned, QStringLiteral("(\\1)"));
    out.replace(leftToRight, isolate);
    return out;
}
