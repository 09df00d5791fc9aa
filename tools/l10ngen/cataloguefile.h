// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// One catalogue data file: a JSON object from text key to text. Loading checks
// what QJsonDocument cannot (a repeated key, which it silently drops) and the
// shape of every key; problems are collected in errors().
class CatalogueFile
{
public:
    bool load(const QString &path);

    QString path() const { return m_path; }
    // The locale code, taken from the file name: "en" for en.json.
    QString code() const;
    // Keys iterate in ascending UTF-16 code-unit order.
    const QMap<QString, QString> &texts() const { return m_texts; }
    const QStringList &errors() const { return m_errors; }

    static bool isValidKey(const QString &key);

private:
    void findRepeatedKeys(const QByteArray &raw);
    void error(const QString &message);

    QString m_path;
    QMap<QString, QString> m_texts;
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
