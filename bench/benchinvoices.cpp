// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "benchinvoices.h"

#include "benchaccount.h"

#include <sqlhelper.h>
#include <textform.h>
#include <transactionguard.h>

// Fills the bill book with made-up invoices whose figures all derive from the loop index, so two
// runs with the same business and count store the same invoices. The caller's time goes only into
// the stamp handed over with stock lines. The first insert that returns a negative value ends the
// run with false, before the commit is reached; a count of zero goes straight to the commit.
bool BenchInvoices::prepare(int business, int count, const QDateTime &now)
{
    TransactionGuard guard;
    const BenchFigures figures;
    const QString businessId = QString::number(business);
    const QString stamp = now.toString(TextForm::kStorage);
    for (int i = 0; i < count; ++i) {
        const QString offline = BenchAccount::offlineId(5, i + 1);
        const QString own = BenchAccount::businessPath(business) + QStringLiteral("/Invoice/") + offline;
        QString link;
        // Remainder 2 matches neither branch, so invoices 2, 5, 8 and so on keep a null link.
        if (i % 3 == 0)
            link = BenchAccount::partyPath(business, (i * 7) % figures.parties)
                   + QStringLiteral("/Transactions/") + offline;
        else if (i % 3 == 1)
            link = BenchAccount::businessPath(business) + QStringLiteral("/CashRegister/") + offline;
        // With 10,000 invoices the 3,100-second steps end on 26 December 2023, inside one calendar
        // year.
        const QString when =
            QDateTime(QDate(2023, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 3100).toString(TextForm::kStorage);
        const QString details = i % 4 == 0 ? QStringLiteral("_bill_%1").arg(i + 1)
                                           : QStringLiteral("Counter sale %1").arg(i % 17);
        const qint64 id = SQLHelper::insertInvoice(businessId, QString(), i % 4 == 0 ? 0 : i + 1,
                                                   20 + (i * 37) % 5000, details, when, own, when,
                                                   link, offline);
        if (id < 0)
            return false;
        if (i % 10 == 0) {
            const QString item = QString::number(BenchAccount::itemId(business, i % figures.items));
            for (int line = 0; line < 2; ++line) {
                // Doubling i keeps the two line numbers unique across invoices: i = 10 gives 20
                // and 21, i = 20 gives 40 and 41.
                const QString lineOffline = BenchAccount::offlineId(6, qint64(i) * 2 + line);
                if (SQLHelper::insertStock(item, QStringLiteral("0"), QStringLiteral("1.0"),
                                           QStringLiteral("10.0"), QStringLiteral("10.0"),
                                           QStringLiteral("10.0"), QString(), when,
                                           own + QStringLiteral("/Stock/") + lineOffline, stamp, own,
                                           QStringLiteral("invoice"), lineOffline)
                    < 0)
                    return false;
            }
        }
    }
    return guard.commit();
}
