// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class QNetworkAccessManager;

// What came back from one HTTP exchange.
struct HttpResponse
{
    bool hasResponse = false; // an HTTP status line arrived
    int status = 0;
    QByteArray body;
    bool timedOut = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText; // safe to log: no query, no body
    // The answer was not taken: larger than NetworkAccess::maxAnswerBytes, or
    // a redirect to another origin. `body` is empty then, so nothing parses it.
    bool refused = false;

    bool isSuccess() const { return hasResponse && status >= 200 && status < 300; }
};

using FormFields = QList<QPair<QString, QString>>;

// The one HTTP client of the process, awaited on the UI thread's event loop.
class NetworkAccess
{
public:
    NetworkAccess() = delete;

    // Redirects are followed within one origin only: the bearer token, the
    // Firebase `auth` and the other credentials of a request never reach a host
    // the answer names. send() and postForm() follow them themselves, at most
    // ten in a row, so no redirect answer's body ends up in the final one.
    static QNetworkAccessManager &manager();

    // Sends and awaits the answer. `timeoutMs` bounds both the wait for each
    // next byte and, on AppTimer's clock, the whole exchange (redirects
    // included); either ends it as timed out. 0 sets no time-out. Logs
    // method, path and status only.
    static QCoro::Task<HttpResponse> send(QByteArray method, QNetworkRequest request,
                                          QByteArray body = {}, int timeoutMs = 0);
    // A multipart form POST.
    static QCoro::Task<HttpResponse> postForm(QNetworkRequest request, FormFields fields,
                                              int timeoutMs = 0);

    // The largest answer body taken; a larger one is stopped as it arrives.
    static inline qint64 maxAnswerBytes = 50 * 1024 * 1024;
    // Stops `reply` once its announced or received size passes `cap`; the
    // returned flag tells afterwards whether it did.
    static std::shared_ptr<bool> capAnswer(QNetworkReply *reply, qint64 cap);
};
