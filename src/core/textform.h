// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArrayView>
#include <QTime>
#include <QString>
#include <QVariant>

#include <optional>

class QJsonValue;

// How values become texts across the application: database columns read back,
// stored and shown amounts, and the date patterns of storage, lists and reports.
// Every rule writes Western digits with a point, whatever the system locale is.
class TextForm
{
public:
    TextForm() = delete;

    // Date patterns (see DatePattern).
    static inline const QString kStorage = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    static inline const QString kStorageDay = QStringLiteral("yyyy-MM-dd");
    static inline const QString kListDate = QStringLiteral("EEE, dd MMM yy • hh:mm aa");
    static inline const QString kListTime = QStringLiteral("hh:mm aa");
    static inline const QString kReportDate = QStringLiteral("dd MMM yy");
    static inline const QString kEditorDate = QStringLiteral("dd MMM, yyyy");
    static inline const QString kDayHeading = QStringLiteral("EEE, dd MMM yyyy");
    static inline const QString kMonth = QStringLiteral("MMM yy");
    static inline const QString kBackupTime = QStringLiteral("hh:mm aa MMM dd, yyyy");

    // A column value through its text form: NULL is "null", an integer its digits,
    // a real ofReal(), a text itself.
    static QString ofSql(const QVariant &value);
    // A JSON value's text form: a text itself; a whole number its exact digits,
    // never through a double, and a whole double without ".0" ("150"); any
    // other number ofReal(); "true" or "false"; a null or absent value "null".
    // `numberText`, the number as the document wrote it, keeps the digits of a
    // whole number beyond 64 bits. An object or an array has no text form.
    static std::optional<QString> ofJson(const QJsonValue &value, QByteArrayView numberText = {});
    // The empty text for the text "null", any other text unchanged (a null
    // QString stays null, so a bound value stays NULL as before).
    static QString nullToEmpty(const QString &text);
    // A text that holds a value: neither empty nor the text "null".
    static bool isSet(const QString &text);
    // isSet(), and not "0" either: a zero there means none.
    static bool isSetNorZero(const QString &text);
    // The empty text for a NULL column, else ofSql(); a stored text "null" is
    // kept, since readers tell the two apart.
    static QString ofSqlOrEmpty(const QVariant &value);
    // The shortest text that reads back as the same double, always with a
    // fractional part or an exponent: "150.0", "0.1", "1e+21", "1.5e-7".
    static QString ofReal(double value);
    // The "###.##" pattern: at most two decimals, no grouping ("150", "12.5").
    static QString amount(double value);
    // The "#,##0.###" pattern: grouped thousands, at most three decimals.
    static QString decimalPattern(double value);
    // The value of a digit of money text: Western, Eastern Arabic ("١") and
    // Persian ("۰"); -1 for any other character.
    static int digitOf(QChar c);
    // Typed money with everything but the digits and the point removed, every
    // digit written Western ("5۰" is "50").
    static QString cleanAmount(const QString &text);
    // cleanAmount() of money text from outside that states one plain number,
    // its digits perhaps grouped by commas or blanks and a currency word around
    // them ("Rs 1,250.00" is "1250.00"); nothing when the cleaning would make
    // another number of it: a sign ("-500"), an exponent or letters between
    // its digits ("1e309", "12abc3"), a point apart from them ("Rs.500"), a
    // comma after the point ("1.250,00"). A text without digits is nothing too.
    static std::optional<QString> statedAmount(const QString &text);
    // cleanAmount() read as a number; 0 when it does not read.
    static double parseAmount(const QString &text);
    // A day, month, hour or minute two figures wide ("07").
    static QString twoFigures(int value);
    // The short time of day of the entry forms, in English in every language
    // ("3:05 PM"): no other locale's digits or day-period words.
    static QString timeOfDay(const QTime &time);
    // A JSON string literal, quotes and escapes as the compact JSON writer
    // makes them: for texts assembled in a key order of their own.
    static QString jsonString(const QString &text);
};
