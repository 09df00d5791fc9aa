// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "networkimage.h"

#include "kitlog.h"

#include <networkaccess.h>

#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace {

// Loads a picture by address and hands it to a callback, through the installed fetcher or else
// over HTTP. An address that is not valid http or https is answered with a null image before
// load() returns.
QCoro::Task<> fetchOverHttp(QString address, NetworkImage::Done done)
{
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        done(QImage());
        co_return;
    }
    const HttpResponse response = co_await NetworkAccess::send("GET", QNetworkRequest(url), {}, 30000);
    // Stays null when the request fails or the body cannot be decoded, so the callback still runs.
    QImage image;
    if (response.isSuccess())
        image.loadFromData(response.body);
    else
        qCDebug(lcKit) << "picture not loaded:" << response.status;
    done(image);
}

} // namespace

void NetworkImage::load(const QString &address, QObject *receiver, Done done)
{
    // Tested when the answer arrives, not when the load starts.
    const QPointer<QObject> guard(receiver);
    Done guarded = [guard, done = std::move(done)](const QImage &image) {
        if (guard)
            done(image);
    };
    if (fetcher)
        fetcher(address, std::move(guarded));
    else
        fetchOverHttp(address, std::move(guarded));
}
