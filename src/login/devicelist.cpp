// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "devicelist.h"

#include <jsonorder.h>
#include <textform.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QVariant>

// Reads a device list's JSON text into nodes in the text's own order. Qt parses the values but
// sorts the keys, so parse() takes the order from a second scan by JsonOrder and looks each value
// up in Qt's object; text() then reads single fields of such a node.
std::optional<QList<DeviceNode>> DeviceList::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    QList<DeviceNode> nodes;
    QStringList seen;
    for (const JsonOrder::Member &member : JsonOrder::members(json)) {
        const QString &key = member.key;
        // A key written twice keeps its first place and yields one node; a scanned key that Qt's
        // object does not hold is passed over.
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
