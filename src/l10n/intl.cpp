// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "intl.h"

#include "messagelookup.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Finds the text for a message in the catalogue that serves the current locale. addLocale() fills
// the registry; message() asks lookupFor() for the catalogue, which tries the forms of the name
// given by verifiedLocale(), and falls back to the message text itself at each step that finds
// nothing. The state is one object for the process, with no locking, and the last lookup is kept
// in it until the locale changes or a catalogue is added.
struct State
{
    QString currentLocale; // null until set
    bool registryCreated = false;
    QHash<QString, const MessageLookup *> registry;
    // The last locale name looked up and the catalogue found for it (maybe none).
    bool hasLastLookup = false;
    QString lastLocale;
    const MessageLookup *lastLookup = nullptr;
};

State &state()
{
    static State s;
    return s;
}

qsizetype separatorIndex(const QString &localeName)
{
    for (qsizetype i = 0; i < localeName.size(); ++i) {
        if (localeName.at(i) == u'_' || localeName.at(i) == u'-')
            return i;
    }
    return -1;
}

} // namespace

QString Intl::defaultLocale()
{
    State &s = state();
    // Only a null name counts as not set; an empty one that is not null stays.
    if (s.currentLocale.isNull())
        s.currentLocale = u"en_US"_s;
    return s.currentLocale;
}

void Intl::setDefaultLocale(const QString &localeName)
{
    state().currentLocale = localeName;
}

QString Intl::canonicalizedLocale(const QString &localeName)
{
    const qsizetype separator = separatorIndex(localeName);
    if (separator < 0)
        return localeName;
    // Everything after the first separator: "zh-Hant-TW" gives "Hant-TW", longer than 3, so the
    // result is "zh_Hant-TW".
    QString region = localeName.mid(separator + 1);
    // A country code is upper case; a longer subtag (a script, say) is kept.
    if (region.size() <= 3)
        region = region.toUpper();
    return localeName.left(separator) + u'_' + region;
}

QString Intl::shortLocale(const QString &localeName)
{
    const qsizetype separator = separatorIndex(localeName);
    return (separator < 0 ? localeName : localeName.left(separator)).toLower();
}

QString Intl::verifiedLocale(const QString &localeName,
                             const std::function<bool(const QString &)> &isKnown)
{
    // From the exact to the general: "en-GB" is tried as "en-GB", "en_GB", "en" and then
    // "fallback".
    for (const QString &candidate : {localeName, canonicalizedLocale(localeName),
                                     shortLocale(localeName), u"fallback"_s}) {
        if (isKnown(candidate))
            return candidate;
    }
    return {};
}

bool Intl::hasRegistry()
{
    return state().registryCreated;
}

void Intl::initializeRegistry()
{
    state().registryCreated = true;
}

bool Intl::localeExists(const QString &localeName)
{
    return state().registry.contains(localeName);
}

void Intl::addLocale(const QString &localeName, const MessageLookup *lookup)
{
    State &s = state();
    s.registryCreated = true;
    // The bare pointer is stored, so the catalogue must live as long as lookups go on. A name
    // registered before gets the new catalogue.
    s.registry.insert(localeName, lookup);
    s.registry.insert(canonicalizedLocale(localeName), lookup);
    // The remembered answer may be "no catalogue" for a name this one now serves.
    s.hasLastLookup = false;
}

const MessageLookup *Intl::lookupFor(const QString &localeName)
{
    const State &s = state();
    const QString registered = verifiedLocale(localeName, [&s](const QString &candidate) {
        return s.registry.contains(candidate);
    });
    return registered.isNull() ? nullptr : s.registry.value(registered);
}

QString Intl::message(const QString &messageText, const QString &name)
{
    State &s = state();
    if (!s.registryCreated)
        return messageText;

    const QString locale = defaultLocale();
    // A null result is remembered too, so a locale without a catalogue does not search the
    // registry for each text.
    if (!s.hasLastLookup || locale != s.lastLocale) {
        s.lastLocale = locale;
        s.lastLookup = lookupFor(locale);
        s.hasLastLookup = true;
    }
    if (!s.lastLookup)
        return messageText;
    // A message without a name is looked up by its own text.
    const QString *text = s.lastLookup->lookupMessage(name.isEmpty() ? messageText : name);
    return text ? *text : messageText;
}
