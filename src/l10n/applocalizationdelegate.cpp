// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "applocalizationdelegate.h"

#include "s.h"

#include <QLocale>

using namespace Qt::StringLiterals;

const QStringList &AppLocalizationDelegate::supportedLocales()
{
    static const QStringList codes = {u"en"_s, u"ar"_s, u"az"_s, u"fa"_s, u"pa"_s, u"ps"_s, u"ur"_s};
    return codes;
}

// QLocale maps retired codes ("iw" to "he") before the languages are compared.
static QString languageCode(const QString &localeName)
{
    return QLocale::languageToCode(QLocale(localeName).language());
}

QString AppLocalizationDelegate::resolve(const QStringList &preferredLanguages, const QStringList &supported)
{
    for (const QString &preferred : preferredLanguages) {
        const QString language = languageCode(preferred);
        for (const QString &entry : supported) {
            if (languageCode(entry) == language)
                return entry;
        }
    }
    return supported.value(0, u"en"_s);
}

bool AppLocalizationDelegate::isSupported(const QLocale &locale) const
{
    const QString language = QLocale::languageToCode(locale.language());
    for (const QString &entry : supportedLocales()) {
        if (languageCode(entry) == language)
            return true;
    }
    return false;
}

S &AppLocalizationDelegate::load(const QLocale &locale) const
{
    return S::load(locale);
}

// A new delegate object for an unchanged locale brings no new texts.
bool AppLocalizationDelegate::shouldReload(const AppLocalizationDelegate &) const
{
    return false;
}
