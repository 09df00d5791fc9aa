// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <session.h>
#include <sqlhelper.h>

#include <QDateTime>
#include <QString>

// The rows the day book and day pane tests start from: one business made
// current, its cash entries and parties, written as the books write them.
namespace CashDayFixture {

inline const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
// The tests' fixed wall clock: this month is March 2024.
inline const QDateTime kNow(QDate(2024, 3, 20), QTime(15, 30));

inline QString addBusiness()
{
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    Session::businessId = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"), kCreated,
        QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz")));
    return Session::businessId;
}

struct Cash
{
    QString id;
    QString path;   // its record path
};

inline Cash addCash(const QString &entryDate, double in, double out, const QString &details = {},
                    const QString &link = {})
{
    static int counter = 0;
    const QString offline = QStringLiteral("c%1").arg(++counter);
    const QString path = QStringLiteral("biz/CashRegister/") + offline;
    const qint64 id = SQLHelper::insertCashEntry(Session::businessId, entryDate, in, out, details,
                                                 path, entryDate, link, offline);
    return {QString::number(id), path};
}

// The party's record path.
inline QString addParty(const QString &name, qint64 type = 0,
                        const QString &phone = QStringLiteral("92-3001234567"))
{
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    const QString path = QStringLiteral("biz/Clients/") + offline;
    SQLHelper::insertClient(Session::businessId, type, name, path, kCreated, phone, offline);
    return path;
}

// A link from a cash entry to its party's ledger entry.
inline QString linkTo(const QString &partyPath, const QString &entry)
{
    return partyPath + QStringLiteral("/Transactions/") + entry;
}

inline void addPhoto(const QString &ownerPath)
{
    static int counter = 0;
    const QString offline = QStringLiteral("i%1").arg(++counter);
    SQLHelper::insertTransactionImages(1, QStringLiteral("1700000000000"),
                                       ownerPath + QStringLiteral("/Images/") + offline, kCreated,
                                       offline);
}

} // namespace CashDayFixture
