// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "datepattern.h"

#include <array>
#include <cstdlib>
#include <initializer_list>

namespace {

// Formats and parses dates by a letter pattern such as "yyyy-MM-dd". The constructor splits the
// pattern into tokens once; format() writes Fields by walking them and parseFields() reads text by
// the same walk. Dates are computed through a count of days from 1970-01-01, which daysFromCivil()
// makes and civilFromDays() undoes, so these two must change together. normalised() carries parsed
// values into their ranges before toDateTime() builds a date from them.
constexpr std::array<const char *, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Must keep the order of kMonths: matchName() returns one index for both lists.
constexpr std::array<const char *, 12> kShortMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Monday first.
constexpr std::array<const char *, 7> kWeekdays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
// Same order as kWeekdays, since one weekday number indexes both.
constexpr std::array<const char *, 7> kShortWeekdays = {
    "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

constexpr qint64 kMsecPerDay = 86'400'000;
constexpr qint64 kMaxDays = 100'000'000;   // the range a date-time value can hold
// Keeps the millisecond sum in normalised() within qint64: 10^12 hours are 3.6 * 10^18 ms, and the
// limit is about 9.2 * 10^18.
constexpr qint64 kMaxRawField = 1'000'000'000'000;
// QDate counts Julian days and the arithmetic here counts from 1970-01-01; this is the Julian day
// of that date.
constexpr qint64 kJulianDayOfEpoch = 2'440'588;
constexpr int kMaxDigits = 9;

// Rounds down where "/" rounds towards zero: -1 / 7 is 0, but floorDiv(-1, 7) is -1. Times before
// 1970 and months below 1 depend on it.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// For a positive `b` the result lies in 0..b-1, also for a negative `a`: floorMod(-1, 7) is 6.
qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

// The width counts digits without the sign, so -5 at width 2 gives "-05"; a longer number is not
// cut.
QString padded(qint64 value, int width)
{
    const QString digits = QString::number(std::llabs(value)).rightJustified(width, u'0');
    return value < 0 ? u'-' + digits : digits;
}

// `index` is not checked and must lie in 0..N-1, so format() needs a month of 1 to 12.
template<std::size_t N>
QString name(const std::array<const char *, N> &names, qint64 index)
{
    return QString::fromLatin1(names[std::size_t(index)]);
}

// Counts in years that begin on 1 March, which puts the leap day last, and in blocks of 400 years,
// or 146,097 days. Day 0 becomes 719,468: block 4, day 135,080 of it, year 369, day 306 of that
// year, and so 1 January 1970.
DatePattern::Fields civilFromDays(qint64 z)
{
    z += 719'468;
    // The shift by 146,096 makes the division round down for a negative `z`: -1 belongs to block
    // -1.
    const qint64 era = (z >= 0 ? z : z - 146'096) / 146'097;
    const qint64 doe = z - era * 146'097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // block, 0 to 399.
    const qint64 yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // `mp` counts months from March as 0. (153 * mp + 2) / 5 is the number of days before that
    // month: 31, 61 and 92 for April, May and June.
    const qint64 mp = (5 * doy + 2) / 153;
    DatePattern::Fields f;
    f.day = doy - (153 * mp + 2) / 5 + 1;
    f.month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the year that began in the March before, so the calendar year is
    // one higher.
    f.year = yoe + era * 400 + (f.month <= 2 ? 1 : 0);
    return f;
}

// Digits from `pos`: exactly up to `width` of them when width > 0, else all.
std::optional<qint64> readNumber(const QString &text, qsizetype &pos, int width, int *digitsRead)
{
    qsizetype end = pos;
    const qsizetype limit = width > 0 ? qMin(text.size(), pos + width) : text.size();
    while (end < limit && text.at(end) >= u'0' && text.at(end) <= u'9')
        ++end;
    const qsizetype n = end - pos;
    // A run of more than nine digits is refused, not cut. `pos` has not moved yet, and it stays
    // put on failure.
    if (n == 0 || n > kMaxDigits)
        return std::nullopt;
    const qint64 value = QStringView(text).mid(pos, n).toLongLong();
    pos = end;
    if (digitsRead)
        *digitsRead = int(n);
    return value;
}

// The longest of the names that starts at `pos`, in any case; -1 when none.
template<std::size_t N>
int matchName(const QString &text, qsizetype &pos,
              std::initializer_list<const std::array<const char *, N> *> lists)
{
    int best = -1;
    qsizetype bestLength = 0;
    const QStringView rest = QStringView(text).mid(pos);
    for (const auto *names : lists) {
        for (std::size_t i = 0; i < N; ++i) {
            const QLatin1StringView candidate((*names)[i]);
            // The longest match wins whatever the order of the lists, so "March" is read whole and
            // does not stop after "Mar".
            if (candidate.size() > bestLength
                && rest.startsWith(candidate, Qt::CaseInsensitive)) {
                best = int(i);
                bestLength = candidate.size();
            }
        }
    }
    // With no match the length is still 0 and `pos` stays where it was.
    pos += bestLength;
    return best;
}

// Letters outside this list count as plain text, so the "T" of "yyyy-MM-ddTHH" needs no quotes. A
// letter added here also needs a case in format() and parseFields(), where the default does
// nothing with it.
bool isPatternLetter(QChar c)
{
    switch (c.unicode()) {
    case 'y': case 'M': case 'L': case 'd': case 'E': case 'H': case 'h':
    case 'k': case 'K': case 'm': case 's': case 'S': case 'a':
        return true;
    default:
        return false;
    }
}

} // namespace

DatePattern::DatePattern(const QString &pattern)
    : m_pattern(pattern)
    , m_tokens(tokenize(pattern))
{
}

// Cuts the pattern into runs of one letter and literal texts. "dd 'at' HH" becomes d with count 2,
// the text " at ", and H with count 2.
QList<DatePattern::Token> DatePattern::tokenize(const QString &pattern)
{
    QList<Token> tokens;
    auto appendLiteral = [&tokens](const QString &text) {
        if (text.isEmpty())
            return;
        // A null letter marks literal text. Neighbouring pieces, quoted or not, are joined into
        // one token.
        if (!tokens.isEmpty() && tokens.last().letter.isNull())
            tokens.last().text += text;
        else
            tokens.append(Token{QChar(), 0, text});
    };

    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            // A quoted run; '' inside it is one quote, an unclosed run goes to the end.
            QString quoted;
            ++i;
            while (i < pattern.size()) {
                if (pattern.at(i) == u'\'') {
                    if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                        quoted += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                quoted += pattern.at(i++);
            }
            appendLiteral(quoted);
            continue;
        }
        qsizetype end = i + 1;
        if (isPatternLetter(c)) {
            while (end < pattern.size() && pattern.at(end) == c)
                ++end;
            tokens.append(Token{c, int(end - i), QString()});
        } else {
            appendLiteral(QString(c));
        }
        i = end;
    }
    return tokens;
}

// Tells parseFields() whether the following token begins with digits. Months do so just up to
// "MM", as "MMM" and longer are names.
bool DatePattern::isNumeric(const Token &token)
{
    if (token.letter.isNull())
        return false;
    switch (token.letter.unicode()) {
    case 'M': case 'L':
        return token.count <= 2;
    case 'E': case 'a':
        return false;
    default:
        return true;
    }
}

QString DatePattern::format(const Fields &f) const
{
    QString out;
    const qint64 days = daysFromCivil(f.year, f.month, f.day);
    // Adding 3 puts day 0 at Thursday in the Monday-first lists, and floorMod() keeps earlier days
    // in 0..6: day -4 gives 6, a Sunday.
    const qint64 weekday = floorMod(days + 3, 7); // 1970-01-01 was a Thursday
    for (const Token &t : m_tokens) {
        if (t.letter.isNull()) {
            out += t.text;
            continue;
        }
        switch (t.letter.unicode()) {
        case 'y':
            // "yy" keeps the last two digits, 2026 as "26"; other counts are a least width, so "y"
            // gives "2026" and "yyyy" writes year 33 as "0033".
            out += t.count == 2 ? padded(std::llabs(f.year) % 100, 2) : padded(f.year, t.count);
            break;
        case 'M':
        case 'L':
            // Three letters give the short name, four the full one, and five or more its first
            // letter.
            if (t.count <= 2)
                out += padded(f.month, t.count);
            else if (t.count == 3)
                out += name(kShortMonths, f.month - 1);
            else if (t.count == 4)
                out += name(kMonths, f.month - 1);
            else
                out += name(kMonths, f.month - 1).left(1);
            break;
        case 'd':
            out += padded(f.day, t.count);
            break;
        case 'E':
            if (t.count <= 3)
                out += name(kShortWeekdays, weekday);
            else if (t.count == 4)
                out += name(kWeekdays, weekday);
            else
                out += name(kWeekdays, weekday).left(1);
            break;
        case 'H':
            out += padded(f.hour, t.count);
            break;
        case 'h':
            // Hours run 12, 1 to 11: both 0 and 12 print 12, and 13 prints 1.
            out += padded(f.hour % 12 == 0 ? 12 : f.hour % 12, t.count);
            break;
        case 'k':
            // Hours run 1 to 24, with midnight as 24.
            out += padded(f.hour == 0 ? 24 : f.hour, t.count);
            break;
        case 'K':
            out += padded(f.hour % 12, t.count);
            break;
        case 'm':
            out += padded(f.minute, t.count);
            break;
        case 's':
            out += padded(f.second, t.count);
            break;
        case 'S': {
            const QString msec = padded(f.msec, 3);
            // These are the digits of a fraction, cut and not rounded: 7 ms is "0" for "S", "007"
            // for "SSS" and "00700" for "SSSSS".
            out += t.count <= 3 ? msec.left(t.count) : msec.leftJustified(t.count, u'0');
            break;
        }
        case 'a':
            out += f.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        default:
            break;
        }
    }
    return out;
}

QString DatePattern::format(const QDateTime &dateTime) const
{
    return format(fromDateTime(dateTime));
}

QString DatePattern::format(const QDate &date) const
{
    return format(fromDateTime(QDateTime(date, QTime(0, 0))));
}

// Walks the tokens with `pos` as the place reached in the text, and gives nothing at the first
// token that does not fit. Fields without a token keep their defaults. Text after the last token
// is not looked at, so "yyyy-MM-dd" also reads "2026-12-18 09:30".
std::optional<DatePattern::Fields> DatePattern::parseFields(const QString &text) const
{
    Fields f;
    qsizetype pos = 0;
    bool twelveHour = false;
    bool pm = false;

    for (qsizetype i = 0; i < m_tokens.size(); ++i) {
        const Token &t = m_tokens.at(i);
        if (t.letter.isNull()) {
            // Literal text must match exactly, case and blanks included, while names match in
            // either case.
            if (!QStringView(text).mid(pos).startsWith(t.text))
                return std::nullopt;
            pos += t.text.size();
            continue;
        }

        const QChar letter = t.letter;
        if ((letter == u'M' || letter == u'L') && t.count >= 3) {
            const int month = matchName(text, pos, {&kMonths, &kShortMonths});
            if (month < 0)
                return std::nullopt;
            f.month = month + 1;
            continue;
        }
        if (letter == u'E') {
            // The weekday is read past; the date comes from the other fields.
            if (matchName(text, pos, {&kWeekdays, &kShortWeekdays}) < 0)
                return std::nullopt;
            continue;
        }
        if (letter == u'a') {
            static constexpr std::array<const char *, 2> kMarkers = {"AM", "PM"};
            const int marker = matchName(text, pos, {&kMarkers});
            if (marker < 0)
                return std::nullopt;
            pm = marker == 1;
            continue;
        }

        // Two numbers with nothing between them split by the pattern's widths.
        const bool abutting = i + 1 < m_tokens.size() && isNumeric(m_tokens.at(i + 1));
        int digits = 0;
        // In "yyyyMMdd" the year must stop after 4 digits and the month after 2, or the year would
        // swallow "20261218". With a separator the width is 0 and the whole run is read, so "d/M"
        // takes "5/12" as well as "05/12".
        const auto value = readNumber(text, pos, abutting ? t.count : 0, &digits);
        if (!value)
            return std::nullopt;
        switch (letter.unicode()) {
        case 'y':
            f.year = *value;
            // Both the pattern and the text must have two digits; "2026" read by a separated "yy"
            // stays 2026.
            if (t.count == 2 && digits == 2) {
                // Two-digit years fall within 80 years before and 20 after now.
                const qint64 thisYear = QDate::currentDate().year();
                f.year = thisYear - floorMod(thisYear, 100) + *value;
                // If the current year is 2026, "46" gives 2046 and "47" gives 1947. In 2090 the
                // other branch turns "05" from 2005 into 2105.
                if (f.year > thisYear + 20)
                    f.year -= 100;
                else if (f.year <= thisYear - 80)
                    f.year += 100;
            }
            break;
        case 'M':
        case 'L':
            f.month = *value;
            break;
        case 'd':
            f.day = *value;
            break;
        case 'H':
        case 'K':
            f.hour = *value;
            break;
        case 'h':
            f.hour = *value;
            // Just noted here, because the AM/PM marker may stand before or after the hour.
            twelveHour = true;
            break;
        case 'k':
            f.hour = *value == 24 ? 0 : *value;
            break;
        case 'm':
            f.minute = *value;
            break;
        case 's':
            f.second = *value;
            break;
        case 'S': {
            // The digits are taken again as text because leading zeros count: "5" is 500 ms, "05"
            // is 50 ms, and "123456" is cut to 123.
            const QString fraction = QStringView(text).mid(pos - digits, digits).toString();
            f.msec = fraction.left(3).leftJustified(3, u'0').toLongLong();
            break;
        }
        default:
            break;
        }
    }

    // This must come before the PM step: 12 AM becomes 0, and 12 PM becomes 0 and then 12. An hour
    // already past 11, such as 15 with PM, is left alone.
    if (twelveHour && f.hour == 12)
        f.hour = 0;
    if (pm && f.hour < 12)
        f.hour += 12;
    return normalised(f);
}

std::optional<QDateTime> DatePattern::parse(const QString &text) const
{
    const auto fields = parseFields(text);
    if (!fields)
        return std::nullopt;
    return toDateTime(*fields);
}

QString DatePattern::format(const QString &pattern, const QDateTime &dateTime)
{
    return DatePattern(pattern).format(dateTime);
}

std::optional<QDateTime> DatePattern::parse(const QString &pattern, const QString &text)
{
    return DatePattern(pattern).parse(text);
}

// Carries values outside their range into the next larger unit instead of refusing them: 31
// February 2026 becomes 3 March, and hour 25 becomes 01:00 on the next day. Nothing is returned
// when a field or the resulting day count is too large.
std::optional<DatePattern::Fields> DatePattern::normalised(const Fields &raw)
{
    for (qint64 v : {raw.year, raw.month, raw.day, raw.hour, raw.minute, raw.second, raw.msec}) {
        if (std::llabs(v) > kMaxRawField)
            return std::nullopt;
    }
    const qint64 msec = ((raw.hour * 60 + raw.minute) * 60 + raw.second) * 1000 + raw.msec;
    // Rounding down gives a negative time a negative carry: -1 ms is day -1 at 23:59:59.999.
    const qint64 dayCarry = floorDiv(msec, kMsecPerDay);
    const qint64 timeOfDay = msec - dayCarry * kMsecPerDay;

    const qint64 monthIndex = raw.month - 1;
    // Month 14 has index 13, so it adds one year and becomes February; month 0 becomes December of
    // the year before.
    const qint64 year = raw.year + floorDiv(monthIndex, 12);
    if (std::llabs(year) > kMaxDays)
        return std::nullopt;
    // The day is added to the first of the month as a plain count, which is what carries day 31 of
    // a shorter month onwards.
    const qint64 days = daysFromCivil(year, floorMod(monthIndex, 12) + 1, 1) + raw.day - 1 + dayCarry;
    if (std::llabs(days) > kMaxDays)
        return std::nullopt;

    Fields f = civilFromDays(days);
    f.hour = timeOfDay / 3'600'000;
    f.minute = timeOfDay / 60'000 % 60;
    f.second = timeOfDay / 1000 % 60;
    f.msec = timeOfDay % 1000;
    return f;
}

// Takes the date and time as `dateTime` shows them in its own time zone; nothing is converted.
DatePattern::Fields DatePattern::fromDateTime(const QDateTime &dateTime)
{
    Fields f = civilFromDays(dateTime.date().toJulianDay() - kJulianDayOfEpoch);
    const QTime time = dateTime.time();
    f.hour = time.hour();
    f.minute = time.minute();
    f.second = time.second();
    f.msec = time.msec();
    return f;
}

// Expects fields already in range, such as those from normalised(), since the time parts go into
// QTime as they are.
QDateTime DatePattern::toDateTime(const Fields &f, Qt::TimeSpec spec)
{
    const QDate date = QDate::fromJulianDay(daysFromCivil(f.year, f.month, f.day) + kJulianDayOfEpoch);
    return QDateTime(date, QTime(int(f.hour), int(f.minute), int(f.second), int(f.msec)), spec);
}

// The inverse of civilFromDays(), with the same March-based years. For 1970-01-01 the year is
// 1969, block 4 and year 369 of it, day 306, which makes 584,388 + 135,080 - 719,468 = 0. `month`
// must be 1 to 12; `day` is simply added.
qint64 DatePattern::daysFromCivil(qint64 year, qint64 month, qint64 day)
{
    const qint64 y = month <= 2 ? year - 1 : year;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

// Accepts just the digits 0 to 9, so a sign or a blank gives -1, which cannot be a real value
// here. The number must fit an int, as the sum is not checked.
int DatePattern::digitsAt(const QString &text, qsizetype from, qsizetype count)
{
    if (from < 0 || from + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Reads the day at the front of a stamp such as "2026-12-18T03:15" and ignores what follows the
// tenth character. Unlike parseFields() it refuses a day the month does not have: "2026-02-29"
// gives nothing.
std::optional<QDate> DatePattern::leadingDay(const QString &text)
{
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    // The -1 of a failed digitsAt() falls below 1 and is refused here too. The month is tested
    // before QDate is asked for its length.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth())
        return std::nullopt;
    return QDate(year, month, day);
}
