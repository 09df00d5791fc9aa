// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// What a save reads of the entry form, taken once when Save is pressed.
struct EntrySaveInput
{
    QString resultText;     // the amount as the result field holds it
    QString notes;
    QString billNo;
    QString entryDateTime;  // "yyyy-MM-dd HH:mm:ss", or empty
    QString entryDate;      // "yyyy-MM-dd"
    QString entryTime;      // "HH:mm:ss"

    // The counter-party choice.
    bool cashLinked = false;
    bool partyLinked = true;
    bool counterLinkDropped = false;
    bool counterPartyIsNew = false;
    QString counterPartyId;
    QString counterPartyFbId;
    QString counterPartyName;
    QString counterPartyPhone;
    QString previousCounterPartyId;

    // The entry being edited, as loaded.
    QString editEntryFbId;
    QString editEntryLink;
    bool loadedPartyLink = false;
};

// The save's own state beside the form.
struct EntrySaveState
{
    bool saveBusy = false;
    bool saveSuccessVisible = false;
    QString saveStamp;
    // The parties whose balance the last save changed.
    QStringList touchedParties;
    // Photo files copied by the running save, removed again when it rolls back.
    QStringList copiedFiles;
    // Details and date of the saved entry, for its notice after the form's reset.
    QString noticeDetails;
    QString noticeDate;
    // The notice record of the last new entry whose party is told of entries.
    QVariantMap lastNotice;

    void reset() { *this = EntrySaveState(); }
    // A new opening of the form: nothing of the last save holds it, only what
    // that save's notice still reads.
    void resetForNextEntry()
    {
        EntrySaveState next;
        next.noticeDetails = noticeDetails;
        next.noticeDate = noticeDate;
        next.lastNotice = lastNotice;
        *this = next;
    }
};
