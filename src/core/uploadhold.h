// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// Marks one upload request (or the device record) as waiting for its answer
// for as long as the holder lives. Session::uploadRunning stays set while any
// holder lives, so a request that ends never clears the mark of another one
// still under way, and every way out of a request (answer, time-out, failure,
// an early return) clears its own.
class UploadHold
{
public:
    UploadHold();
    ~UploadHold();

    UploadHold(const UploadHold &) = delete;
    UploadHold &operator=(const UploadHold &) = delete;

    static int count() { return s_count; }
    // Called when the last holder goes (the upload engine's check for passes
    // that waited for it).
    static inline void (*released)() = nullptr;

private:
    static inline int s_count = 0;
};
