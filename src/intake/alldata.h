// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <QCoro/QCoroTask>

// The catch-up of a desktop that shares its account with other devices: the
// full re-download of the account and the change feed since the last read.
class AllData
{
public:
    AllData() = delete;

    // The full re-download: businesses, parties, ledger entries, cash entries,
    // bills, items and stock moves. Sets `catchUpRunning` once the first answer
    // is in.
    static QCoro::Task<> getBusinessClientsByUser();
    // The change feed: runs only while the preference `sync` is set and no
    // catch-up runs; stores `syncTime` after a read the service accepted.
    static QCoro::Task<> getMultiDevieData();

    // "" for the text "null", else the text unchanged.
    static QString stringNulltoempty(const QString &value);

    // Set while a catch-up download runs: a second start does nothing.
    static inline bool catchUpRunning = false;
};
