// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <homeclassservice.h>

#include <apptimer.h>
#include <session.h>
#include <sqlhelper.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

// The rows the business report tests start from: one business made current,
// its parties and their entries, written as the ledger writes them.
namespace BusinessReportFixture {

inline const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
// The tests' fixed wall clock.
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

struct ThreeEntries
{
    QString ali;
    QString bano;
    QStringList ids; // day 1, 2, 3
};
// Ali gave 100 (day 1), Bano got 30 (day 2, last second), Ali gave 50 (day 3, midnight), March 2024.
inline ThreeEntries addThreeEntries(const QString &business, qint64 banoType = 0)
{
    ThreeEntries out;
    out.ali = addParty(business, QStringLiteral("Ali"));
    out.bano = addParty(business, QStringLiteral("Bano"), banoType);
    out.ids = {addEntry(out.ali, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00")),
               addEntry(out.bano, QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("2024-03-02 23:59:59")),
               addEntry(out.ali, QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("2024-03-03 00:00:00"))};
    return out;
}

// Opens the business report and lets its read run.
inline void openReport(HomeClassService &service)
{
    service.showBusinessReport();
    AppTimer::advance(300);
}

} // namespace BusinessReportFixture
