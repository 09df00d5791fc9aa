// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "photoupload.h"
#include "uploadlog.h"
#include "uploadvalues.h"

#include <hostsettings.h>
#include <logsafety.h>
#include <networkaccess.h>
#include <session.h>
#include <sqlhelper.h>

#include <QFile>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

namespace {
// Finds the local file of a photo, sends it to the web root and builds the batches that later post
// the photo rows. The photo pass asks fileToSend for a name, awaits sendFile and lets report
// decide whether the ledger-photo step starts at once. Session::photoRequestOpen is shared between
// them: sendFile holds it and fileToSend offers no file while it is set. PhotoFlight keeps the
// ledger-photo step to one run at a time and folds starts that come meanwhile into a single rerun.
constexpr int kNameLength = 13;
const QString kJpg = QStringLiteral(".jpg");
} // namespace

// Takes the 13 characters before the first ".jpg", or the last 13 if there is none.
// "/data/img_1700000000000.jpg" gives "1700000000000.jpg"; "/pics/shop.jpg" has only 10 characters
// before the ending and gives nothing.
std::optional<QString> PhotoUpload::fileName(const QString &localPath)
{
    const qsizetype end = localPath.indexOf(kJpg);
    const QString stem = end < 0 ? localPath : localPath.left(end);
    if (stem.size() < kNameLength)
        return std::nullopt;
    return stem.right(kNameLength) + kJpg;
}

// Tries the 13-character name first, then the full last part of the path. For
// "/storage/pics/shop.jpg" the first try is "age/pics/shop.jpg"; if that does not exist,
// "shop.jpg" is looked for.
std::optional<QString> PhotoUpload::storedFileName(const QString &folder, const QString &localPath)
{
    const std::optional<QString> name = fileName(localPath);
    if (name && QFile::exists(folder + *name))
        return name;
    const qsizetype end = localPath.indexOf(kJpg);
    const QString stored = (end < 0 ? localPath : localPath.left(end)).section(u'/', -1) + kJpg;
    // A path with nothing between the last slash and the ending gives a bare ".jpg", which the
    // size test turns away.
    if (stored.size() > kJpg.size() && QFile::exists(folder + stored))
        return stored;
    return std::nullopt;
}

std::optional<QString> PhotoUpload::fileToSend(const ImageModel &photo, const QString &folder)
{
    // The empty folder must be caught before the lookup. Otherwise every photo would seem to have
    // lost its file and its row would be cleared below.
    if (photo.localPath.isEmpty() || photo.localPath == QLatin1String("deleted") || folder.isEmpty())
        return std::nullopt;
    const std::optional<QString> name = storedFileName(folder, photo.localPath);
    if (!name) {
        // Kept pending, it would refuse the logout for ever.
        const QString id = photo.id.toString();
        qCWarning(lcUpload) << "photo" << id << "has no file in the photo folder: it is not uploaded";
        if (SQLHelper::clearMissingPhotoFile(id) < 0)
            qCWarning(lcUpload) << "photo" << id << "still waits";
        return std::nullopt;
    }
    // Tested after the lookup, so a row whose file is gone is cleared even while another request
    // is open. A row with a file is left unchanged for a later pass.
    if (Session::photoRequestOpen)
        return std::nullopt;
    return name;
}

// True tells the pass to start the ledger-photo step itself. A stored file needs no such start
// because getUrl makes one for each address, and a refusal or an HTTP error starts none.
bool PhotoUpload::report(const PhotoFileAnswer &answer)
{
    switch (answer.kind) {
    case PhotoFileAnswer::Kind::Stored:
    case PhotoFileAnswer::Kind::Refused:
        qCDebug(lcUpload).noquote() << "Files uploaded successfully" << answer.text;
        return false;
    case PhotoFileAnswer::Kind::HttpStatus:
        qCDebug(lcUpload).noquote() << "Request failed with status:" << answer.text;
        return false;
    case PhotoFileAnswer::Kind::Failed:
        qCDebug(lcUpload).noquote() << "photo upload failed:" << answer.text;
        return true;
    }
    return false;
}

