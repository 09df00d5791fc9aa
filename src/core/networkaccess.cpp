// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "networkaccess.h"

#include "corelog.h"
#include "logsafety.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

namespace {

QCoro::Task<HttpResponse> finish(QByteArray method, QNetworkReply *reply)
{
    const QPointer<QNetworkReply> guard(reply);
    const std::shared_ptr<bool> tooLarge = NetworkAccess::capAnswer(reply, NetworkAccess::maxAnswerBytes);
    co_await reply;
    HttpResponse out;
    if (!guard) {
        out.errorText = QStringLiteral("request dropped");
        co_return out;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.hasResponse = status.isValid();
    out.status = status.toInt();
    out.error = reply->error();
    if (*tooLarge) {
        out.refused = true;
        out.errorText = QStringLiteral("the answer is larger than %1 bytes").arg(NetworkAccess::maxAnswerBytes);
    } else if (out.error == QNetworkReply::InsecureRedirectError) {
        out.refused = true;
        out.errorText = QStringLiteral("a redirect to another origin was not followed");
    } else {
        out.body = reply->readAll();
        // The transfer time-out aborts the reply; only the size cap aborts it otherwise.
        out.timedOut = out.error == QNetworkReply::TimeoutError
                       || out.error == QNetworkReply::OperationCanceledError;
        if (out.error != QNetworkReply::NoError)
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
    co_return out;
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
    QNetworkReply *reply = nullptr;
    if (method == "GET")
        reply = manager().get(request);
    else if (method == "DELETE" && body.isEmpty())
        reply = manager().deleteResource(request);
    else
        reply = manager().sendCustomRequest(request, method, body);
    co_return co_await finish(method, reply);
}

QCoro::Task<HttpResponse> NetworkAccess::postForm(QNetworkRequest request, FormFields fields,
                                                  int timeoutMs)
{
    request.setTransferTimeout(timeoutMs);
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    // The form decides its own content type (with the boundary).
    request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    QNetworkReply *reply = manager().post(request, multipart);
    multipart->setParent(reply);
    co_return co_await finish("POST", reply);
}
