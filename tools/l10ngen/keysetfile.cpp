// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "keysetfile.h"

#include "cataloguefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Reads an optional list of keys. An absent member gives an empty list with ok true, while any
// other value that is not an array, null included, sets ok to false. Each call writes ok afresh,
// so load can reuse one variable without an earlier failure carrying over.
QStringList keyList(const QJsonValue &value, bool *ok)
{
    QStringList keys;
    *ok = value.isUndefined() || value.isArray();
    const QJsonArray array = value.toArray();
    for (const QJsonValue &key : array) {
        if (!key.isString() || !CatalogueFile::isValidKey(key.toString()))
            *ok = false;
        // A bad entry is still appended, a non-string one as an empty string, so ok alone tells
        // the caller that the list is unusable.
        keys.append(key.toString());
    }
    return keys;
}

// -1 when the member is absent; -2 when it is not a whole number.
qsizetype count(const QJsonValue &value)
{
    if (value.isUndefined())
        return -1;
    const double number = value.toDouble(-1);
    // 1075 passes as it is; 10.5 is cast to 10, differs from 10.5 and gives -2. A negative number,
    // a string or null gives -2 too, which leaves -1 to mean only an absent member.
    return value.isDouble() && number >= 0 && number == qsizetype(number) ? qsizetype(number) : -2;
}

} // namespace

bool KeySetFile::load(const QString &path)
{
    // Set before anything can fail, because error() puts m_path in front of each message. After a
    // failed read or parse m_locales stays empty, and check then reports any catalogue it is given
    // as having no key set.
    m_path = path;
    m_locales.clear();
    m_noValue.clear();
    m_errors.clear();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error(u"cannot read: "_s + file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error(u"not one JSON object: "_s + parseError.errorString());
        return false;
    }

    const QJsonObject root = document.object();
    bool ok = true;
    m_noValue = keyList(root.value("noValue"_L1), &ok);
    if (!ok)
        error(u"\"noValue\" must be a list of keys"_s);

    const QJsonObject locales = root.value("locales"_L1).toObject();
    for (auto it = locales.begin(); it != locales.end(); ++it) {
        const QJsonObject object = it.value().toObject();
        KeySet set;
        const QString from = object.value("keys"_L1).toString();
        if (from != "english"_L1 && from != "read"_L1)
            error(u"%1: \"keys\" must be \"english\" or \"read\""_s.arg(it.key()));
        set.fromReadKeys = from == "read"_L1;
        set.missing = keyList(object.value("missing"_L1), &ok);
        if (!ok)
            error(u"%1: \"missing\" must be a list of keys"_s.arg(it.key()));
        set.count = count(object.value("count"_L1));
        set.englishReadKeys = count(object.value("englishReadKeys"_L1));
        // An absent "count" arrives as -1 and is refused here, while -1 for "englishReadKeys"
        // passes and later switches that comparison off.
        if (set.count < 0 || set.englishReadKeys == -2)
            error(u"%1: \"count\" must be a whole number, and so must \"englishReadKeys\" when given"_s.arg(it.key()));
        m_locales.insert(it.key(), set);
    }
    return m_errors.isEmpty();
}

QStringList KeySetFile::check(const CatalogueFile &catalogue, const CatalogueFile &english,
                              const QStringList &readKeys) const
{
    const QString path = catalogue.path();
    const auto found = m_locales.constFind(catalogue.code());
    if (found == m_locales.constEnd())
        return {u"%1: %2 gives no key set for \"%3\""_s.arg(path, m_path, catalogue.code())};
    const KeySet &set = *found;
    // Without read keys the base set would be empty and the comparisons below would only repeat
    // this one cause, so a single message is returned instead.
    if (set.fromReadKeys && readKeys.isEmpty())
        return {u"%1: its key set is drawn from the read keys, and none are given"_s.arg(path)};

    const QStringList drawnFrom = set.fromReadKeys ? readKeys : english.texts().keys();
    const QSet<QString> base(drawnFrom.begin(), drawnFrom.end());
    const QSet<QString> missing(set.missing.begin(), set.missing.end());
    const auto &texts = catalogue.texts();

    QStringList errors;
    for (const QString &key : set.missing) {
        if (!base.contains(key))
            errors.append(u"%1: the key \"%2\" listed as missing is not in its key set"_s.arg(path, key));
        else if (texts.contains(key))
            errors.append(u"%1: the key \"%2\" is listed as missing, yet present"_s.arg(path, key));
    }
    for (const QString &key : drawnFrom) {
        if (!missing.contains(key) && !texts.contains(key))
            errors.append(u"%1: the key \"%2\" is missing without being listed as missing"_s.arg(path, key));
    }
    // Keys outside English are reported by the subset check; here only the
    // English keys a read-key catalogue must not carry.
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (set.fromReadKeys && !base.contains(it.key()) && english.texts().contains(it.key()))
            errors.append(u"%1: the key \"%2\" is not a read key"_s.arg(path, it.key()));
    }
    // The total catches what the tests by key let pass. With 1076 English keys and one listed as
    // missing, a count of 1075 agrees; a key added to both English and the catalogue makes 1076
    // and fails until the count is raised.
    if (texts.size() != set.count)
        errors.append(u"%1 holds %2 keys, expected %3"_s.arg(path, QString::number(texts.size()),
                                                            QString::number(set.count)));
    if (set.englishReadKeys >= 0) {
        qsizetype same = 0;
        for (const QString &key : readKeys) {
            const auto text = texts.constFind(key);
            // Adds 1 when the key is present with exactly the English text. With no read keys the
            // sum stays 0, so only an expected 0 passes.
            same += text != texts.constEnd() && *text == english.texts().value(key);
        }
        if (same != set.englishReadKeys)
            errors.append(u"%1: %2 read keys carry the English text, expected %3"_s.arg(
                path, QString::number(same), QString::number(set.englishReadKeys)));
    }
    return errors;
}

QStringList KeySetFile::checkNoValue(const CatalogueFile &catalogue) const
{
    QStringList errors;
    for (const QString &key : m_noValue) {
        // An absent key yields an empty string from value(), so it passes just as a present key
        // with an empty text does.
        if (!catalogue.texts().value(key).isEmpty())
            errors.append(u"%1: the key \"%2\" must never carry a value"_s.arg(catalogue.path(), key));
    }
    return errors;
}

void KeySetFile::error(const QString &message)
{
    m_errors.append(m_path + u": "_s + message);
}
