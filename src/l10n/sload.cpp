// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The hand-written members of S; l10ngen writes the getters into s.cpp.
#include "s.h"
#include "l10nlog.h"

#include "intl.h"
#include "localenotifier.h"
#include "messagesall.h"

#include <QDebug>
#include <QLocale>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every S handed out stays alive: a screen may still hold the one it was given.
// S has no data, so keeping them costs next to nothing.
std::vector<std::unique_ptr<S>> &instances()
{
    static std::vector<std::unique_ptr<S>> list;
    return list;
}

} // namespace

S &S::of()
{
    if (S *current = maybeOf())
        return *current;
    // Every screen is built after the root's first load; carry on in English.
    qCWarning(lcL10n, "S::of() called before S::load()");
    static S beforeLoad;
    return beforeLoad;
}

S *S::maybeOf()
{
    return instances().empty() ? nullptr : instances().back().get();
}

// QLocale fills in a likely country and script (ur gives ur_PK); the BCP 47
// name drops them again, so a bare language stays the bare code the catalogues
// are registered under, while en_GB keeps its country.
S &S::load(const QLocale &locale)
{
    return load(locale.bcp47Name().replace(u'-', u'_'));
}

S &S::load(const QString &name)
{
    const QString localeName = Intl::canonicalizedLocale(name);
    // False for a locale without a catalogue; the getters then fall back to English.
    MessagesAll::initializeMessages(localeName);
    Intl::setDefaultLocale(localeName);
    instances().push_back(std::unique_ptr<S>(new S));
    emit LocaleNotifier::instance()->changed();
    return *instances().back();
}

bool S::isRightToLeft(const QString &languageCode)
{
    QString language = Intl::shortLocale(languageCode);
    if (language == u"iw")
        language = u"he"_s; // the retired code of Hebrew
    static const QStringList rightToLeft = {u"ar"_s, u"fa"_s, u"he"_s, u"ps"_s, u"ur"_s};
    return rightToLeft.contains(language);
}
