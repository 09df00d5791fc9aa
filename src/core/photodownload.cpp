// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "photodownload.h"
#include "corelog.h"

#include "apputil.h"
#include "logsafety.h"
#include "networkaccess.h"
#include "pagewalker.h"
#include "tokenrenewal.h"
#include "uibridge.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace {

// Turns a photo's storage address into a local .jpg file and reads the lists that name such
// photos. fetch() checks the address, settles a name, starts one GET and watches it while it runs;
// the finished answer is judged once more as a whole before it is saved. Each refusal comes back
// as a Result with a reason. fileName() and storedFile() only work on text, while listRecords() is
// a separate path that reads records and saves nothing.
const QString kJpg = QStringLiteral(".jpg");

// The longest name kept; a longer one would fail on some file systems.
constexpr qsizetype kMaxName = 100;

// The letters, digits, "_" and "-" of `text`; "" when more than kMaxName remain.
QString cut(const QString &text)
{
    // Dots and slashes go too, so the result can't form a path: "../a b.c" leaves "abc". The
    // caller's text is untouched, as remove() works on a copy.
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    const QString kept = QString(text).remove(other);
    // Not shortened: two long names that share their first 100 characters would otherwise end as
    // the same file.
    return kept.size() > kMaxName ? QString() : kept;
}

// The picture formats a thumbnail can show, told by their first bytes: a
// page of HTML served as "image/png" is no photo.
bool looksLikePicture(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG\r\n\x1A\n")
           || bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")
           || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") || bytes.startsWith("BM");
}

bool isImageType(const QVariant &contentType)
{
    return contentType.toString().trimmed().toLower().startsWith(QLatin1String("image/"));
}

// Both sides are cleaned before they are compared, so a trailing slash on the folder makes no
// difference. The file must sit directly in it: a subfolder or a name starting with a dot is
// refused.
bool insideFolder(const QString &file, const QString &folder)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo info(QDir::cleanPath(file));
    return info.absolutePath() == root && !info.fileName().startsWith(u'.');
}

PhotoDownload::Result failed(PhotoDownload::Result out, const QString &why)
{
    out.ok = false;
    out.error = why;
    return out;
}

} // namespace

// Compares exact texts, where a number conversion would also take "01" or " 1".
int PhotoSlots::number(const QString &slot)
{
    if (slot == QLatin1String("1"))
        return 1;
    if (slot == QLatin1String("2"))
        return 2;
    if (slot == QLatin1String("3"))
        return 3;
    return 0;
}

// For "users%2F12%2Fbill.jpg?alt=media" the text before ".jpg" splits into "users%", "12%" and
// "bill", so the name is "bill". The result is never empty, because the last step hashes the
// address.
QString PhotoDownload::fileName(const QString &storageUrl, const QStringList &fallbacks)
{
    const qsizetype jpg = storageUrl.indexOf(kJpg);
    const QString upload = jpg < 0 ? storageUrl : storageUrl.left(jpg);
    const QStringList pieces = upload.split(QStringLiteral("2F"));
    QString name;
    if (pieces.size() > 1) {
        name = cut(pieces.constLast());
    } else if (!upload.isEmpty()) {
        // A plain address: its last segment alone would give two photos whose
        // addresses end alike one file, so a digest of the whole address follows it.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(upload.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
        // Leaves room for the dash and the 12 digest characters: 100 - 12 - 1 = 87. A segment over
        // 100 characters is already cut to nothing, and then the digest stands alone.
        const QString tail = cut(upload.section(u'/', -1)).left(kMaxName - digest.size() - 1);
        name = tail.isEmpty() ? digest : tail + u'-' + digest;
    }
    for (qsizetype i = 0; name.isEmpty() && i < fallbacks.size(); ++i)
        name = cut(fallbacks.at(i));
    if (name.isEmpty())
        name = QString::fromLatin1(
            QCryptographicHash::hash(storageUrl.toUtf8(), QCryptographicHash::Sha1).toHex());
    return name;
}

