// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The photos of the entry in the form: the three slots and the stored photos.
struct EntryPhotoState
{
    // Back to the values of construction.
    void reset() { *this = EntryPhotoState(); }
};
