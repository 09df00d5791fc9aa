// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <functional>

// The platform's permission for files in storage, which the profiles consult
// before they show a cached photo or logo. The desktop has no such
// permission and counts as granted; tests put their own answer.
class StoragePermission
{
public:
    StoragePermission() = delete;

    // Asks for the permission, prompting when it is not yet decided.
    static bool request();
    // Reads its state without prompting.
    static bool isGranted();

    // Answers both (`prompt` tells which); unset means granted.
    static inline std::function<bool(bool prompt)> handler;
};
