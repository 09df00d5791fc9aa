// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

class AppUtil
{
public:
    AppUtil() = delete;

    // The application's own folder for photos, "Tolvarane/" under the
    // application-support folder, with "/" separators and a trailing "/".
    // Created with its parents when missing; the empty text when it cannot be.
    static QString createFolderInAppDocDir();
    // A picked photo copied into that folder as "<epoch ms>.jpg", counting on
    // from `stamp` past the names taken (so photos stored within one
    // millisecond keep their own files): its name without ".jpg", or ""
    // when it cannot be copied.
    static QString copyIntoPhotoFolder(const QString &file, qint64 &stamp);

    // The application-support folder: one fixed place whatever the executable
    // is called, so the app, its tools and its tests agree.
    static QString applicationSupportFolder();
};
