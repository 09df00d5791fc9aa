// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlhelper.h>

#include <QList>
#include <QString>

// The open ledger: its rows, totals, balance, search and the phone dialog's fields.
struct LedgerState
{
    // Every entry read so far, newest first; `complete` once all are in.
    QList<SQLHelper::LedgerLine> allLedgerRows;
    // While a search is applied: the indexes into allLedgerRows it keeps.
    QList<int> ledgerRows;
    qint64 entryCount = 0;   // live entries of the party, all of them
    bool complete = false;
    // Each load counts up, so an older load sees it was superseded.
    quint64 loadSerial = 0;

    QString ledgerSearchText;
    bool ledgerSearchActive = false;
    double ledgerBalance = 0;
    double totalGave = 0;   // over every entry
    double totalGot = 0;
    QString ledgerBalanceText;
    QString ledgerBalanceLabel;
    quint32 ledgerBalanceColor = 0xFF9494B8;
    QString collectionDate;
    QString totalGaveText;
    QString totalGotText;
    // The party as its row stands: the phone the collection date needs.
    QString partyName;
    QString partyPhone;

    QString phoneDialCode = QStringLiteral("+92");
    QString phoneIsoCode = QStringLiteral("PK");
    QString phoneNumberField;


    int shownCount() const
    {
        return int(ledgerSearchActive ? ledgerRows.size() : allLedgerRows.size());
    }
    const SQLHelper::LedgerLine &shownRow(int at) const
    {
        return allLedgerRows.at(ledgerSearchActive ? ledgerRows.at(at) : at);
    }
    int shownIndex(int at) const { return ledgerSearchActive ? ledgerRows.at(at) : at; }

    // Back to the values of construction.
    void reset() { *this = LedgerState(); }
};
