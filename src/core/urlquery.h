// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The query of a service address, in the order the peer expects its keys.
class UrlQuery
{
public:
    UrlQuery() = delete;

    // "key=value&..." with each value percent-encoded (a "+" of a phone or a
    // "&" of a typed code reaches the peer as written); keys as given.
    static QString of(const QList<QPair<QString, QString>> &items);
};
