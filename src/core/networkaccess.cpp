// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "networkaccess.h"

#include "apptimer.h"
#include "corelog.h"
#include "logsafety.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

#include <optional>

#include <QCoro/QCoroNetworkReply>

namespace {

// Where an answer sends the request next. Qt's own following keeps the
// redirect answer's body in front of the final one when that body arrived
// first, so redirects are followed here, one exchange each.
struct Exchange
{
    HttpResponse response;
    std::optional<QUrl> next;
    bool nextAsGet = false;
};

constexpr int kMostRedirects = 10;

// The whole exchange's bound on the application's clock: the transfer
// time-out restarts on every byte, so a peer that trickles would hold the
// request for ever. `dueMs` 0: none.
std::shared_ptr<bool> endAt(QNetworkReply *reply, qint64 dueMs)
{
    auto ended = std::make_shared<bool>(false);
    if (dueMs == 0)
        return ended;
    AppTimer::singleShot(int(qMax<qint64>(0, dueMs - AppTimer::elapsedMs())), reply, [reply, ended] {
        if (reply->isFinished())
            return;
        *ended = true;
        reply->abort();
    });
    return ended;
}

qint64 dueOf(int timeoutMs)
{
    return timeoutMs > 0 ? AppTimer::elapsedMs() + timeoutMs : 0;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
                  == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

QCoro::Task<Exchange> finish(QByteArray method, QNetworkReply *reply, int hop, qint64 dueMs)
{
    const QPointer<QNetworkReply> guard(reply);
    const std::shared_ptr<bool> tooLarge = NetworkAccess::capAnswer(reply, NetworkAccess::maxAnswerBytes);
    const std::shared_ptr<bool> overdue = endAt(reply, dueMs);
    co_await reply;
    Exchange exchange;
    HttpResponse &out = exchange.response;
    if (!guard) {
        out.errorText = QStringLiteral("request dropped");
        co_return exchange;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.hasResponse = status.isValid();
    out.status = status.toInt();
    out.error = reply->error();
    const QVariant location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    const bool redirect = !*tooLarge && location.isValid()
                          && (out.status == 301 || out.status == 302 || out.status == 303
                              || out.status == 307 || out.status == 308);
    const QUrl target = redirect ? reply->url().resolved(location.toUrl()) : QUrl();
    if (*tooLarge) {
        out.refused = true;
        out.errorText = QStringLiteral("the answer is larger than %1 bytes").arg(NetworkAccess::maxAnswerBytes);
    } else if (redirect && !sameOrigin(reply->url(), target)) {
        out.refused = true;
        out.error = QNetworkReply::InsecureRedirectError;
        out.errorText = QStringLiteral("a redirect to another origin was not followed");
    } else if (redirect && hop >= kMostRedirects) {
        out.error = QNetworkReply::TooManyRedirectsError;
        out.errorText = QStringLiteral("too many redirects");
    } else if (redirect) {
        exchange.next = target;
        // A 303 asks for the target by GET; so do 301 and 302 after a POST,
        // as HTTP clients do.
        exchange.nextAsGet = (out.status == 303 && method != "GET" && method != "HEAD")
                             || ((out.status == 301 || out.status == 302) && method == "POST");
    } else {
        // An aborted reply is closed: nothing is left to read.
        if (!*overdue)
            out.body = reply->readAll();
        // The transfer time-out aborts the reply; only the size cap aborts it otherwise.
        out.timedOut = *overdue || out.error == QNetworkReply::TimeoutError
                       || out.error == QNetworkReply::OperationCanceledError;
        if (*overdue)
            out.errorText = QStringLiteral("the answer did not end in time");
        else if (out.error != QNetworkReply::NoError)
            out.errorText = LogSafety::replyError(reply);
    }
    if (out.refused)
        qCWarning(lcCore).noquote() << LogSafety::describe(method, reply->url(), out.status)
                                    << "refused:" << out.errorText;
    else
        qCDebug(lcCore).noquote() << LogSafety::describe(method, reply->url(), out.status)
                                  << (out.timedOut ? "timed out" : "");
    reply->disconnect();
    reply->deleteLater();
    co_return exchange;
}

} // namespace

QNetworkAccessManager &NetworkAccess::manager()
{
    static QNetworkAccessManager *nam = [] {
        auto *m = new QNetworkAccessManager();
        // Keep Qt's TLS verification. A redirect keeps the request's headers
        // and credentials, so it is followed only within the same origin.
        m->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        return m;
    }();
    return *nam;
}

std::shared_ptr<bool> NetworkAccess::capAnswer(QNetworkReply *reply, qint64 cap)
{
    auto stopped = std::make_shared<bool>(false);
    const auto stop = [reply, stopped] {
        if (*stopped)
            return;
        *stopped = true;
        reply->abort(); // may finish the reply here: nothing touched after it
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, cap] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            stop();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [stop, cap](qint64 received, qint64) {
                         if (received > cap)
                             stop();
                     });
    return stopped;
}

QCoro::Task<HttpResponse> NetworkAccess::send(QByteArray method, QNetworkRequest request,
                                              QByteArray body, int timeoutMs)
{
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Redirects included, the exchange ends by the same bound.
    const qint64 dueMs = dueOf(timeoutMs);
    for (int hop = 0;; ++hop) {
        QNetworkReply *reply = nullptr;
        if (method == "GET")
            reply = manager().get(request);
        else if (method == "DELETE" && body.isEmpty())
            reply = manager().deleteResource(request);
        else
            reply = manager().sendCustomRequest(request, method, body);
        Exchange exchange = co_await finish(method, reply, hop, dueMs);
        if (!exchange.next)
            co_return exchange.response;
        request.setUrl(*exchange.next);
        if (exchange.nextAsGet) {
            method = "GET";
            body.clear();
        }
    }
}

QCoro::Task<HttpResponse> NetworkAccess::postForm(QNetworkRequest request, FormFields fields,
                                                  int timeoutMs)
{
    request.setTransferTimeout(timeoutMs);
    // The form decides its own content type (with the boundary).
    request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const qint64 dueMs = dueOf(timeoutMs);
    for (int hop = 0;; ++hop) {
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto &[name, value] : fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            multipart->append(part);
        }
        QNetworkReply *reply = manager().post(request, multipart);
        multipart->setParent(reply);
        Exchange exchange = co_await finish("POST", reply, hop, dueMs);
        if (!exchange.next)
            co_return exchange.response;
        request.setUrl(*exchange.next);
        if (exchange.nextAsGet)
            co_return co_await send("GET", request, {}, timeoutMs);
    }
}
