// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The session's currency prefix and interface language.
#include "parentclass.h"

#include "appsharedpref.h"
#include "session.h"

QString ParentClass::currencyPrefixFor(const QString &symbol)
{
    if (symbol.isEmpty())
        return QStringLiteral("Rs ");
    QString prefix = symbol;
    // The rupee sign is missing from many fonts and reads oddly in the trimmed
    // balance caches; the letters read the same everywhere.
    prefix.replace(QStringLiteral("\u20A8"), QStringLiteral("Rs"));
    return prefix + QLatin1Char(' ');
}

QString ParentClass::currencySymbolFor(const QString &currencyText)
{
    if (currencyText.isEmpty())
        return QStringLiteral("Rs");
    return currencyText.mid(currencyText.lastIndexOf(u'-') + 1);
}

void ParentClass::useCurrencySymbol(const QString &symbol)
{
    AppSharedPref::saveInfo(QStringLiteral("currency"), symbol);
    Session::currencyPrefix = currencyPrefixFor(symbol);
}

void ParentClass::loadLanguage()
{
    struct Choice
    {
        const char *stored;
        const char *interface;
        int mark;
    };
    // Marks follow the language sheet's rows; Sindhi has no row.
    static constexpr Choice choices[] = {
        {"ur", "ur", 2}, {"as", "as", 1}, {"sd", "sd", -1},
        {"ps", "ps", 3}, {"ar", "ar", 5}, {"fa", "fa", 4},
    };
    const QString stored = AppSharedPref::getInfo(QStringLiteral("language"));
    Session::chosenLanguageCode = stored;
    Session::languageCode = QStringLiteral("en");
    Session::languageMark = 0;
    for (const Choice &choice : choices) {
        if (stored == QLatin1String(choice.stored)) {
            Session::languageCode = QLatin1String(choice.interface);
            Session::languageMark = choice.mark;
            break;
        }
    }
}
