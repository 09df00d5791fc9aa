// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "apimanager.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QObject;

// Renewal of the login token after a 401, and the bounds that keep a service
// that keeps answering 401 from making a step loop.
class TokenRenewal
{
public:
    TokenRenewal() = delete;

    // What a renewal that names a step came to.
    enum class Outcome {
        NotRenewed, // the service refused, or no answer came
        Gone,       // the context went while the renewal ran; nothing looked up
        NoStep,     // the scope has no step of that name (or the name is empty)
        TooOften,   // the step was started again too often; not started
        Started,
    };
    using Start = std::function<void()>;
    // The step of a name in one scope, ready to start; empty when the scope
    // has none. Names compare exactly, letter case included.
    using Lookup = std::function<Start(const QString &stepName)>;

    // After a 401: renews the login token once, then looks `stepName` up and
    // starts it (not awaited), unless `scope`'s step of that name was started
    // kRenewalsPerWindow times within kRenewalWindowSeconds. With a `context`,
    // the step is looked up only while the context lives.
    static QCoro::Task<Outcome> renewAndStart(QString scope, QString stepName, Lookup lookup,
                                              QObject *context = nullptr);
    static void resetRenewalCounts();
    static constexpr int kRenewalsPerWindow = 3;
    static constexpr int kRenewalWindowSeconds = 300;

    // Asks for a new login token; on success it becomes the session's token and
    // the preference `LoginToken`. False when the service refused or no answer came.
    static QCoro::Task<bool> renewLoginToken();

    using Step = std::function<QCoro::Task<ApiResult>()>;
    // Runs `step`; when its envelope says 401, renews the token once and runs the
    // step once more. Returns the last result.
    static QCoro::Task<ApiResult> runStep(QString stepName, Step step);
};
