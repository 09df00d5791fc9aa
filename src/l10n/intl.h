// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <functional>

class MessageLookup;

// The process-wide state of text lookup: the current locale name, the registry
// of the catalogues loaded so far and the lookup that every getter of S makes.
class Intl
{
public:
    // The current locale name: "en_US" (and from then on set so) until a load
    // sets one. Also the locale of formats that name none of their own.
    static QString defaultLocale();
    static void setDefaultLocale(const QString &localeName);

    // "en-us" -> "en_US"; a bare language code stays as it is.
    static QString canonicalizedLocale(const QString &localeName);
    // The language code alone: "en_US" -> "en".
    static QString shortLocale(const QString &localeName);
    // The first of the name, its canonical form, its short form and "fallback"
    // that isKnown accepts, or a null string.
    static QString verifiedLocale(const QString &localeName,
                                  const std::function<bool(const QString &)> &isKnown);

    // The registry exists from the first registration on and is never emptied.
    static bool hasRegistry();
    static void initializeRegistry();
    static bool localeExists(const QString &localeName);
    // Registers lookup under localeName and its canonical form.
    static void addLocale(const QString &localeName, const MessageLookup *lookup);
    // The registered catalogue that answers for a locale name, or null.
    static const MessageLookup *lookupFor(const QString &localeName);

    // The current catalogue's text for name, or messageText when there is none.
    static QString message(const QString &messageText, const QString &name);
};
