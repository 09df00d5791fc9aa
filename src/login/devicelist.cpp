// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "devicelist.h"

#include <textform.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QVariant>

namespace {

void skipSpace(const QByteArray &json, qsizetype &at)
{
    while (at < json.size() && (json[at] == ' ' || json[at] == '\t' || json[at] == '\n'
                                || json[at] == '\r'))
        ++at;
}

// Moves past a string literal that starts at `at`; false when it is not closed.
bool skipString(const QByteArray &json, qsizetype &at)
{
    for (++at; at < json.size(); ++at) {
        if (json[at] == '\\')
            ++at;
        else if (json[at] == '"') {
            ++at;
            return true;
        }
    }
    return false;
}

// Moves past one value of a text the JSON parser has already accepted.
void skipValue(const QByteArray &json, qsizetype &at)
{
    int depth = 0;
    while (at < json.size()) {
        const char c = json[at];
        if (c == '"') {
            if (!skipString(json, at))
                return;
            if (depth == 0)
                return;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return; // the end of the enclosing object
            if (--depth == 0) {
                ++at;
                return;
            }
        } else if (depth == 0 && c == ',') {
            return;
        }
        ++at;
    }
}

// The member names of the object text, in order.
QStringList memberOrder(const QByteArray &json)
{
    QStringList names;
    qsizetype at = 0;
    skipSpace(json, at);
    if (at >= json.size() || json[at] != '{')
        return names;
    ++at;
    while (at < json.size()) {
        skipSpace(json, at);
        if (at >= json.size() || json[at] != '"')
            break;
        const qsizetype start = at;
        if (!skipString(json, at))
            break;
        // The parser decodes the escapes of the name.
        const QJsonDocument name = QJsonDocument::fromJson('[' + json.mid(start, at - start) + ']');
        names.append(name.array().at(0).toString());
        skipSpace(json, at);
        if (at >= json.size() || json[at] != ':')
            break;
        ++at;
        skipSpace(json, at);
        skipValue(json, at);
        skipSpace(json, at);
        if (at >= json.size() || json[at] != ',')
            break;
        ++at;
    }
    return names;
}

} // namespace

std::optional<QList<DeviceNode>> DeviceList::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    QList<DeviceNode> nodes;
    QStringList seen;
    for (const QString &key : memberOrder(json)) {
        if (seen.contains(key) || !object.contains(key))
            continue;
        seen.append(key);
        nodes.append(DeviceNode{key, object.value(key).toObject()});
    }
    // Whatever the scan missed still counts, after the rest.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (!seen.contains(it.key()))
            nodes.append(DeviceNode{it.key(), it.value().toObject()});
    return nodes;
}

std::optional<QString> DeviceList::text(const QJsonObject &node, const QString &field)
{
    const QJsonValue value = node.value(field);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return TextForm::ofJson(value);
}
