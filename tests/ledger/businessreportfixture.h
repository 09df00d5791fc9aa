// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <session.h>
#include <sqlhelper.h>

#include <QString>

// The rows the business report tests start from: one business made current,
// its parties and their entries, written as the ledger writes them.
namespace BusinessReportFixture {

inline const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

inline QString addBusiness()
{
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    Session::businessId = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"), kCreated,
        QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz")));
    return Session::businessId;
}

inline QString addParty(const QString &business, const QString &name, qint64 type = 0)
{
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(business, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   kCreated, QStringLiteral("92-3001234567"), offline));
}

// The new entry's id.
inline QString addEntry(const QString &party, const QString &gave, const QString &got,
                        const QString &date, const QString &notes = {}, const QString &link = {})
{
    static int counter = 0;
    const QString offline = QStringLiteral("t%1").arg(++counter);
    return QString::number(SQLHelper::insertTransaction(
        party, gave, got, notes, date,
        SQLHelper::getClientFbId(party) + QStringLiteral("/Transactions/") + offline, link, date,
        offline));
}

} // namespace BusinessReportFixture
