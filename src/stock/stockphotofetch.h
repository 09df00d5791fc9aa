// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <imagemodel.h>
#include <photodownload.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

// The photos of one stock entry as the service holds them, for the entry
// form and the entry detail pane: the service's records merged into the
// photo table (new ones stored, removed ones marked "deleted"), the entry's
// list read again, and the photo of one slot downloaded into the photo
// folder under the name its storage address gives. A 401 renews the login
// token and asks once more; any other answer than 200 (404: the service holds
// none) leaves the table alone.
class StockPhotoFetch
{
public:
    StockPhotoFetch() = delete;

    struct Entry
    {
        QString localId;    // ItemsDetail.id
        QString serverId;   // "" before the entry was uploaded: nothing to ask
        QString recordPath; // the entry's fbId
        QString link;       // its local_path: the linked ledger entry, "" or "null" for none
    };

    struct Result
    {
        bool listed = false;      // the service answered with its list
        QList<ImageModel> images; // the entry's photos, read again after the merge
        bool downloaded = false;  // the slot's photo has its file in the folder now
        QString file;             // that file
    };

    // The photo list of an uploaded entry on the configured REST base; "" for a
    // server id that is no whole number, which could carry the request off the
    // endpoint ("..", "/", "?").
    static QString listAddress(const QString &serverId);

    // `slot` 1 to 3 downloads that photo of the list read again when its file
    // is not here yet; 0 downloads nothing.
    static QCoro::Task<Result> fetch(QPointer<QObject> context, Entry entry, int slot);

    // One photo's file from its storage address; a stored photo's row learns
    // the file's name.
    static QCoro::Task<PhotoDownload::Result> download(ImageModel photo);
};
