// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// The stored form of the lock PIN: a salted PBKDF2-SHA256 hash. The lock screen
// compares through verify(), which also accepts digits left by an old install.
class PinHash
{
public:
    PinHash() = delete;

    static QString hash(const QString &pin);
    static bool isHash(const QString &stored);
    static bool verify(const QString &pin, const QString &stored);
};
