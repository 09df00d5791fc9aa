// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "networkaccess.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The login-token renewal at the REST API version 1.
class NetworkManager2
{
public:
    static NetworkManager2 &instance();

    // std::nullopt when no response arrived at all.
    QCoro::Task<std::optional<HttpResponse>> callApi(QString loginToken);

    static constexpr int kTimeoutMs = 600 * 1000;

private:
    NetworkManager2() = default;
};
