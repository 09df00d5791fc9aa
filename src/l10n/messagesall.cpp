// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "messagesall.h"

#include "generatedcatalogues.h"
#include "intl.h"

using namespace Qt::StringLiterals;

const QStringList &MessagesAll::_deferredLibraries()
{
    static const QStringList codes = {u"ar"_s, u"az"_s, u"en"_s, u"fa"_s, u"pa"_s, u"ps"_s, u"ur"_s};
    return codes;
}

// Registers the catalogue under the chosen code and its canonical form. True
// once a code is chosen, even when the program holds no catalogue for it: the
// getters then show their English defaults.
bool MessagesAll::initializeMessages(const QString &localeName)
{
    const QString code = Intl::verifiedLocale(localeName, [](const QString &candidate) {
        return _deferredLibraries().contains(candidate);
    });
    if (code.isNull())
        return false;

    Intl::initializeRegistry();
    if (!Intl::localeExists(code)) {
        if (const MessageLookup *lookup = _findGeneratedMessagesFor(code))
            Intl::addLocale(code, lookup);
    }
    return true;
}

const MessageLookup *MessagesAll::_findGeneratedMessagesFor(const QString &locale)
{
    const QString code = Intl::verifiedLocale(locale, _messagesExistFor);
    return code.isNull() ? nullptr : _findExact(code);
}

const MessageLookup *MessagesAll::_findExact(const QString &localeName)
{
    if (!_deferredLibraries().contains(localeName))
        return nullptr;
    return generatedCatalogue(localeName);
}

bool MessagesAll::_messagesExistFor(const QString &locale)
{
    // Making a catalogue that fails (out of memory) counts as having none.
    try {
        return _findExact(locale) != nullptr;
    } catch (...) {
        return false;
    }
}
