// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QMap>
#include <QString>
#include <QStringView>

#include <span>

// The catalogue of one locale: its code and the map from text key to text.
// Filled once, when made, and only read afterwards.
class MessageLookup
{
public:
    MessageLookup(QString localeName, std::span<const QStringView> pairs);

    // The text of a key, or null when this catalogue lacks the key.
    const QString *lookupMessage(const QString &name) const;

    const QString localeName;
    // Iterates in ascending UTF-16 code-unit order of the keys.
    const QMap<QString, QString> messages;
};
