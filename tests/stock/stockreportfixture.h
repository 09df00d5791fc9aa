// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlhelper.h>

#include <QString>

// Items and moves of the stock report tests, written as the stock book
// writes them.
namespace StockReportFixture {

inline const QString kBizPath = QStringLiteral("biz1");
inline const QString kCreated = QStringLiteral("2028-03-01 08:00:00");

inline qint64 addItem(const QString &name, qint64 business = 1)
{
    static int counter = 0;
    const QString offline = QStringLiteral("item%1").arg(++counter);
    return SQLHelper::insertItem(business, name, QStringLiteral("kg"), 90.0, 120.0,
                                 kBizPath + QStringLiteral("/Inventory/") + offline, kCreated,
                                 offline);
}

// A stock in keeps its value in subamount, a stock out in amount.
inline qint64 addMove(qint64 item, double in, double out, double value, const QString &date,
                      const QString &details = {}, const QString &link = {})
{
    static int counter = 0;
    const QString offline = QStringLiteral("move%1").arg(++counter);
    const double qty = in > 0 ? in : out;
    return SQLHelper::insertStock(QString::number(item), QString::number(in), QString::number(out),
                                  QString::number(qty > 0 ? value / qty : 0.0),
                                  QString::number(out > 0 ? value : 0.0),
                                  QString::number(in > 0 ? value : 0.0), details, date,
                                  kBizPath + QStringLiteral("/Inventory/x/Stock/") + offline,
                                  kCreated, link, QStringLiteral("Stock"), offline);
}

// A time on a day of March 2028.
inline QString march(int day, const QString &time = QStringLiteral("09:00:00"))
{
    return QStringLiteral("2028-03-%1 %2").arg(day, 2, 10, QLatin1Char('0')).arg(time);
}

} // namespace StockReportFixture
