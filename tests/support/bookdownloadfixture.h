// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appsharedpref.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <standinsession.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>

// A book's first download against the stand-in, and the records it serves.
namespace BookDownloadFixture {

// A fresh, upgraded database and an online session logged in to the
// stand-in (token "tok", login 77); messages go to `presenter`.
inline void signIn(TestEnv &env, StandInService &standIn, RecordingPresenter &presenter)
{
    StandInSession::start(env, standIn, presenter);
    AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
    Session::isMigrated = true;
}

// Seeds the account signIn logs in to (phone 923001234567, login 77, token
// "tok", pages of two records) with the book's `lists`; the keys of `extra`
// are added or replace those.
inline bool seedAccount(StandInService &standIn, const QJsonObject &lists,
                        const QJsonObject &extra = {})
{
    QJsonObject account{{QStringLiteral("phone"), QStringLiteral("923001234567")},
                        {QStringLiteral("userId"), 77},
                        {QStringLiteral("pageSize"), 2},
                        {QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("tok")}}};
    for (const QJsonObject &part : {lists, extra}) {
        for (auto it = part.constBegin(); it != part.constEnd(); ++it)
            account.insert(it.key(), it.value());
    }
    return standIn.seedAccount(account);
}

// Business "Noor" (server id 11, record path `path`) as the login stores it,
// made the current business; its id.
inline QString storeBusiness(const QString &path, const QString &time)
{
    const QString business = QString::number(SQLHelper::insertBusinessFromAPILogin(
        1, QStringLiteral("Noor"), QString(), QString(), QString(), QString(),
        QStringLiteral("Pakistan Rupee-₨"), QString(), path, time, time, QString(), QString(),
        QString(), QStringLiteral("11"), path, false));
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    Session::businessId = business;
    return business;
}

// The book's download flag column `flag` unset, and each later write of it
// kept in doneWrites, to count the ends of a download.
inline void countFlagWrites(const QString &flag)
{
    SqlExec::change(QStringLiteral("UPDATE Business SET %1 = 0").arg(flag), {});
    SqlExec::change(QStringLiteral("CREATE TABLE doneWrites (value)"), {});
    SqlExec::change(QStringLiteral("CREATE TRIGGER countDone AFTER UPDATE OF %1 ON Business "
                                   "BEGIN INSERT INTO doneWrites VALUES (NEW.%1); END")
                        .arg(flag),
                    {});
}

inline int flagWrites()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM doneWrites")).size();
}

// The page numbers the books' downloads asked of `path`, in order ("" for the first).
inline QStringList pagesAsked(StandInService &standIn, const QString &path)
{
    QStringList pages;
    for (const QJsonValue &request : standIn.requests(path))
        pages << request[QStringLiteral("query")][QStringLiteral("page")].toString();
    return pages;
}

// Seed keys: the stand-in answers `page` of business 11's list `list` with
// `code`, `times` times.
inline QJsonObject pageAnswer(const QString &list, const QString &page, int code, int times = 1)
{
    const QJsonObject answer{{QStringLiteral("code"), code}, {QStringLiteral("times"), times}};
    const QJsonObject business{{QStringLiteral("11"), QJsonObject{{page, answer}}}};
    return {{QStringLiteral("pageAnswers"), QJsonObject{{list, business}}}};
}

// ---- Records as the books' downloads serve them ----

inline const QString kRecordTime = QStringLiteral("2024-01-01 09:00:00");

// `count` records of one shape, numbered from 1: `make(i)`.
inline QJsonArray records(int count, const std::function<QJsonObject(int)> &make)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(make(i));
    return out;
}

// Bill `i` (1 to 9): server id 900 + i, bill number i, 100 × i, on the i-th of February.
inline QJsonObject bill(int i)
{
    return {{QStringLiteral("id"), 900 + i},
            {QStringLiteral("amount"), QString::number(100 * i)},
            {QStringLiteral("notes"), QStringLiteral("Rice")},
            {QStringLiteral("bill"), QString::number(i)},
            {QStringLiteral("date"), QStringLiteral("2024-02-0%1 10:00:00").arg(i)},
            {QStringLiteral("created_at"), kRecordTime},
            {QStringLiteral("updated_at"), kRecordTime},
            {QStringLiteral("ref"), QString()},
            {QStringLiteral("offline_id"), QStringLiteral("17000000000000%1").arg(i)},
            {QStringLiteral("fb_key"), QStringLiteral("k%1").arg(i)},
            {QStringLiteral("invoice_images_count"), QStringLiteral("0")},
            {QStringLiteral("is_deleted"), QStringLiteral("0")}};
}

