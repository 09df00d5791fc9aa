// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One node of an account's device list.
struct DeviceNode
{
    QString key;
    QJsonObject fields;
};

// The account's device list as the realtime database sends it. The nodes keep
// the order of the answer (a QJsonObject sorts its keys), because the later of
// two nodes of one device decides its rights.
class DeviceList
{
public:
    DeviceList() = delete;

    // The members of a JSON object text, in the text's order; nullopt when the
    // text is not a JSON object. A node that is not an object has no fields.
    static std::optional<QList<DeviceNode>> parse(const QByteArray &json);
    // A field's text form (TextForm::ofJson); nullopt when the field is
    // absent, null, an object or an array.
    static std::optional<QString> text(const QJsonObject &node, const QString &field);
};
