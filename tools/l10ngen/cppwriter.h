// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Writes the C++ sources of the localization library: the class S with one
// getter per read key, one catalogue source per data file, and the table
// through which the framework finds the generated catalogues.
class CppWriter
{
public:
    // A u"..." literal of text; everything outside printable ASCII is escaped.
    static QString literal(const QString &text);
    // The getter of a key: the key itself, or with a trailing underscore where
    // the key is a C++ keyword or a name S already uses.
    static QString getterName(const QString &key);

    static QByteArray gettersHeader(const QStringList &readKeys);
    static QByteArray gettersSource(const QStringList &readKeys, const QMap<QString, QString> &english);
    static QByteArray catalogueSource(const QString &namespaceName, const QString &code,
                                      const QMap<QString, QString> &texts);
    static QByteArray indexSource(const QString &namespacePrefix, const QStringList &codes);

    // Leaves an unchanged file alone so that its dependants are not rebuilt.
    static bool writeIfChanged(const QString &path, const QByteArray &content, QString *error);
};
