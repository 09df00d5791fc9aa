// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "uploadbodies.h"
#include "uploadframe.h"

#include <imagemodel.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// How the request of one photo file ended.
struct PhotoFileAnswer
{
    enum class Kind {
        Stored,     // HTTP 200 with code 200: `addresses` hold the file's address (if any)
        Refused,    // HTTP 200 with another code
        HttpStatus, // another HTTP status
        Failed,     // unreadable file, no answer (the time-out among them), not the answer object
    };
    Kind kind = Kind::Failed;
    int status = 0;
    QStringList addresses;
    QString text; // the start of the answer, or what went wrong; safe to log
};

// What the automatic and the manual photo chains share: the file name rule,
// the request of one file, and the rows of a photo-row step.
class PhotoUpload
{
public:
    PhotoUpload() = delete;

    static constexpr auto kFilePath = "/api/save-transaction-images";

    // The file's name in the photo folder: the last 13 characters of
    // `localPath` before its first ".jpg", then ".jpg"; nullopt when fewer
    // than 13 are there.
    static std::optional<QString> fileName(const QString &localPath);
    // The name of a pending photo's file in `folder` (the photo folder): the
    // name of the rule, else the stored name (photos once saved under their
    // offline id); nullopt when neither file is there.
    static std::optional<QString> storedFileName(const QString &folder, const QString &localPath);
    // The file name of a pending photo that goes now: one with a file in
    // `folder`, and no other photo request open (a file met while one is
    // open waits for a later pass). nullopt for the rest. A photo whose file
    // is gone is logged and its row let go, so nothing waits for it.
    static std::optional<QString> fileToSend(const ImageModel &photo, const QString &folder);
    // Writes how a file's request ended to the debug log; true when the pass
    // should still start the ledger-photo step (the request failed).
    static bool report(const PhotoFileAnswer &answer);

    // Sends one file to the web root as a multipart form ("images[0]" and the
    // account's phone; the endpoint takes no credential), with
    // UploadFrame::photoTimeoutMs. Session::photoRequestOpen is set while it
    // runs and cleared however it ends. The caller holds Session::uploadRunning.
    static QCoro::Task<PhotoFileAnswer> sendFile(QString filePath, QString fileName);

    // The batch of photo rows to post: rows whose owner has a server id,
    // whose offline id is present (one with letters replaced first) and
    // whose file is uploaded.
    static UploadBatch batch(UploadBodies::PhotoBook book, QList<QVariantMap> rows,
                             const QString &deviceId);
};

// Keeps the runs of one ledger-photo step apart. The photo pass starts that
// step once per uploaded file and once per uploaded row it meets, so starts
// pile up; a start while a run is under way is folded into one more run after
// it. That run selects anew, so no row is posted twice at once, and the rest
// of the chain is started once, by whichever run ends last.
class PhotoFlight
{
public:
    // True when this start runs now; false when it was folded into the run
    // under way.
    bool enter(bool chain);
    bool isRunning() const { return m_running; }

    // A run's place in the flight, given up however the run ends: a folded
    // start then runs through `rerun` (with the chain set when either wanted
    // it) in place of the run's own hand-on.
    class Seat
    {
    public:
        using Rerun = std::function<void(bool chain)>;
        Seat(PhotoFlight &flight, Rerun rerun);
        ~Seat();
        Seat(const Seat &) = delete;
        Seat &operator=(const Seat &) = delete;

        // The run goes on to the next table when it gives up its seat.
        void handOnTo(std::function<void()> next) { m_next = std::move(next); }
        // The run continues with its own next batch, still in the flight.
        void keep() { m_kept = true; }

    private:
        PhotoFlight &m_flight;
        Rerun m_rerun;
        std::function<void()> m_next;
        bool m_kept = false;
    };

private:
    bool m_running = false;
    bool m_again = false;
    bool m_againChain = false;
};
