// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDateTime>

// The bill book of a business for the benchmarks: invoices a third linked to
// party ledger entries, a third to cash entries, one in ten with stock lines.
class BenchInvoices
{
public:
    BenchInvoices() = delete;

    static constexpr int kCount = 10000;

    // Inserts `count` invoices of `business` in one transaction.
    static bool prepare(int business, int count, const QDateTime &now);
};
