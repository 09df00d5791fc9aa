// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "parentclass.h"

#include "appclock.h"
#include "datepattern.h"
#include "textform.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <chrono>

namespace {

qint64 nowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// ISO 8601: a date alone or with a time of two-digit hours, basic or extended
// form, optional fraction and zone; field values roll over.
std::optional<QString> isoStorageTime(const QString &text)
{
    static const QRegularExpression iso(QStringLiteral(
        "\\A([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?\\z"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return std::nullopt;

    auto number = [&m](int group) { return m.captured(group).toLongLong(); };
    DatePattern::Fields raw;
    raw.year = number(1);
    raw.month = number(2);
    raw.day = number(3);
    raw.hour = number(4);
    raw.minute = number(5);
    raw.second = number(6);
    // A zone makes the time UTC; an offset is taken off, nothing is made local.
    if (m.hasCaptured(9)) {
        const qint64 sign = m.captured(9) == u'-' ? -1 : 1;
        raw.minute -= sign * (number(10) * 60 + number(11));
    }
    const auto f = DatePattern::normalised(raw);
    if (!f)
        return std::nullopt;
    return QString::number(f->year) + u'-' + twoDigits(f->month) + u'-' + twoDigits(f->day)
           + u' ' + twoDigits(f->hour) + u':' + twoDigits(f->minute) + u':'
           + twoDigits(f->second);
}

// The text read with `pattern` and written as storage time.
std::optional<QString> asStorageTime(const QString &pattern, const QString &text)
{
    const auto fields = DatePattern(pattern).parseFields(text);
    if (!fields)
        return std::nullopt;
    return DatePattern(TextForm::kStorage).format(*fields);
}

// A storage time in the years the application can have written.
bool isPlausible(const QString &storageTime)
{
    static const QRegularExpression year(QStringLiteral("\\A(?:201[7-9]|202\\d|2030)-"));
    return year.match(storageTime).hasMatch();
}

} // namespace

QString ParentClass::current_date_time()
{
    return DatePattern::format(TextForm::kStorage, AppClock::now());
}

QString ParentClass::current_second()
{
    return DatePattern::format(QStringLiteral("ss"), AppClock::now());
}

QString ParentClass::timeWithCurrentSecond(QTime time)
{
    return TextForm::twoFigures(time.hour()) + u':' + TextForm::twoFigures(time.minute()) + u':'
           + current_second();
}

/*!
    The current time in microseconds followed by a six-digit random number, cut
    to 18 characters: with a 16-digit clock that keeps two random digits.
*/
QString ParentClass::newOfflineId()
{
    quint32 r = QRandomGenerator::global()->bounded(999999u);
    if (r < 100000)
        r += 100000;
    return (QString::number(nowMicroseconds()) + QString::number(r)).left(18);
}

/*!
    Normalises a date text to storage time before upload: ISO 8601 first, then
    the storage pattern with a one-digit hour, then the month-first pattern.
    A text that reads as none of them comes back unchanged.
*/
QString ParentClass::formateDate(const QString &text)
{
    if (text.isEmpty())
        return text;
    if (const auto iso = isoStorageTime(text))
        return *iso;

    const auto storage = asStorageTime(QStringLiteral("yyyy-MM-dd H:mm:ss"), text);
    if (!storage)
        return text;
    if (isPlausible(*storage))
        return *storage;

    const auto monthFirst = asStorageTime(QStringLiteral("MM-dd-yyyy HH:mm:ss"), text);
    return monthFirst && isPlausible(*monthFirst) ? *monthFirst : text;
}

QString ParentClass::dateFormat(const QString &sourcePattern, const QString &targetPattern,
                                const QString &text)
{
    const auto fields = DatePattern(sourcePattern).parseFields(text);
    if (!fields)
        return text;
    return DatePattern(targetPattern).format(*fields);
}

QString ParentClass::dateFormat_month_eng(const QString &sourcePattern,
                                          const QString &targetPattern, const QString &text)
{
    return dateFormat(sourcePattern, targetPattern, text);
}

QString ParentClass::dateFormat_month_engs(const QString &text)
{
    return dateFormat(TextForm::kStorageDay, QStringLiteral("dd MMM yyyy"), text);
}

QString ParentClass::charAt(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // A whole code point, so a name that starts with an emoji keeps it intact.
    const qsizetype length = text.at(0).isHighSurrogate() && text.size() > 1
                                     && text.at(1).isLowSurrogate()
                                 ? 2
                                 : 1;
    return text.left(length);
}

QString ParentClass::readTimestamp(qint64 microsecondsSinceEpoch)
{
    constexpr qint64 kMicrosecondsPerDay = 86'400'000'000;
    // Integer division cuts toward zero, so 1.5 days ahead is -1.
    return QString::number((nowMicroseconds() - microsecondsSinceEpoch) / kMicrosecondsPerDay);
}
