// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// Typed access to the preference store. A missing key reads "", false or 0.
class AppSharedPref
{
public:
    AppSharedPref() = delete;

    // Text and whole-number saves do not wait for the disk; truth values and
    // the protected keys do. False when a write that was waited for failed.
    static bool saveInfo(const QString &key, const QString &value);
    static QString getInfo(const QString &key);
    static bool savebollInfo(const QString &key, bool value);
    static bool getboll(const QString &key);
    static void saveIntInfo(const QString &key, qint64 value);
    static qint64 getintInfo(const QString &key);

    // Empties the whole store, protected values and the token record included.
    static void clear();

    // This installation's device id, without "{", "}" and "-".
    static QString getId();
};
