// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>

#include <s.h>

#include <QString>

// The texts and chips a stock move shows the same way in the item ledger and
// the stock reports.
struct StockRowTexts
{
    StockRowTexts() = delete;

    // Neither empty nor the text "null".
    static bool present(const QString &text)
    {
        return !text.isEmpty() && text != QLatin1String("null");
    }
    // Trimmed; empty for none.
    static QString details(const CommonModel &row)
    {
        return present(row.details) ? row.details.trimmed() : QString();
    }
    // "Bill No. " and the trimmed number, or empty.
    static QString billNo(const CommonModel &row)
    {
        return present(row.bill) ? S::of().bill_no() + u' ' + row.bill.trimmed() : QString();
    }
    // The move came from a bill.
    static bool fromBill(const CommonModel &row)
    {
        return row.localPath.contains(QLatin1String("Invoice"));
    }
    // A move of the cash register: goods in were paid out ("Cash Out"),
    // goods out were paid for ("Cash In").
    enum CashChip { NoCash = 0, CashOut = 1, CashIn = 2 };
    static CashChip cashChip(const CommonModel &row)
    {
        if (!row.localPath.contains(QLatin1String("CashRegister")))
            return NoCash;
        return row.subamountValue > 0 ? CashOut : row.amountValue > 0 ? CashIn : NoCash;
    }
};
