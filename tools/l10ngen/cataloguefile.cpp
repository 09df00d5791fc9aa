// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cataloguefile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

// Loads translation catalogues and key lists, and merges texts that one catalogue borrows from
// another. CatalogueFile::load parses a JSON file and sorts its entries into plain texts and
// pending references, while a second scan of the raw bytes finds repeated keys. Once the
// catalogues are loaded, resolveReferences turns pending references into texts across the whole
// list and returns its own errors, apart from those each file collected. KeyListFile::load reads a
// plain list, one key per line, under the same key rule.
static bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Clears the earlier results first, so an object can be loaded again. Unreadable or unparsable
// input returns at once with nothing stored; later problems are collected so one run reports them
// together, and a false result can therefore leave entries behind.
bool CatalogueFile::load(const QString &path)
{
    m_path = path;
    m_texts.clear();
    m_references.clear();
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

    // Runs only after the parse succeeded, because the scan does no syntax checks of its own.
    findRepeatedKeys(raw);
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!isValidKey(it.key()))
            error(u"invalid key \"%1\": keys are 2 to 230 of A-Z a-z 0-9 _, not starting with a digit"_s.arg(it.key()));
        // A key lands in m_references or m_texts, not in both; resolveReferences relies on this to
        // tell a pending text from a finished one.
        if (it.value().isObject())
            readReference(it.key(), it.value().toObject());
        else if (!it.value().isString())
            error(u"the text of \"%1\" is neither a string nor a reference"_s.arg(it.key()));
        else
            m_texts.insert(it.key(), it.value().toString());
    }
    // The "x" lets the key pattern serve for codes that are one letter long or start with a digit.
    // For "a.b.json" the code is "a.b", and its dot is rejected.
    if (code().isEmpty() || !isValidKey(u"x"_s + code()))
        error(u"the file name must be <locale code>.json, with a code of letters, digits and _"_s);
    return m_errors.isEmpty();
}

// Stores the reference only if every member is known and a string. Absent members read as empty
// strings, so a missing "ref" is caught by the empty check below.
void CatalogueFile::readReference(const QString &key, const QJsonObject &object)
{
    Reference reference;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known = it.key() == "ref"_L1 || it.key() == "prefix"_L1 || it.key() == "suffix"_L1;
        if (!known || !it.value().isString()) {
            error(u"the reference of \"%1\" has a member \"%2\" other than the texts ref, prefix and suffix"_s
                      .arg(key, it.key()));
            return;
        }
    }
    reference.code = object.value("ref"_L1).toString();
    reference.prefix = object.value("prefix"_L1).toString();
    reference.suffix = object.value("suffix"_L1).toString();
    if (reference.code.isEmpty()) {
        error(u"the reference of \"%1\" names no catalogue"_s.arg(key));
        return;
    }
    m_references.insert(key, reference);
}

QStringList CatalogueFile::resolveReferences(QList<CatalogueFile> &catalogues)
{
    // The map points into the list's own elements, so the list must not grow, shrink or be
    // reordered while it is in use.
    QHash<QString, CatalogueFile *> byCode;
    for (CatalogueFile &catalogue : catalogues)
        byCode.insert(catalogue.code(), &catalogue);

    // A reference may point at a text that is itself a reference (fa to ur to
    // en), so resolve in rounds until a round resolves nothing.
    bool progress = true;
    // Each further round needs at least one erased reference, so circles end the loop too. With fa
    // to ur (prefix " "), ur to en and en "Name", visited in that order, round one gives ur
    // "Name", round two gives fa " Name", and round three changes nothing.
    while (progress) {
        progress = false;
        for (CatalogueFile &catalogue : catalogues) {
            for (auto it = catalogue.m_references.begin(); it != catalogue.m_references.end();) {
                const CatalogueFile *target = byCode.value(it->code);
                if (target && target->m_texts.contains(it.key())) {
                    catalogue.m_texts.insert(it.key(), it->prefix + target->m_texts.value(it.key()) + it->suffix);
                    // The insert above still reads the reference through the iterator, so erasing
                    // comes last; erase returns the next entry.
                    it = catalogue.m_references.erase(it);
                    progress = true;
                } else {
                    ++it;
                }
            }
        }
    }

    // Whatever is still pending could not be resolved, and each such reference yields exactly one
    // error.
    QStringList errors;
    for (const CatalogueFile &catalogue : std::as_const(catalogues)) {
        for (auto it = catalogue.m_references.begin(); it != catalogue.m_references.end(); ++it) {
            const CatalogueFile *target = byCode.value(it->code);
            if (!target)
                errors.append(u"%1: \"%2\" refers to the catalogue \"%3\", which is not built"_s.arg(
                    catalogue.path(), it.key(), it->code));
            else if (target->m_references.contains(it.key()))
                errors.append(u"%1: \"%2\" refers to \"%3\" in a circle of references"_s.arg(
                    catalogue.path(), it.key(), it->code));
            else
                errors.append(u"%1: \"%2\" refers to the \"%3\" text of a key that %4 lacks"_s.arg(
                    catalogue.path(), it.key(), it->code, target->path()));
        }
    }
    return errors;
}

QString CatalogueFile::code() const
{
    return QFileInfo(m_path).completeBaseName();
}

// One leading character plus 1 to 229 more gives the 2 to 230 of the error message. Unlike $, \z
// does not accept a trailing newline.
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
            // Skips the whole string so that braces inside it don't alter the depth. A backslash
            // also skips the character after it, so \" doesn't end the string.
            for (++i; i < raw.size() && raw.at(i) != '"'; ++i) {
                if (raw.at(i) == '\\')
                    ++i;
            }
            // Looks ahead with a separate index, leaving line breaks before the colon for the
            // outer loop to count.
            qsizetype next = i + 1;
            while (next < raw.size() && isJsonSpace(raw.at(next)))
                ++next;
            // Only a string followed by a colon is a key, and depth 1 leaves out the members of
            // reference objects.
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

// Keeps the keys in file order. Invalid and repeated keys are reported but still added, so the
// list is clean only when this returns true.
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
        // Blank lines are skipped after being counted, so reported line numbers match the file.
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
