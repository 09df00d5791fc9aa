// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "../cash/tst_cashdayfixture.h"

#include <testrows.h>

#include <QVariant>

// One current business and its invoices, written column by column so a
// test sets the stored details, bill column and times it needs.
namespace BillListFixture {

// March 2024, the business made current as the cash tests make it.
using CashDayFixture::addBusiness;
using CashDayFixture::kCreated;
using CashDayFixture::kNow;

struct Bill
{
    QVariant details;
    QVariant bill = 0;
    double amount = 0;
    QString entryDate = QStringLiteral("2024-03-10 10:00:00");
    QString updatedAt = QStringLiteral("2024-03-10 10:00:00");
    QVariant link;
    bool deleted = false;
};

inline QString addBill(const Bill &bill)
{
    return QString::number(TestRows::insert(
        QStringLiteral("Invoice"),
        {{QStringLiteral("bId"), Session::businessId},
         {QStringLiteral("bill"), bill.bill},
         {QStringLiteral("details"), bill.details},
         {QStringLiteral("amount"), bill.amount},
         {QStringLiteral("entryDate"), bill.entryDate},
         {QStringLiteral("local_path"), bill.link},
         {QStringLiteral("isDeleted"), bill.deleted ? 1 : 0},
         {QStringLiteral("created_at"), bill.entryDate},
         {QStringLiteral("updated_at"), bill.updatedAt}}));
}

// The party's id; its record path is biz/Clients/<offline>.
inline qint64 addParty(const QString &name, const QString &offline)
{
    return SQLHelper::insertClient(Session::businessId, 0, name,
                                   QStringLiteral("biz/Clients/") + offline, kCreated,
                                   QStringLiteral("92-3001234567"), offline);
}

inline QString entryOf(const QString &offline)
{
    return QStringLiteral("biz/Clients/") + offline + QStringLiteral("/Transactions/t") + offline;
}

} // namespace BillListFixture
