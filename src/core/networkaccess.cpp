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
    co_await reply;
    HttpResponse out;
    if (!guard) {
        out.errorText = QStringLiteral("request dropped");
        co_return out;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    out.hasResponse = status.isValid();
    out.status = status.toInt();
    out.body = reply->readAll();
    out.error = reply->error();
    // The transfer time-out aborts the reply; no one else aborts ours.
    out.timedOut = out.error == QNetworkReply::TimeoutError
                   || out.error == QNetworkReply::OperationCanceledError;
    if (out.error != QNetworkReply::NoError)
        out.errorText = LogSafety::replyError(reply);
    qCDebug(lcCore).noquote() << LogSafety::describe(method, reply->url(), out.status)
                             << (out.timedOut ? "timed out" : "");
    reply->deleteLater();
    co_return out;
}

} // namespace

QNetworkAccessManager &NetworkAccess::manager()
{
    static QNetworkAccessManager *nam = [] {
        auto *m = new QNetworkAccessManager();
        // Keep Qt's TLS verification; redirects stay on the same scheme.
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return m;
    }();
    return *nam;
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
