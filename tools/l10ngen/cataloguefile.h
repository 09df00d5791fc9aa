// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QJsonObject;

// One catalogue data file: a JSON object from text key to text. A text may
// instead be a reference to another catalogue's text for the same key,
// {"ref": "ur"} or {"ref": "ur", "prefix": " "}, resolved once every file is
// loaded, so that a text copied from another locale cannot drift from it. Loading checks
// what QJsonDocument cannot (a repeated key, which it silently drops) and the
// shape of every key; problems are collected in errors().
class CatalogueFile
{
public:
    bool load(const QString &path);

    QString path() const { return m_path; }
    // The locale code, taken from the file name: "en" for en.json.
    QString code() const;
    // Keys iterate in ascending UTF-16 code-unit order. Holds the references'
    // texts after resolveReferences().
    const QMap<QString, QString> &texts() const { return m_texts; }
    bool hasReferences() const { return !m_references.isEmpty(); }
    const QStringList &errors() const { return m_errors; }

    static bool isValidKey(const QString &key);
    // Replaces every reference by the text it names; answers one error per
    // reference to a catalogue or key that is not there.
    static QStringList resolveReferences(QList<CatalogueFile> &catalogues);

private:
    struct Reference
    {
        QString code;
        QString prefix;
        QString suffix;
    };

    void readReference(const QString &key, const QJsonObject &object);
    void findRepeatedKeys(const QByteArray &raw);
    void error(const QString &message);

    QString m_path;
    QMap<QString, QString> m_texts;
    QMap<QString, Reference> m_references;
    QStringList m_errors;
};

// The list of keys the application reads, one per line.
class KeyListFile
{
public:
    bool load(const QString &path);

    const QStringList &keys() const { return m_keys; }
    const QStringList &errors() const { return m_errors; }

private:
    QString m_path;
    QStringList m_keys;
    QStringList m_errors;
};
