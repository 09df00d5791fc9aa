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
    // A copy of `from` at `to` that only its user can read or write, as every
    // file of the application folder is.
    static bool copyFile(const QString &from, const QString &to);

    // The account's folders (the application-support folder, the photo
    // folder, the database's folder) and files are the user's alone: 0700
    // and 0600, tightened when an earlier version left them open.
    static bool makeOwnerOnlyFolder(const QString &path);
    static void makeOwnerOnlyFile(const QString &file);

    // A free name beside `file` for a copy kept aside, stamped with the time:
    // "preferences.json" -> "preferences-kept-20261218-031500.json".
    static QString keptAsidePath(const QString &file);
    // Moves a file that could not be read to such a name, its bytes untouched
    // (a copy when it cannot be moved). The new path, or "" when neither worked.
    static QString keepAside(const QString &file);

    // The application-support folder: one fixed place whatever the executable
    // is called, so the app, its tools and its tests agree.
    static QString applicationSupportFolder();
};
