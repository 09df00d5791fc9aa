// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadhold.h"
#include "session.h"

// Counts the live holders and mirrors them in Session::uploadRunning; the last one to go clears
// the flag before calling released.
UploadHold::UploadHold()
{
    ++s_count;
    Session::uploadRunning = true;
}

UploadHold::~UploadHold()
{
    --s_count;
    if (s_count <= 0) {
        s_count = 0;
        Session::uploadRunning = false;
        if (released)
            released();
    }
}
