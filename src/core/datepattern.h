// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A date pattern in the Unicode notation (yyyy-MM-dd, EEE, hh:mm aa, ...), written
// and read with English names and Western digits whatever the system locale is.
//
// Reading is lenient: numbers take as many digits as there are, names match in
// any case, values out of range roll over into the next unit (month 13 is January
// of the next year) and text after the last field is ignored. A reading fails on
// a literal that does not match, a missing number or name, or a date beyond the
// representable range.
class DatePattern
{
public:
    // A calendar date and wall-clock time with astronomical years (year 0 exists).
    struct Fields
    {
        qint64 year = 1970;
        qint64 month = 1;
        qint64 day = 1;
        qint64 hour = 0;
        qint64 minute = 0;
        qint64 second = 0;
        qint64 msec = 0;

        bool operator==(const Fields &) const = default;
    };

    explicit DatePattern(const QString &pattern);

    QString pattern() const { return m_pattern; }

    QString format(const Fields &fields) const;
    QString format(const QDateTime &dateTime) const; // in the dateTime's own time spec
    QString format(const QDate &date) const;

    // Rolled-over fields, or nothing when the text does not read.
    std::optional<Fields> parseFields(const QString &text) const;
    // The same reading as a local time.
    std::optional<QDateTime> parse(const QString &text) const;

    static QString format(const QString &pattern, const QDateTime &dateTime);
    static std::optional<QDateTime> parse(const QString &pattern, const QString &text);

    // Carries out-of-range values into the next unit, as building a date from
    // parts does (day 0 is the last day of the previous month). Nothing when the
    // result lies beyond 100,000,000 days from 1970-01-01.
    static std::optional<Fields> normalised(const Fields &raw);
    static Fields fromDateTime(const QDateTime &dateTime);
    static QDateTime toDateTime(const Fields &fields, Qt::TimeSpec spec = Qt::LocalTime);
    // Days since 1970-01-01 of a valid, normalised date.
    static qint64 daysFromCivil(qint64 year, qint64 month, qint64 day);

    // Fast readers of stored times ("yyyy-MM-dd HH:mm:ss"), read by the
    // million: the number in `count` characters from `from` (-1 unless all
    // are digits), and the day the first ten characters give, exactly
    // "yyyy-MM-dd" with every field in range.
    static int digitsAt(const QString &text, qsizetype from, qsizetype count);
    static std::optional<QDate> leadingDay(const QString &text);

private:
    struct Token
    {
        QChar letter;   // null for a literal
        int count = 0;
        QString text;   // the literal text
    };

    static QList<Token> tokenize(const QString &pattern);
    static bool isNumeric(const Token &token);

    QString m_pattern;
    QList<Token> m_tokens;
};
