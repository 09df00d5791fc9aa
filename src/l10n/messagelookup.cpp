// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "messagelookup.h"

// The pairs are static literals, so the map refers to them instead of copying.
static QMap<QString, QString> fromPairs(std::span<const QStringView> pairs)
{
    QMap<QString, QString> map;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const QStringView key = pairs[i];
        const QStringView text = pairs[i + 1];
        // The keys arrive sorted: appending at the end is the cheap insertion.
        map.insert(map.cend(), QString::fromRawData(key.data(), key.size()),
                   QString::fromRawData(text.data(), text.size()));
    }
    return map;
}

// pairs alternates key and text, the keys in ascending UTF-16 code-unit order.
MessageLookup::MessageLookup(QString localeName, std::span<const QStringView> pairs)
    : localeName(std::move(localeName))
    , messages(fromPairs(pairs))
{
}

const QString *MessageLookup::lookupMessage(const QString &name) const
{
    const auto it = messages.constFind(name);
    return it == messages.cend() ? nullptr : &it.value();
}
