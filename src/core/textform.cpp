// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "textform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QMetaType>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// |value| rounded half away from zero to `decimals` places and written without
// trailing zeros, with the integer part optionally grouped by thousands.
QString fixedPattern(double value, int decimals, bool grouping)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    // The sign bit is read instead of comparing with zero, so a negative value that rounds away
    // keeps its minus: -0.001 at two places gives "-0".
    const QString sign = std::signbit(value) ? QStringLiteral("-") : QString();
    if (std::isinf(value))
        return sign + QStringLiteral("∞");

    const double magnitude = std::fabs(value);
    const double scale = std::pow(10.0, decimals);
    // Rounding the magnitude as one scaled number carries into the integer part by itself: 0.125
    // at two places is 12.5, rounds to 13 and becomes "0.13", while 0.999 becomes 100 and prints
    // as "1".
    const double scaled = std::round(magnitude * scale);

    QString integer;
    QString fraction;
    // The limit stays under 2^63, about 9.22e18, because converting a larger double to qint64 is
    // undefined.
    if (scaled < 9.0e18) {
        const qint64 units = qint64(scaled);
        const qint64 divisor = qint64(scale);
        integer = QString::number(units / divisor);
        // The remainder has lost its leading zeros and must be padded before the trailing ones go:
        // 1.05 gives 105 units and remainder 5, which has to read "05", or the result would be
        // "1.5".
        fraction = QString::number(units % divisor).rightJustified(decimals, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    } else {
        // Beyond 64 bits a double has no fractional digits left to show.
        integer = QString::number(magnitude, 'f', 0);
    }

    if (grouping) {
        // Working from the right keeps the remaining positions valid after each insertion:
        // "1234567" takes commas at 4 and then 1. Stopping above 0 leaves "123" without a leading
        // comma.
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u',');
    }
    return fraction.isEmpty() ? sign + integer : sign + integer + u'.' + fraction;
}

bool allOf(QByteArrayView text, bool (*test)(char))
{
    // An empty text passes any test, so callers that need at least one character check for that
    // themselves.
    return std::all_of(text.begin(), text.end(), test);
}

// The digits of a number text of the form "-123" or "123.000", which a double
// would round beyond 15 or so digits; nothing for any other form.
std::optional<QString> wholeDigits(QByteArrayView number)
{
    // Splits at the first point and demands digits before it and only zeros after it. "123.000"
    // yields "123"; "12.5", "5." and "1e5" yield nothing and go on to the double path in ofJson().
    const qsizetype point = number.indexOf('.');
    const QByteArrayView whole = point < 0 ? number : number.first(point);
    const QByteArrayView fraction = point < 0 ? QByteArrayView() : number.sliced(point + 1);
    const QByteArrayView digits = whole.startsWith('-') ? whole.sliced(1) : whole;
    if (digits.isEmpty() || !allOf(digits, [](char c) { return c >= '0' && c <= '9'; })
        || (point >= 0 && fraction.isEmpty()) || !allOf(fraction, [](char c) { return c == '0'; }))
        return std::nullopt;
    // Every spelling of zero becomes a plain "0", so "-0.0" loses its sign here.
    if (allOf(digits, [](char c) { return c == '0'; }))
        return QStringLiteral("0");
    return QString::fromLatin1(whole);
}

} // namespace

QString TextForm::ofSql(const QVariant &value)
{
    // Nullness is tested before the type because a null variant can still carry one; a NULL of
    // type double would otherwise read as "0.0".
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // A float is widened first, so its text shows the double's digits: 0.1f reads
        // "0.10000000149011612".
        return ofReal(value.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    default:
        return value.toString();
    }
}

std::optional<QString> TextForm::ofJson(const QJsonValue &value, QByteArrayView numberText)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Object:
    case QJsonValue::Array:
        return std::nullopt;
    case QJsonValue::Double:
        break;
    }
    // The document's own digits first: the parser has read "….0" and numbers
    // beyond 64 bits through a double.
    if (const auto digits = wholeDigits(numberText))
        return *digits;
    // A whole number that fits 64 bits is held as an integer, exactly.
    if (value.toVariant().metaType().id() != QMetaType::Double)
        return QString::number(value.toInteger());
    const double number = value.toDouble();
    // Whole doubles are written plainly up to 1e21, where ofReal() switches to an exponent: 1e20
    // becomes a 1 with twenty zeros, 1e21 becomes "1e+21". Fractions and non-finite values fall
    // through to ofReal().
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 1e21) {
        // Below 2^63 through the integer, above it the double's exact digits.
        if (std::fabs(number) < 9.0e18)
            return QString::number(qint64(number));
        return QString::number(number, 'f', 0);
    }
    return ofReal(number);
}

QString TextForm::nullToEmpty(const QString &text)
{
    return text == QLatin1String("null") ? QString() : text;
}

bool TextForm::isSet(const QString &text)
{
    return !text.isEmpty() && text != QLatin1String("null");
}

bool TextForm::isSetNorZero(const QString &text)
{
    // Only the exact text "0" counts as zero; "0.0" and "00" still count as set.
    return isSet(text) && text != QLatin1String("0");
}

