// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "networkaccess.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Form POSTs to the service's web endpoints (token exchange, wallet, PIN link).
class NetworkManager
{
public:
    static NetworkManager &instance();

    // No response at all (connection refused, host unknown) gives std::nullopt.
    QCoro::Task<std::optional<HttpResponse>> callApi(bool form, bool apiHost, QString path,
                                                     std::optional<FormFields> formData = {},
                                                     bool isLoading = true);

    // The address a path goes to.
    static QString addressFor(bool apiHost, const QString &path);

    // A hung request must not hold its caller for ever.
    static constexpr int kTimeoutMs = 600 * 1000;

private:
    NetworkManager() = default;
};
