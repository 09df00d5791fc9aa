// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <alldata.h>
#include <appsharedpref.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <settle.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>

// A signed-in, migrated account used on several devices (phone 923001234567,
// user 77, this device "dev-12-34") against the stand-in, in a fresh
// database, messages recorded.
class IntakeFixture
{
public:
    static constexpr auto kPhone = "923001234567";
    static constexpr auto kDeviceId = "dev-12-34";

    bool start() { return service.start(); }

    // Call from init(): everything fresh. `seed` is merged into the seeded
    // account (businesses, clients, ... for the re-download).
    bool renew(const QJsonObject &seed = {})
    {
        SQLHelper::closeForTesting();
        env.renew();
        Session::reset();
        TokenRenewal::resetRenewalCounts();
        HelperFunctions::setConnectivityOverride(true);
        UiBridge::setPresenter(&messages);
        messages.messages.clear();
        ParentClass::disposeSocket();
        ParentClass::transGuard = ParentClass::inventoryGuard = ParentClass::stockGuard = false;
        ParentClass::invoiceGuard = ParentClass::attendanceGuard = ParentClass::staffGuard = false;
        AllData::catchUpRunning = false;
        AllData::businessIdList.clear();
        AllData::clientIdList = {};
        AllData::businessIndex = 0;
        if (!service.reset())
            return false;
        service.pointPreferencesAtMe();
        QJsonObject account{{"phone", kPhone}, {"userId", 77}};
        for (auto it = seed.begin(); it != seed.end(); ++it)
            account.insert(it.key(), it.value());
        if (!service.seedAccount(account, &token))
            return false;
        Session::phone = QString::fromLatin1(kPhone);
        Session::userId = 77;
        Session::loginToken = token;
        Session::isMigrated = true;
        Session::multiDevice = true;
        AppSharedPref::saveInfo(QStringLiteral("LoginToken"), token);
        AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
        AppSharedPref::saveInfo(QStringLiteral("deviceId"), QString::fromLatin1(kDeviceId));
        AppSharedPref::savebollInfo(QStringLiteral("isMigrated"), true);
        AppSharedPref::savebollInfo(QStringLiteral("sync"), true);
        return true;
    }

    // One change-feed read to its end: the request answered, the kept
    // answers merged and whatever it started done.
    static bool readFeed()
    {
        AllData::getMultiDevieData(); // not awaited, as its callers start it
        return QTest::qWaitFor([] { return !AllData::catchUpRunning; }, Settle::kTimeoutMs)
               && Settle::networkIdle()
               && QTest::qWaitFor([] { return !AllData::mergingKeptAnswers(); }, Settle::kTimeoutMs);
    }

    // Call from cleanup().
    void finish()
    {
        ParentClass::disposeSocket();
        HelperFunctions::setConnectivityOverride(std::nullopt);
        SQLHelper::closeForTesting();
    }

    // A row of `table` with these columns; the new row id.
    static qint64 insert(const QString &table, const QVariantMap &columns) { return TestRows::insert(table, columns); }
    static QVariantMap row(const QString &table, qint64 id) { return TestRows::row(table, id); }

    static QList<QVariantMap> rows(const QString &table)
    {
        return SqlExec::maps(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table), {});
    }

    // ---- golden folders ----
    // tests/intake/golden/<table>/<road A|B|C>/<case>/ holds
    //   start.json     {"<Table>": [row, ...], ...}   rows inserted first, in order
    //   records.json   [change record, ...]            what the road receives
    //   expected.json  {"<Table>": [row, ...], ...}   every row of each table named,
    //                                                  ordered by id; only the
    //                                                  columns given are compared,
    //                                                  as text forms (NULL and a
    //                                                  JSON null read "null"; a
    //                                                  stored real "12.0")
    // The case's name is the folder's.
    struct GoldenCase
    {
        QString name;
        QJsonObject start;
        QJsonArray records;
        QJsonObject expected;
    };

    static QString goldenRoot()
    {
        return qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + QStringLiteral("/tests/intake/golden");
    }

    static QList<GoldenCase> goldenCases(const QString &table, const QString &road)
    {
        QList<GoldenCase> cases;
        const QDir dir(goldenRoot() + QLatin1Char('/') + table + QLatin1Char('/') + road);
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            GoldenCase c;
            c.name = table + QLatin1Char('/') + road + QLatin1Char('/') + name;
            const QString base = dir.filePath(name) + QLatin1Char('/');
            c.start = readJson(base + QStringLiteral("start.json")).object();
            c.records = readJson(base + QStringLiteral("records.json")).array();
            c.expected = readJson(base + QStringLiteral("expected.json")).object();
            cases.append(c);
        }
        return cases;
    }

    static QJsonDocument readJson(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll());
    }

    static void insertStart(const QJsonObject &start)
    {
        for (auto table = start.begin(); table != start.end(); ++table) {
            for (const QJsonValue &value : table.value().toArray())
                insert(table.key(), value.toObject().toVariantMap());
        }
    }

    // Empty when the tables hold what `expected` says, else the first difference.
    static QString compareRows(const QJsonObject &expected)
    {
        for (auto table = expected.begin(); table != expected.end(); ++table) {
            const QList<QVariantMap> stored = rows(table.key());
            const QJsonArray wanted = table.value().toArray();
            if (stored.size() != wanted.size())
                return QStringLiteral("%1: %2 rows, expected %3").arg(table.key()).arg(stored.size()).arg(wanted.size());
            for (int i = 0; i < wanted.size(); ++i) {
                const QJsonObject want = wanted.at(i).toObject();
                for (auto col = want.begin(); col != want.end(); ++col) {
                    const QString have = TextForm::ofSql(stored.at(i).value(col.key()));
                    const QString should = TextForm::ofJson(col.value()).value_or(QString());
                    if (have != should)
                        return QStringLiteral("%1 row %2 %3: \"%4\", expected \"%5\"")
                            .arg(table.key()).arg(i).arg(col.key(), have, should);
                }
            }
        }
        return {};
    }
    // ---- end of golden folders ----

    TestEnv env;
    StandInService service;
    RecordingPresenter messages;
    QString token;
};
