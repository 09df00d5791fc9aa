// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "apimanager.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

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

// One renewal per page of a download: a page refused again right after its
// renewal ends the download instead of renewing once more. Each download
// holds one; `page` names the request (its address, or a step and address).
class PageRenewal
{
public:
    enum class Result {
        Started, // renewed; the step runs again
        Ended,   // the same page refused again, or not renewed: the download ends
        Gone,    // the download's owner went meanwhile
    };

    // False, and the page forgotten, when `page` is the page renewed last;
    // else the page is noted and true.
    bool mayRenew(const QString &page);
    // A page was answered with something other than 401, or the download ended.
    void reset() { m_page.reset(); }

    // After a 401 on `page`: TokenRenewal::renewAndStart unless the page was
    // just renewed. `owner` holds this guard; once it is gone nothing is touched.
    QCoro::Task<Result> renew(QString scope, QString stepName, QString page,
                              TokenRenewal::Lookup lookup, QObject *owner);

private:
    std::optional<QString> m_page;
};
