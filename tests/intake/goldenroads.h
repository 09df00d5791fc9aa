// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "intakefixture.h"

#include <databaselock.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// The golden folders of some tables as the rows of one data table, and the run
// of a row through the road functions: the live road (A), the change feed (B)
// or the re-download (C), which downloads the first business of the start rows.
namespace GoldenRoads {

// Runs the road `road` of `table` on the records and completes when it is done.
using RoadRun = std::function<QCoro::Task<>(QString table, QString road, QJsonArray records)>;

inline void addRows(const QStringList &tables)
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("road");
    QTest::addColumn<QJsonObject>("start");
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<QJsonObject>("expected");
    for (const QString &table : tables) {
        for (const char *road : {"A", "B", "C"}) {
            for (const IntakeFixture::GoldenCase &c : IntakeFixture::goldenCases(table, QLatin1String(road)))
                QTest::newRow(qPrintable(c.name)) << table << QString::fromLatin1(road) << c.start << c.records << c.expected;
        }
    }
}

// The businesses of the start rows as the re-download lists them, the first
// one being downloaded.
inline void listBusinesses()
{
    AllData::businessIdList.clear();
    for (const QVariantMap &row : IntakeFixture::rows(QStringLiteral("Business"))) {
        CommonModel business;
        business.id = SqlExec::text(row, QStringLiteral("id"));
        business.name = SqlExec::text(row, QStringLiteral("name"));
        business.fbId = SqlExec::text(row, QStringLiteral("fb_id"));
        business.serverId = SqlExec::text(row, QStringLiteral("serverId"));
        AllData::businessIdList.append(business);
    }
    AllData::businessIndex = 0;
}

// The body of a golden test function over addRows()' columns.
inline void run(const RoadRun &roads)
{
    QFETCH(QString, table);
    QFETCH(QString, road);
    QFETCH(QJsonObject, start);
    QFETCH(QJsonArray, records);
    QFETCH(QJsonObject, expected);
    QVERIFY2(!expected.isEmpty(), "a golden case without expected rows");
    IntakeFixture::insertStart(start);
    if (road == QLatin1String("C"))
        listBusinesses();
    QCoro::waitFor(roads(table, road, records));
    const QString difference = IntakeFixture::compareRows(expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// A fresh account and database, with the columns the start-up upgrade adds.
inline bool renew(IntakeFixture &fixture)
{
    if (!fixture.renew())
        return false;
    ParentClass::updateTable();
    return true;
}

// `base` with `changes` set.
inline QJsonObject with(QJsonObject base, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Runs a guard function on the payload while, when `locked`, another
// connection holds the database; false when that lock was not taken.
inline bool runGuarded(const std::function<QCoro::Task<>(QJsonValue)> &guardFunction,
                       const QJsonValue &payload, bool locked)
{
    const auto lock = locked ? std::make_unique<DatabaseLock>() : nullptr;
    if (lock && !lock->isHeld())
        return false;
    QCoro::waitFor(guardFunction(payload));
    return true;
}

// Rows of `table` with that server id.
inline qsizetype rowsWithServerId(const QString &table, const QJsonValue &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id FROM %1 WHERE serverId = ?").arg(table),
                         {serverId.toVariant()})
        .size();
}

} // namespace GoldenRoads
