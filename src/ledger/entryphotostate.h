// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <imagemodel.h>

#include <QList>
#include <QString>

// The photos of the entry in the form: the three slots and the stored photos.
struct EntryPhotoState
{
    QList<ImageModel> imageList;
    // Local picture files of the three slots, empty when none.
    QString picOneFile;
    QString picTwoFile;
    QString picThreeFile;
    bool picOneLoading = false;
    bool picTwoLoading = false;
    bool picThreeLoading = false;
    // A photo saved with the entry is expected on the server for the slot.
    bool picOneRemote = false;
    bool picTwoRemote = false;
    bool picThreeRemote = false;
    bool showImages = false;

    // Back to the values of construction.
    void reset() { *this = EntryPhotoState(); }
};
