// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cataloguefile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

static bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool CatalogueFile::load(const QString &path)
{
    m_path = path;
    m_texts.clear();
    m_errors.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error(u"cannot read: "_s + file.errorString());
        return false;
    }
    const QByteArray raw = file.readAll();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(raw, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error(u"invalid JSON at offset %1: %2"_s.arg(parseError.offset).arg(parseError.errorString()));
        return false;
    }
    if (!document.isObject()) {
        error(u"the top level must be one JSON object"_s);
        return false;
    }

    findRepeatedKeys(raw);
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!isValidKey(it.key()))
            error(u"invalid key \"%1\": keys are 2 to 230 of A-Z a-z 0-9 _, not starting with a digit"_s.arg(it.key()));
        if (!it.value().isString())
            error(u"the text of \"%1\" is not a string"_s.arg(it.key()));
        m_texts.insert(it.key(), it.value().toString());
    }
    if (code().isEmpty() || !isValidKey(u"x"_s + code()))
        error(u"the file name must be <locale code>.json, with a code of letters, digits and _"_s);
    return m_errors.isEmpty();
}

QString CatalogueFile::code() const
{
    return QFileInfo(m_path).completeBaseName();
}

bool CatalogueFile::isValidKey(const QString &key)
{
    static const QRegularExpression pattern(u"\\A[A-Za-z_][A-Za-z0-9_]{1,229}\\z"_s);
    return pattern.match(key).hasMatch();
}

// QJsonDocument keeps only one of two equal keys, so the raw text is scanned for
// the keys of the top-level object. The text was parsed already, so it is valid.
void CatalogueFile::findRepeatedKeys(const QByteArray &raw)
{
    QSet<QString> seen;
    int depth = 0;
    int line = 1;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '\n') {
            ++line;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            const qsizetype start = i;
            for (++i; i < raw.size() && raw.at(i) != '"'; ++i) {
                if (raw.at(i) == '\\')
                    ++i;
            }
            qsizetype next = i + 1;
            while (next < raw.size() && isJsonSpace(raw.at(next)))
                ++next;
            if (depth != 1 || next >= raw.size() || raw.at(next) != ':')
                continue;
            // Let the JSON parser decode the escapes of the key.
            const QByteArray token = '[' + raw.mid(start, i - start + 1) + ']';
            const QString key = QJsonDocument::fromJson(token).array().at(0).toString();
            if (seen.contains(key))
                error(u"line %1: duplicate key \"%2\""_s.arg(QString::number(line), key));
            seen.insert(key);
        }
    }
}

void CatalogueFile::error(const QString &message)
{
    m_errors.append(m_path + u": "_s + message);
}

bool KeyListFile::load(const QString &path)
{
    m_path = path;
    m_keys.clear();
    m_errors.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errors.append(path + u": cannot read: "_s + file.errorString());
        return false;
    }
    QSet<QString> seen;
    int line = 0;
    while (!file.atEnd()) {
        ++line;
        const QString key = QString::fromUtf8(file.readLine()).trimmed();
        if (key.isEmpty())
            continue;
        if (!CatalogueFile::isValidKey(key))
            m_errors.append(u"%1:%2: invalid key \"%3\""_s.arg(path, QString::number(line), key));
        if (seen.contains(key))
            m_errors.append(u"%1:%2: duplicate key \"%3\""_s.arg(path, QString::number(line), key));
        seen.insert(key);
        m_keys.append(key);
    }
    return m_errors.isEmpty();
}
