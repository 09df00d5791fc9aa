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

    // The application-support folder: one fixed place whatever the executable
    // is called, so the app, its tools and its tests agree.
    static QString applicationSupportFolder();
};