// Cash entry `i` (1 to 9): server id 700 + i, 100 × i in when odd, out when
// even, on the i-th of February; only the first has notes, the first two
// bill 12, the third no record key.
inline QJsonObject cashEntry(int i)
{
    return {{QStringLiteral("id"), 700 + i},
            {QStringLiteral("cash_in"), i % 2 ? QString::number(100 * i) : QStringLiteral("0")},
            {QStringLiteral("cash_out"), i % 2 ? QStringLiteral("0") : QString::number(100 * i)},
            {QStringLiteral("entry_date"), QStringLiteral("2024-02-0%1 10:00:00").arg(i)},
            {QStringLiteral("notes"), i == 1 ? QStringLiteral("rent") : QString()},
            {QStringLiteral("bill"), i <= 2 ? QStringLiteral("12") : QString()},
            {QStringLiteral("offline_id"), QStringLiteral("17000000000000%1").arg(i)},
            {QStringLiteral("fb_key"), i == 3 ? QString() : QStringLiteral("k%1").arg(i)},
            {QStringLiteral("ref"), QString()},
            {QStringLiteral("cash_register_images_count"), QStringLiteral("0")},
            {QStringLiteral("is_deleted"), QStringLiteral("0")}};
}

// Ledger entry `i` (1 to 9) of the party with server id 5: server id 900 + i,
// 10 × i, on the i-th of February; the first has bill 12.
inline QJsonObject ledgerEntry(int i)
{
    return {{QStringLiteral("id"), 900 + i},
            {QStringLiteral("client_id"), QStringLiteral("5")},
            {QStringLiteral("amount"), QString::number(10 * i)},
            {QStringLiteral("subamount"), QStringLiteral("0")},
            {QStringLiteral("notes"), QStringLiteral("Rice")},
            {QStringLiteral("bill"), i == 1 ? QStringLiteral("12") : QString()},
            {QStringLiteral("date"), QStringLiteral("2024-02-0%1 10:00:00").arg(i)},
            {QStringLiteral("fb_key"), QStringLiteral("k%1").arg(i)},
            {QStringLiteral("offline_id"), QStringLiteral("17000000000000%1").arg(i)},
            {QStringLiteral("is_deleted"), QStringLiteral("0")}};
}

// The three stock items 501, 502 and 503, "Item 0" to "Item 2" with the
// record keys "item0" to "item2".
inline QJsonArray stockItems()
{
    QJsonArray out;
    for (int i = 0; i < 3; ++i)
        out.append(QJsonObject{{QStringLiteral("id"), 501 + i},
                               {QStringLiteral("offline_id"),
                                QStringLiteral("1700000000%1").arg(i)},
                               {QStringLiteral("fb_key"), QStringLiteral("item%1").arg(i)},
                               {QStringLiteral("name"), QStringLiteral("Item %1").arg(i)},
                               {QStringLiteral("unit"), QStringLiteral("KG")},
                               {QStringLiteral("qty"), QStringLiteral("0")},
                               {QStringLiteral("cost_price"), QStringLiteral("10")},
                               {QStringLiteral("selling_price"), QStringLiteral("12")},
                               {QStringLiteral("sPath"), QJsonValue()},
                               {QStringLiteral("created_at"), kRecordTime},
                               {QStringLiteral("updated_at"), kRecordTime},
                               {QStringLiteral("is_deleted"), QStringLiteral("0")}});
    return out;
}

// A stock move into item `itemId`: `stockIn` at `unitPrice`, its value paid
// in `subamount`, as the app keeps a purchase.
struct StockMove
{
    qint64 id = 0;
    qint64 itemId = 0;
    QString offlineId = QString();
    QString key = QString();
    QString stockIn = QString();
    QString unitPrice = QStringLiteral("10");
    QString subamount = QString();
    QString notes = QString();
    QString time = kRecordTime;
};

inline QJsonObject stockMove(const StockMove &move)
{
    return {{QStringLiteral("id"), move.id},
            {QStringLiteral("inventory_id"), move.itemId},
            {QStringLiteral("offline_id"), move.offlineId},
            {QStringLiteral("fb_key"), move.key},
            {QStringLiteral("stock_in"), move.stockIn},
            {QStringLiteral("stock_out"), QStringLiteral("0")},
            {QStringLiteral("unit_price"), move.unitPrice},
            {QStringLiteral("amount"), QStringLiteral("0")},
            {QStringLiteral("subamount"), move.subamount},
            {QStringLiteral("date"), move.time},
            {QStringLiteral("notes"), move.notes},
            {QStringLiteral("bill"), QString()},
            {QStringLiteral("stock_images_count"), QStringLiteral("0")},
            {QStringLiteral("created_at"), move.time},
            {QStringLiteral("updated_at"), move.time},
            {QStringLiteral("ref"), QString()},
            {QStringLiteral("source"), QStringLiteral("stock")},
            {QStringLiteral("is_deleted"), QStringLiteral("0")}};
}

// Five moves 801 to 805 over stockItems(): on 501, 502, 501, 503, 502, the
// i-th (from 0) 10 + i in with the record key "move<i>".
inline QJsonArray stockMoves()
{
    const int items[] = {501, 502, 501, 503, 502};
    QJsonArray out;
    for (int i = 0; i < 5; ++i)
        out.append(stockMove({.id = 801 + i,
                              .itemId = items[i],
                              .offlineId = QStringLiteral("1710000000%1").arg(i),
                              .key = QStringLiteral("move%1").arg(i),
                              .stockIn = QString::number(10 + i),
                              .subamount = QString::number(100 + 10 * i),
                              .notes = QStringLiteral("Opening")}));
    return out;
}

} // namespace BookDownloadFixture
