// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// Phone numbers between the typed, the international ("92" and the number) and
// the national form (the number alone), and the mobile-field check.
class Validation
{
public:
    Validation() = delete;

    static QString formatPhone(const QString &text);
    static QString remove92(const QString &text);
    // How the party forms store a typed mobile: the dial code ("+92" when
    // empty), "-" and the national form; the typed text itself when no
    // figure is left of it.
    static QString dialledPhone(const QString &dialCode, const QString &typed);
    // Shows a snack bar when the mobile field is empty or shorter than
    // `requiredLength` characters.
    static void validateValue(const QString &text, int requiredLength);
};