// Strict parsing refuses malformed text instead of repairing it. fetch() builds its request from
// the same trimmed, strictly parsed text, so what is checked here is what is asked for.
bool PhotoDownload::isFetchable(const QString &storageUrl)
{
    const QUrl url(storageUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QCoro::Task<PhotoDownload::Result> PhotoDownload::fetch(QString storageUrl, QString name)
{
    Result out;
    if (!isFetchable(storageUrl))
        co_return failed(out, QStringLiteral("not an http(s) address"));
    const QString folder = AppUtil::createFolderInAppDocDir();
    if (folder.isEmpty())
        co_return failed(out, QStringLiteral("no photo folder"));
    out.name = cut(name).isEmpty() ? fileName(storageUrl) : cut(name);
    // No separator is added, so the folder must end in one; without it the file would land beside
    // the folder and the next check refuses it.
    out.file = folder + out.name + kJpg;
    if (!insideFolder(out.file, folder))
        co_return failed(out, QStringLiteral("the name leaves the photo folder"));

    QNetworkRequest request{QUrl(storageUrl.trimmed(), QUrl::StrictMode)};
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = NetworkAccess::manager().get(request);
    const QPointer<QNetworkReply> guard(reply);
    // Stop a refused answer as soon as its headers or its size tell.
    const qint64 cap = maxBytes;
    // Shared by the two handlers and the code after the wait; the first reason stays, as abort()
    // can set off further signals.
    auto refusal = std::make_shared<QString>();
    const auto refuse = [reply, refusal](const QString &why) {
        if (!refusal->isEmpty())
            return;
        *refusal = why;
        reply->abort(); // may finish the reply here: nothing touched after it
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse, cap] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A redirect is the redirect policy's to follow or refuse.
        if (!status.isValid() || (status.toInt() >= 300 && status.toInt() < 400))
            return;
        if (status.toInt() < 200 || status.toInt() >= 300)
            refuse(QStringLiteral("status %1").arg(status.toInt()));
        else if (!isImageType(reply->header(QNetworkRequest::ContentTypeHeader)))
            refuse(QStringLiteral("not an image type"));
        else if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            refuse(QStringLiteral("larger than the photo limit"));
    });
    // An answer without a length header counts as 0 above and passes, so the received bytes are
    // counted as well.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [refuse, cap](qint64 received, qint64) {
                         if (received > cap)
                             refuse(QStringLiteral("larger than the photo limit"));
                     });
    co_await reply;
    if (!guard)
        co_return failed(out, QStringLiteral("request dropped"));
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = LogSafety::replyError(reply);
    const QVariant contentType = reply->header(QNetworkRequest::ContentTypeHeader);
    reply->disconnect();
    reply->deleteLater();

    // Comes before the network error, since an abort by refuse() also sets one and would hide the
    // real reason.
    if (!refusal->isEmpty())
        co_return failed(out, *refusal);
    if (error != QNetworkReply::NoError)
        co_return failed(out, errorText);
    if (out.status < 200 || out.status >= 300)
        co_return failed(out, QStringLiteral("status %1").arg(out.status));
    if (!isImageType(contentType))
        co_return failed(out, QStringLiteral("not an image type"));
    if (body.size() > cap)
        co_return failed(out, QStringLiteral("larger than the photo limit"));
    if (!looksLikePicture(body))
        co_return failed(out, QStringLiteral("the bytes are no picture"));

    // The mode is set before the bytes go in. With no direct write allowed, open() fails where no
    // temporary file can be made, and a return before commit() drops the temporary one.
    QSaveFile file(out.file);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(body) != body.size() || !file.commit())
        co_return failed(out, QStringLiteral("the file could not be written"));
    qCDebug(lcCore).noquote() << "photo kept as" << out.name + kJpg;
    out.ok = true;
    co_return out;
}

// "17.png" and "17" both give "17.jpg"; "a.b.jpg" gives "a.jpg". The folder must bring its own
// trailing slash.
QString PhotoDownload::storedFile(const QString &folder, const QString &localPath)
{
    if (localPath.isEmpty() || localPath == QLatin1String("deleted")
        || localPath == QLatin1String("null"))
        return {};
    QString name = localPath;
    if (name.contains(QLatin1String(".png")) || name.contains(kJpg))
        name = name.section(u'.', 0, 0);
    return folder + name + kJpg;
}

// Only the first pass may renew the token. A second 401 falls through to the general refusal, so a
// token the service keeps rejecting can't loop.
QCoro::Task<std::optional<QJsonArray>> PhotoDownload::listRecords(QPointer<QObject> context,
                                                                  QString address,
                                                                  bool releaseFocusOn401)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DownloadPage answer = co_await PageWalker::list(context, address);
        if (answer.ok && answer.code == 401 && attempt == 0) {
            if (releaseFocusOn401)
                UiBridge::releaseFocus();
            const bool renewed = co_await TokenRenewal::renewLoginToken();
            if (!renewed)
                co_return std::nullopt;
            continue;
        }
        if (!answer.ok || answer.code != 200) {
            qCDebug(lcCore).noquote() << "photo list not read:"
                                      << (answer.ok ? answer.answerText() : answer.error);
            co_return std::nullopt;
        }
        co_return answer.records;
    }
    co_return std::nullopt;
}
