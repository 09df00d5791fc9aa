// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "initials.h"

#include "parentclass.h"

#include <QStringList>

QString Initials::ofName(const QString &name)
{
    // Split at every single blank, so "Ali  Khan" has an empty middle word.
    const QStringList words = name.trimmed().split(u' ');
    // split() gives at least one piece even for an empty text, so first() has an element to
    // return.
    QString letters = ParentClass::charAt(words.first());
    if (words.size() > 1)
        letters += ParentClass::charAt(words.last());
    return letters.toUpper();
}

QString Initials::ofParty(const QString &name)
{
    const QString letters = ofName(name);
    return letters.isEmpty() ? QStringLiteral(" ") : letters;
}

QString Initials::ofItem(const QVariant &name)
{
    // Only a null column gives "-"; an empty text that is not null goes through ofName() and gives
    // "".
    return name.isNull() ? QStringLiteral("-") : ofName(name.toString());
}

QString Initials::ofBank(const QString &name)
{
    const QStringList pieces = name.trimmed().split(u'(');
    if (pieces.size() < 2)
        return QString();
    // The code is what stands between the first "(" and the next one: "Meezan Bank(MEZ)" leaves
    // "MEZ)" and gives "MEZ-", while "Bank(A)(B)" gives "A-".
    return QString(pieces.at(1)).remove(u')') + u'-';
}

QString Initials::ofBankParty(const QString &name)
{
    const QString whole = name.trimmed().toLower();
    if (whole == QLatin1String("jazzcash"))
        return QStringLiteral("JC-");
    if (whole == QLatin1String("easypaisa"))
        return QStringLiteral("EP-");
    if (whole == QLatin1String("pelmocash"))
        return QStringLiteral("PC-");
    // The wallets match by whole name in any case, so "JazzCash(X)" is no wallet name and ends
    // here as "X-".
    const QString code = ofBank(name);
    return code.isEmpty() ? QStringLiteral(" ") : code;
}
