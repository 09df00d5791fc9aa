// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Addresses in the realtime database built from values such as a phone number,
// a device id or a device key. Each segment is checked and percent-encoded, so
// a value can never reach another node than the one it names.
class RtdbPath
{
public:
    RtdbPath() = delete;

    // A segment the database accepts: not empty, at most 768 bytes, none of
    // ". $ # [ ] /" and no control characters.
    static bool isValidSegment(const QString &segment);
    // root + "/" + encoded segments + ".json", or std::nullopt for a bad segment.
    // `auth` (an id token) goes into the query when not empty.
    static std::optional<QUrl> url(const QStringList &segments, const QString &auth = {});
};
