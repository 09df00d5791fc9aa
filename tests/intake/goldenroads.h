// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "intakefixture.h"

#include <databaselock.h>
#include <eventbus.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// What the table tests of the three roads share: the golden folders as data
// tables, the run of a case through the live road (A), the change feed (B) or
// the re-download (C), the re-download's business list as the chain leaves
// it, and a count of bus messages.
namespace GoldenRoads {

inline const QStringList kRoads{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

// One row per golden case of `tables` on each road: table, road, index.
inline void addCases(const QStringList &tables)
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("index");
    for (const QString &table : tables) {
        for (const QString &road : kRoads) {
            const auto cases = IntakeFixture::goldenCases(table, road);
            for (int i = 0; i < cases.size(); ++i)
                QTest::newRow(qPrintable(cases.at(i).name)) << table << road << i;
        }
    }
}

// The same cases with their contents as columns, for run().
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
        for (const QString &road : kRoads) {
            for (const IntakeFixture::GoldenCase &c : IntakeFixture::goldenCases(table, road))
                QTest::newRow(qPrintable(c.name)) << table << road << c.start << c.records << c.expected;
        }
    }
}

// The re-download walks the stored businesses that have a server id; the
// first is the one being downloaded.
inline void listBusinesses()
{
    AllData::businessIdList.clear();
    const auto rows = SqlExec::maps(
        QStringLiteral("SELECT id, serverId, fb_id FROM Business WHERE serverId IS NOT NULL ORDER BY id"));
    for (const QVariantMap &row : rows) {
        CommonModel business;
        business.id = TextForm::ofSql(row.value(QStringLiteral("id")));
        business.serverId = TextForm::ofSql(row.value(QStringLiteral("serverId")));
        business.fbId = TextForm::ofSql(row.value(QStringLiteral("fb_id")));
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

inline QJsonObject payload(const QJsonArray &records)
{
    return QJsonObject{{QStringLiteral("data"), records}};
}

// Counts one message on a topic ("newClient" for the party list, "newEntry"
// for every other screen). settle() publishes an end mark and waits for it:
// the bus delivers in order, so every earlier message has arrived then.
class BusCount
{
public:
    explicit BusCount(const QString &topic, const QString &counted = QStringLiteral("newEntry"))
        : m_topic(topic)
    {
        EventBus::subscribe(topic, &m_owner, [this, counted](const QString &message) {
            if (message == counted)
                ++m_count;
            else if (message == kEnd)
                m_ended = true;
        });
    }

    int settled()
    {
        m_ended = false;
        EventBus::publish(m_topic, kEnd);
        return QTest::qWaitFor([this] { return m_ended; }) ? m_count : -1;
    }

private:
    static inline const QString kEnd = QStringLiteral("test-end");
    QObject m_owner;
    QString m_topic;
    int m_count = 0;
    bool m_ended = false;
};

} // namespace GoldenRoads
