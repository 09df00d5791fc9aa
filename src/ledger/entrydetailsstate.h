// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <colorclass.h>

#include <QColor>
#include <QString>

#include <functional> // the section's hooks of the details pane

// The counter party of a double entry, as the details pane shows it.
struct DetailLinkedParty
{
    QString id;
    QString name;
    QString phone;
    QString type;     // "0", "1" or "2"
    bool isBank = false;
    QString bankLogo; // "" unless a bank

    // Name, phone and logo emptied, the bank flag off; id and type stay.
    void clear()
    {
        name.clear();
        phone.clear();
        bankLogo.clear();
        isBank = false;
    }
};

// The entry shown in the details pane. Its photo slots are the service's
// detailPhotos.
struct EntryDetailsState
{
    QString detailEntryId;
    QString detailPartyKind; // "0" customer, "1" supplier or bank account
    double detailAmount = 0;
    double detailSubamount = 0;
    bool detailIsGot = false;
    QString detailAmountText;
    QColor detailAmountColor = QColor(ColorClass::settled);
    QString detailSideCaption = QStringLiteral("Status");
    QString detailPartyId;
    QString detailPartyName;
    QString detailPartyPhone;
    QString detailTitle;
    QString detailAvatar; // initials, or a bank's logo asset
    QColor detailAvatarColor = QColor(ColorClass::accent);
    QString detailEntryPath;
    QString detailEntryLink;
    QString detailServerId;
    bool detailBackedUp = false;
    QString detailDate;
    QString detailDateText;
    QString detailNotes;
    QString detailDetailsText;
    bool detailHasBill = false;
    QString detailBillNo;
    int detailItemCount = 0;   // kept by reset
    double detailBalance = 0;  // kept by reset
    QString detailBalanceText;
    QColor detailBalanceColor = QColor(ColorClass::settled);
    DetailLinkedParty detailLinkedParty; // kept by reset
    int detailImageCount = -1; // the entry's photos on the service, as stored

    // Each load takes the next number; an older load that wakes up after a
    // newer one started leaves the fields alone.
    quint64 loadGeneration = 0;

    // The detail fields back to their reset values; the item count, the
    // running balance figure and the linked party stay.
    void reset()
    {
        EntryDetailsState fresh;
        fresh.detailItemCount = detailItemCount;
        fresh.detailBalance = detailBalance;
        fresh.detailLinkedParty = detailLinkedParty;
        fresh.loadGeneration = loadGeneration;
        *this = fresh;
    }
};