QString TextForm::ofSqlOrEmpty(const QVariant &value)
{
    // An invalid variant is null as well, so the result "null" can only come from a column that
    // holds that very text.
    return value.isNull() ? QString() : ofSql(value);
}

QString TextForm::ofReal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");

    // Shortest round-trip digits, then laid out with the point where it belongs
    // and an exponent only below 1e-6 or from 1e21 on.
    char buffer[64];
    // Scientific form of a double needs at most 24 characters, so the buffer cannot run out. No
    // terminator is written, which is why the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific);
    const QString scientific = QString::fromLatin1(buffer, result.ptr - buffer);
    const qsizetype e = scientific.indexOf(u'e');
    QString digits = scientific.left(e);
    const int exponent = QStringView(scientific).mid(e + 1).toInt();
    QString sign;
    if (digits.startsWith(u'-')) {
        sign = QStringLiteral("-");
        digits.remove(0, 1);
    }
    digits.remove(u'.');

    const qsizetype k = digits.size();
    // n is the number of digits that stand before the decimal point, and k the number of digits
    // there are. 150 arrives as "1.5e+02": digits "15", k 2, n 3, so one zero is filled in and the
    // text is "150.0".
    const qsizetype n = exponent + 1;
    QString text;
    if (k <= n && n <= 21) {
        text = digits + QString(n - k, u'0') + QStringLiteral(".0");
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 12.5 has digits "125" and n 2.
        text = digits.left(n) + u'.' + digits.mid(n);
    } else if (-6 < n && n <= 0) {
        // A negative n counts the zeros after the point: 0.00015 has digits "15" and n -3, giving
        // "0." then "000" then "15".
        text = QStringLiteral("0.") + QString(-n, u'0') + digits;
    } else {
        text = digits.left(1);
        if (k > 1)
            text += u'.' + digits.mid(1);
        // n - 1 is the original exponent again; writing it as a number drops the padding zero, so
        // "e-07" becomes "e-7".
        text += (n - 1 >= 0 ? QStringLiteral("e+") : QStringLiteral("e-"))
                + QString::number(std::abs(n - 1));
    }
    return sign + text;
}

QString TextForm::amount(double value)
{
    return fixedPattern(value, 2, false);
}

QString TextForm::decimalPattern(double value)
{
    return fixedPattern(value, 3, true);
}

int TextForm::digitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x0660 && u <= 0x0669) // Eastern Arabic
        return u - 0x0660;
    if (u >= 0x06F0 && u <= 0x06F9) // Persian
        return u - 0x06F0;
    return -1;
}

QString TextForm::cleanAmount(const QString &text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        // The test is against 0 and not for a true value, because 0 is itself a digit.
        if (const int digit = digitOf(c); digit >= 0)
            cleaned += QChar(u'0' + digit);
        else if (c == u'.')
            cleaned += c;
    }
    return cleaned;
}

std::optional<QString> TextForm::statedAmount(const QString &text)
{
    // The first and last digit divide the text into three parts, each with its own rule: what
    // stands before, what stands after and the number between. In "Rs 1,250.00" they are at 3 and
    // 10.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (digitOf(text[i]) >= 0) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return std::nullopt;
    const QStringView before = QStringView(text).left(first);
    const QStringView after = QStringView(text).mid(last + 1);
    // A sign in front would be dropped; so would a point of an abbreviation
    // ("Rs.500"), which the cleaning would take for a decimal point.
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QChar c = before[i];
        if (c == u'-' || c == QChar(0x2212))
            return std::nullopt;
        // A point directly before the first digit is kept as a decimal point when nothing or a
        // blank precedes it: ".50" and "Rs .50" pass, "Rs.500" and "Rs. 500" do not.
        if (c == u'.' && (i + 1 < before.size() || (i > 0 && before[i - 1].isLetterOrNumber())))
            return std::nullopt;
    }
    // Only a point right after the digits ("500.") stays with them.
    if (after.indexOf(u'.', 1) >= 0)
        return std::nullopt;
    // Commas may group only before the point. "1,250.00" passes, but "1.250,00" would be cleaned
    // to "1.25000", a different number. Blanks are allowed, while a minus or letter between digits
    // rejects the text.
    bool point = false;
    for (const QChar c : QStringView(text).mid(first, last - first + 1)) {
        if (c == u'.')
            point = true;
        else if (c == u',' && point)
            return std::nullopt;
        else if (digitOf(c) < 0 && c != u',' && !c.isSpace())
            return std::nullopt;
    }
    return cleanAmount(text);
}

double TextForm::parseAmount(const QString &text)
{
    bool ok = false;
    const double value = cleanAmount(text).toDouble(&ok);
    return ok ? value : 0.0;
}

QString TextForm::twoFigures(int value)
{
    // Two is a minimum width: 7 becomes "07", while 123 stays whole.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString TextForm::timeOfDay(const QTime &time)
{
    return QLocale(QLocale::English).toString(time, QLocale::ShortFormat);
}

QString TextForm::jsonString(const QString &text)
{
    // QJsonDocument holds only an array or object at the top, so the text is wrapped in a
    // one-element array and the two brackets are cut off afterwards.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}
