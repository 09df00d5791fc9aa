// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QStringList>

class QLocale;
class S;

// Connects S to the shell's choice of locale. Holds no state.
class AppLocalizationDelegate
{
public:
    constexpr AppLocalizationDelegate() = default;

    // Language codes only, no country: "en", "ar", "az", "fa", "pa", "ps", "ur".
    static const QStringList &supportedLocales();
    // The first of preferredLanguages (system UI languages such as "ur-PK")
    // whose language is one of supported, as that entry; else supported's first.
    static QString resolve(const QStringList &preferredLanguages, const QStringList &supported);

    // Compares the language only; the country is not looked at.
    bool isSupported(const QLocale &locale) const;
    S &load(const QLocale &locale) const;
    bool shouldReload(const AppLocalizationDelegate &old) const;
};
