// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <optional>

// Phone numbers between the typed, the international ("92" and the number) and
// the national form (the number alone), and the mobile-field check.
class Validation
{
public:
    Validation() = delete;

    // The ASCII digits of `text`, in order.
    static QString digitsOnly(const QString &text);
    static QString formatPhone(const QString &text);
    static QString remove92(const QString &text);
    // The local form a card shows: the figures alone, a leading "92" made "0"
    // ("+92 300-1234567" is "03001234567").
    static QString localPhone(const QString &text);
    // How the party forms store a typed mobile: the dial code ("+92" when
    // empty), "-" and the national form; the typed text itself when no
    // figure is left of it.
    static QString dialledPhone(const QString &dialCode, const QString &typed);
    // A new party typed into a picker's add-new form: the trimmed name, and
    // the trimmed number dialled (empty stays empty). Nothing, with the toast
    // "Name required!", when the name is empty.
    struct TypedParty
    {
        QString name;
        QString phone;
    };
    static std::optional<TypedParty> typedParty(const QString &name, const QString &number,
                                                const QString &dialCode);
    // Shows a snack bar when the mobile field is empty or shorter than
    // `requiredLength` characters.
    static void validateValue(const QString &text, int requiredLength);
};
