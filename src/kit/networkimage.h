// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

// A picture loaded over the network from its address (the uploaded party
// photo, the business logo). Tests put their own fetcher.
class NetworkImage
{
public:
    NetworkImage() = delete;

    using Done = std::function<void(const QImage &image)>;
    // Starts the load; `done` runs with the picture (null when it did not
    // load) unless `receiver` is gone by then.
    static void load(const QString &address, QObject *receiver, Done done);

    // Answers a load; unset, the process's HTTP client fetches the address.
    static inline std::function<void(const QString &address, Done done)> fetcher;
};
