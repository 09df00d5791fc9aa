// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>

#include <QList>
#include <QString>
#include <QStringList>

// The party list and its header: the loaded rows, the filter, sort and search, the totals.
struct PartyListState
{
    // Shared with the counter-party pickers: their search field's clear icon,
    // the pickers' search / add-form name and the add form's mobile.
    bool searchClearVisible = false;
    QString addPartyNameController;
    QString addPartyPhoneController;

    // Header.
    QString topName;
    bool listLoading = false;
    bool homeResumed = false;

    // The search field's text, the count caption shown as its hint.
    QString searchController;
    QString searchHint;
    bool searchActive = false;

    // Load order (by name), after the balance filter and sort, after the
    // party-type filter, and what the list and the parties PDF show.
    QList<CommonModel> allParties;
    QList<CommonModel> balanceFilteredParties;
    QList<CommonModel> filteredParties;
    QList<CommonModel> shownParties;

    QString listFilter = QStringLiteral("all");
    QString listSort = QStringLiteral("recent");
    QString sheetFilter = QStringLiteral("all");
    QString sheetSort = QStringLiteral("recent");
    // The party-type choice; exactly one is set.
    bool customersOnly = false;
    bool suppliersOnly = false;
    bool banksOnly = false;
    bool allPartyTypes = true;
    // Shows "Clear Filter": a party-type choice other than all is applied.
    bool filterApplied = false;

    QString totalToGet = QStringLiteral("Rs. 0");
    QString totalToGive = QStringLiteral("Rs. 0");
    double netTotal = 0;
    QString hoveredEntryId;

    // What the filters, sorts and the search compare, made once per load:
    // one entry per row of allParties, at the same position.
    struct Keys
    {
        qint64 activity = -1;   // yyyyMMddhhmmss of the last activity; -1 unread
        double absBalance = 0;
        int sign = 0;           // of the balance
        qint64 type = 0;
        QString lowerName;
        QString lowerStatus;
    };
    QList<Keys> partyKeys;

    // Filter runs, for the search-as-you-type bench and tests.
    quint64 filterRuns = 0;

    // Back to the values of construction.
    void reset() { *this = PartyListState(); }
};
