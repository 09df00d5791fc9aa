// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerrows.h"

#include <banklogotable.h>

#include <parentclass.h>

#include <QMetaType>
#include <QStringList>

#include <array>
#include <utility>

namespace {
const QString kBillSuffix = QStringLiteral("_bill_");
}

std::optional<double> LedgerRows::decimal(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        break;
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

LedgerRows::Notes LedgerRows::splitNotes(const QString &notes)
{
    if (notes.isEmpty() || !notes.contains(kBillSuffix))
        return {notes, QString()};
    if (notes.startsWith(kBillSuffix))
        return {QString(), QString(notes).remove(kBillSuffix)};
    const QStringList pieces = notes.split(kBillSuffix);
    return {pieces.value(0), pieces.value(1)};
}

QString LedgerRows::bankCode(const QString &name)
{
    const QStringList pieces = name.trimmed().split(u'(');
    if (pieces.size() < 2)
        return QString();
    return QString(pieces.at(1)).remove(u')') + u'-';
}

QString LedgerRows::bankIcon(const QString &bankName)
{
    return BankLogoTable::assetFor(bankName);
}

QString LedgerRows::initials(const QString &name)
{
    const QStringList words = name.trimmed().split(u' ');
    QString letters = ParentClass::charAt(words.first());
    if (words.size() >= 2)
        letters += ParentClass::charAt(words.last());
    letters = letters.toUpper();
    return letters.isEmpty() ? QStringLiteral(" ") : letters;
}

QString LedgerRows::pickListPhone(const QString &stored)
{
    QString figures;
    figures.reserve(stored.size());
    for (const QChar c : stored) {
        if (c >= u'0' && c <= u'9')
            figures += c;
    }
    if (figures.size() < 4)
        return figures;
    if (figures.startsWith(QLatin1String("03")))
        return QStringLiteral("92") + figures.mid(1);
    if (figures.startsWith(QLatin1String("00")))
        return figures.mid(2);
    if (figures.startsWith(u'3'))
        return QStringLiteral("92") + figures;
    return figures;
}

QString LedgerRows::linkedPartyPath(const QString &link)
{
    if (!link.contains(QLatin1String("Transactions")))
        return QString();
    return link.split(QStringLiteral("/Transactions/")).first();
}
