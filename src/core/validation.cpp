// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "validation.h"

#include "helperfunctions.h"
#include "uibridge.h"

#include <QRegularExpression>

// Reduces typed phone text to its ASCII digits and rewrites the prefix for storing, showing or
// dialling; the phone forms all build on digitsOnly. typedParty checks a new party's name and
// sends its number through dialledPhone, which takes the national form from remove92. The two
// field checks at the end stand apart: one tells the user directly, the other only answers its
// caller.
QString Validation::digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // A range test, since QChar::isDigit would also accept the digits of other scripts.
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

QString Validation::formatPhone(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QString digits = digitsOnly(text);
    // Text with fewer than six digits, even none, comes back empty.
    if (digits.size() < 6)
        return QString();
    // "0300-1234567" drops its 0 and becomes "923001234567".
    if (digits.startsWith(QLatin1String("03")))
        return QStringLiteral("92") + digits.mid(1);
    if (digits.startsWith(QLatin1String("00")))
        return digits.mid(2);
    if (digits.startsWith(u'3'))
        return QStringLiteral("92") + digits;
    return digits;
}

QString Validation::localPhone(const QString &text)
{
    QString digits = digitsOnly(text);
    if (digits.startsWith(QLatin1String("92")))
        digits.replace(0, 2, QStringLiteral("0"));
    return digits;
}

QString Validation::remove92(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString digits = digitsOnly(text);
    // Three digits or fewer keep their leading zeros: "030" stays, while "0300" becomes "300".
    if (digits.size() > 3) {
        if (digits.startsWith(QLatin1String("03")))
            digits.remove(0, 1);
        else if (digits.startsWith(QLatin1String("00")))
            digits.remove(0, 2);
    }
    // Comes after the "00" is gone, so "00923001234567" loses both prefixes and ends as
    // "3001234567".
    if (digits.startsWith(QLatin1String("92")))
        digits.remove(0, 2);
    return digits;
}

QString Validation::dialledPhone(const QString &dialCode, const QString &typed)
{
    const QString national = remove92(typed);
    if (national.isEmpty())
        return typed;
    const QString code = dialCode.isEmpty() ? QStringLiteral("+92") : dialCode;
    // With no dial code, "0300 1234567" is stored as "+92-3001234567".
    return code + QLatin1Char('-') + national;
}

std::optional<Validation::TypedParty> Validation::typedParty(const QString &name, const QString &number,
                                                            const QString &dialCode)
{
    TypedParty party{name.trimmed(), number.trimmed()};
    if (party.name.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Name required!"));
        return std::nullopt;
    }
    if (!party.phone.isEmpty())
        party.phone = dialledPhone(dialCode, party.phone);
    return party;
}

void Validation::validateValue(const QString &text, int requiredLength)
{
    if (text.isEmpty()) {
        UiBridge::showSnackBar(QStringLiteral("Enter Mobile is required*"));
        return;
    }
    if (text.size() < requiredLength) {
        UiBridge::showSnackBar(QStringLiteral("Enter Mobile") + QStringLiteral(" is required ")
                               + QString::number(requiredLength) + QStringLiteral(" Digits"));
    }
}

// Kept beside the phone checks: the one other field rule of the profiles.
bool HelperFunctions::isValidEmail(const QString &text)
{
    // \z rather than $: a trailing line break must not pass.
    static const QRegularExpression pattern(QStringLiteral(
        "^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?"
        "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?)*\\z"));
    // The dotted part of the domain is optional, so "a@b" passes.
    return pattern.match(text).hasMatch();
}
