// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QVariant>

// One photo of an entry.
struct ImageModel
{
    QVariant id;
    QString localPath;     // "deleted" once the photo is removed
    QString storagePath;   // address of the uploaded file
    QString fbId;          // record path of the owning entry; its text names the book
    QString file;          // a newly picked file, not yet stored
    QString offlineId;

    // The photo has a row of its own in the database.
    bool isStored() const { return !id.isNull() && !id.toString().isEmpty(); }
};
