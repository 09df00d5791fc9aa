// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The catalogue data files as the source tree holds them, for the tests that
// hold the generated tables against them rather than trusting the generator.
namespace CatalogueFiles {

inline QString sourcePath(const QString &relative)
{
    return qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + u'/' + relative;
}

// catalogues/<code>.json, or an empty object when it cannot be read.
inline QJsonObject catalogue(const QString &code)
{
    QFile file(sourcePath(QStringLiteral("src/l10n/catalogues/") + code + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The keys the program reads, or none when the list cannot be read.
inline QStringList readKeys()
{
    QFile file(sourcePath(QStringLiteral("src/l10n/catalogues/readkeys.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList keys;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        if (const QString key = line.trimmed(); !key.isEmpty())
            keys.append(key);
    return keys;
}

// The text a data file gives for a key, following references the way the
// generator does.
inline QString resolved(const QString &code, const QString &key)
{
    const QJsonValue value = catalogue(code).value(key);
    if (!value.isObject())
        return value.toString();
    const QJsonObject reference = value.toObject();
    return reference.value(QLatin1String("prefix")).toString()
        + resolved(reference.value(QLatin1String("ref")).toString(), key)
        + reference.value(QLatin1String("suffix")).toString();
}

} // namespace CatalogueFiles
