// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "intakefixture.h"

#include <eventbus.h>

#include <QCoro/QCoroTask>

// What the table tests of the three roads share: the re-download's business
// list as the chain leaves it, and a count of bus messages.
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

// The re-download walks the stored businesses that have a server id; the
// first is the one being downloaded.
inline void redownloadFirstBusiness()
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

// `base` with `changes` applied.
inline QJsonObject changed(QJsonObject base, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

inline QJsonObject payload(const QJsonArray &records)
{
    return QJsonObject{{QStringLiteral("data"), records}};
}

// Counts "newEntry" on a topic. settle() publishes an end mark and waits for
// it: the bus delivers in order, so every earlier message has arrived then.
class BusCount
{
public:
    explicit BusCount(const QString &topic)
        : m_topic(topic)
    {
        EventBus::subscribe(topic, &m_owner, [this](const QString &message) {
            if (message == QLatin1String("newEntry"))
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