// The strings are taken by value because the coroutine still needs its own copies after it is
// suspended. Exits that set only text leave kind at its initial value.
QCoro::Task<PhotoFileAnswer> PhotoUpload::sendFile(QString filePath, QString fileName)
{
    PhotoFileAnswer answer;
    Session::photoRequestOpen = true;
    // Clears the flag on every way out, early returns included; left set, it would keep fileToSend
    // from offering any further photo.
    const auto closed = qScopeGuard([] { Session::photoRequestOpen = false; });

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        answer.text = QStringLiteral("the photo file cannot be read");
        co_return answer;
    }
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"images[0]\"; filename=\"%1\"").arg(fileName));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    filePart.setBody(file.readAll());
    form->append(filePart);
    QHttpPart phonePart;
    phonePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"phone\""));
    phonePart.setBody(Session::phone.toUtf8());
    form->append(phonePart);

    QNetworkRequest request(QUrl(HostSettings::webRoot() + QLatin1String(kFilePath)));
    request.setTransferTimeout(UploadFrame::photoTimeoutMs);
    QNetworkReply *reply = NetworkAccess::manager().post(request, form);
    // The form must exist until the request has been sent. As a child of the reply it is deleted
    // together with it.
    form->setParent(reply);
    const QPointer<QNetworkReply> guard(reply);
    const std::shared_ptr<bool> tooLarge = NetworkAccess::capAnswer(reply, NetworkAccess::maxAnswerBytes);
    co_await reply;
    // The reply can be destroyed during the wait, and the QPointer is then null. Even deleteLater
    // would touch a dead object, so this test comes first.
    if (!guard) {
        answer.text = QStringLiteral("request dropped");
        co_return answer;
    }
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer came, such as after a timeout or a broken connection.
    if (!status.isValid()) {
        answer.text = LogSafety::replyError(reply);
        co_return answer;
    }
    answer.status = status.toInt();
    // Comes before the body is read, so an answer cut off at the limit is not parsed as if it were
    // whole.
    if (*tooLarge) {
        answer.text = QStringLiteral("the answer is larger than %1 bytes").arg(NetworkAccess::maxAnswerBytes);
        co_return answer;
    }
    const QByteArray body = reply->readAll();
    if (answer.status != 200) {
        answer.kind = PhotoFileAnswer::Kind::HttpStatus;
        answer.text = QString::number(answer.status);
        co_return answer;
    }
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject object = document.object();
    const QJsonValue code = object.value(QLatin1String("code"));
    const QJsonValue data = object.value(QLatin1String("data"));
    if (!document.isObject() || !code.isDouble() || !data.isArray()) {
        answer.text = QStringLiteral("the answer is not the photo answer object");
        co_return answer;
    }
    // The addresses stay out of the log: the status and the start of the answer only.
    answer.text = LogSafety::refusedAnswer(answer.status, body);
    // The HTTP status and the code inside the body are separate: HTTP 200 with code 400 in the
    // JSON ends here as Refused, and its data is not read.
    if (code.toInt() != 200) {
        answer.kind = PhotoFileAnswer::Kind::Refused;
        co_return answer;
    }
    answer.kind = PhotoFileAnswer::Kind::Stored;
    for (const QJsonValue &address : data.toArray()) {
        // Entries that are not strings are skipped, so a stored file can come back with fewer
        // addresses than the list has entries, or with none.
        if (address.isString())
            answer.addresses.append(address.toString());
    }
    co_return answer;
}

UploadBatch PhotoUpload::batch(UploadBodies::PhotoBook book, QList<QVariantMap> rows,
                               const QString &deviceId)
{
    // A row whose file is not uploaded yet waits for the photo pass.
    const auto fileNotUploaded = [](const QVariantMap &row) {
        return UploadValues::text(row, QStringLiteral("storage_path")).isEmpty();
    };
    return UploadFrame::batchOf(std::move(rows),
                                {QStringLiteral("TransactionImages"), UploadBodies::photoOwnerAlias(book), true,
                                 fileNotUploaded},
                                [book, &deviceId](const QVariantMap &row, const QString &offlineId) {
                                    return UploadBodies::photo(book, row, offlineId, deviceId);
                                });
}

// A refused start is remembered, not queued. If enter(true) and enter(false) both arrive during a
// run, one rerun follows, with the chain, because a single chained start is enough to set
// m_againChain.
bool PhotoFlight::enter(bool chain)
{
    if (m_running) {
        m_again = true;
        m_againChain = m_againChain || chain;
        return false;
    }
    m_running = true;
    return true;
}

PhotoFlight::Seat::Seat(PhotoFlight &flight, Rerun rerun)
    : m_flight(flight)
    , m_rerun(std::move(rerun))
{
}

// Ending the seat here covers each co_return of the step, so a failed request cannot leave the
// flight marked as running. A kept seat changes nothing: the next batch continues the same flight
// and does not call enter.
PhotoFlight::Seat::~Seat()
{
    if (m_kept)
        return;
    // Must be cleared before the rerun is handed on, or its enter would be refused and only note
    // yet another rerun.
    m_flight.m_running = false;
    if (m_flight.m_again) {
        // An owed rerun takes the place of m_next. With m_next set it runs with the chain, so the
        // follower is started at the end of the rerun and not twice.
        const bool chain = m_flight.m_againChain || bool(m_next);
        m_flight.m_again = false;
        m_flight.m_againChain = false;
        // Copies the callback and the flag, since the seat no longer exists when the lambda runs
        // later.
        UploadFrame::handOn([rerun = m_rerun, chain] { rerun(chain); });
        return;
    }
    if (m_next)
        UploadFrame::handOn(m_next);
}
