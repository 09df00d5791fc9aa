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

    // The entry whose photos these are; its loader sets them at each opening.
    QString entryId;
    QString entryPath;   // its record path
    QString entryLink;   // its link, "" when none
    QString serverId;
    int imageCount = -1; // photos the service holds for it
    QString partyKind;   // the details pane's party kind, for its reload
    // The server's photo list was asked for in this opening / answered.
    bool listRequested = false;
    bool listAnswered = false;

    // Slot 1, 2 or 3.
    QString &slotFile(int slot) { return slot == 1 ? picOneFile : slot == 2 ? picTwoFile : picThreeFile; }
    bool &slotLoading(int slot)
    {
        return slot == 1 ? picOneLoading : slot == 2 ? picTwoLoading : picThreeLoading;
    }
    bool &slotRemote(int slot) { return slot == 1 ? picOneRemote : slot == 2 ? picTwoRemote : picThreeRemote; }

    // Back to the values of construction.
    void reset() { *this = EntryPhotoState(); }
};
