// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// Facts about this machine that the device registry and the logs send.
class DeviceInfo
{
public:
    DeviceInfo() = delete;

    // The machine's unique id; where the platform has none (containers), a
    // random id of our own kept in its own file, so a clear of the preference
    // store does not change it.
    static QString deviceId();
    static QString computerName();
    static QString model();
    static QString manufacturer();
    static QString osVersion();

    // The three values and the user name the device registry reports. The
    // build number is decimal text: Windows' build, elsewhere the figures of
    // the kernel release joined ("6.1.0-18-amd64" gives "610").
    static QString buildNumber();
    static QString productName();
    static QString userName();
};
