// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "apimanager.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// Renewal of the login token after a 401, and the rule that a step is run
// again at most once per renewal: a service that keeps answering 401 cannot
// make a step loop.
class TokenRenewal
{
public:
    TokenRenewal() = delete;

    // Asks for a new login token; on success it becomes the session's token and
    // the preference `LoginToken`. False when the service refused or no answer came.
    static QCoro::Task<bool> renewLoginToken();

    using Step = std::function<QCoro::Task<ApiResult>()>;
    // Runs `step`; when its envelope says 401, renews the token once and runs the
    // step once more. Returns the last result.
    static QCoro::Task<ApiResult> runStep(QString stepName, Step step);
};
