// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QObject;

// Fetches an attachment photo from its storage address into the photo folder
// (AppUtil::createFolderInAppDocDir), for every book. The address and the
// answer come from the service, so neither is trusted: only http(s), only a
// 2xx answer of an image type whose bytes start like a picture, at most
// maxBytes, under a name of letters, digits, "_" and "-" that stays inside
// the folder. The file is written beside its place and renamed over it whole,
// so a failed transfer leaves any earlier file alone. Writing the photo row's
// local path is the caller's.
class PhotoDownload
{
public:
    PhotoDownload() = delete;

    struct Result
    {
        bool ok = false;
        QString name;  // the file's name without ".jpg"
        QString file;  // the whole path of the file
        int status = 0;
        QString error; // why ok is false, safe to log
    };

    // The name a download of `storageUrl` is kept under: the address up to its
    // first ".jpg", split at the encoded "/" ("2F"), the last piece cut to
    // [A-Za-z0-9_-]. An address without "2F" gives its last "/" segment, cut,
    // "-" and a digest of the address, so two addresses ending alike keep two
    // files. When nothing or more than 100 characters are left, the first of
    // `fallbacks` that leaves something after the same cut, else a hash of the
    // address.
    static QString fileName(const QString &storageUrl, const QStringList &fallbacks = {});
    // An absolute http or https address with a host.
    static bool isFetchable(const QString &storageUrl);

    // GET of the address into the photo folder as `name` + ".jpg" (an empty
    // name: fileName(storageUrl)).
    static QCoro::Task<Result> fetch(QString storageUrl, QString name = {});

    // The file in `folder` that a stored photo's local name stands for: the
    // name before its first "." when it carries ".png" or ".jpg", and ".jpg".
    // "" for a photo with no file of its own yet (empty, "deleted", "null").
    static QString storedFile(const QString &folder, const QString &localPath);

    // An entry's photo records from the service's plain list at `address`; a
    // 401 renews the login token and asks once more (the bill details take the
    // keyboard focus away first). nullopt for any other answer than 200, or none.
    static QCoro::Task<std::optional<QJsonArray>> listRecords(QPointer<QObject> context,
                                                              QString address,
                                                              bool releaseFocusOn401 = false);

    // The largest photo kept; a larger answer is dropped as it arrives.
    static inline qint64 maxBytes = 16 * 1024 * 1024;
    static constexpr int kTimeoutMs = 120 * 1000;
};

// The photo slots of the entry panes, named "1", "2", "3" by their actions.
class PhotoSlots
{
public:
    PhotoSlots() = delete;
    // 1 to 3; 0 for any other text.
    static int number(const QString &slot);
};
