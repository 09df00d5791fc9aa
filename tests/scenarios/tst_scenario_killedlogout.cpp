// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A logout killed half-way (kill -9 of its process) and the next start on the
// same profile: the desktop is signed out with empty tables, or still signed
// in with its books whole, never signed in over emptied tables.
#include <scenarioapp.h>

#include <keyvaluestore.h>

#include <appsharedpref.h>
#include <owntexts.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

constexpr auto kDevicesJson = "/rtdb/Users/923001234567/Devices.json";

enum class KillPoint { InTheWipe, RemovalUnanswered, AfterTheEnd };

} // namespace

class tst_ScenarioKilledLogout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void killedLogout_data();
    void killedLogout();

private:
    int patches();
    int rows(const char *table) const
    {
        return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // The preference file as the killed process left it.
    QJsonObject preferencesOnDisk() const;

    ScenarioApp m_app;
};

void tst_ScenarioKilledLogout::init()
{
    QVERIFY(m_app.start());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QVERIFY(!AppSharedPref::getInfo("deviceFbKey").isEmpty());
    m_app.quit(); // the preferences are on disk, the database closed
}

int tst_ScenarioKilledLogout::patches()
{
    int count = 0;
    for (const QJsonValue &request : m_app.requests(QString::fromLatin1(kDevicesJson)))
        count += request["method"].toString() == QLatin1String("PATCH");
    return count;
}

QJsonObject tst_ScenarioKilledLogout::preferencesOnDisk() const
{
    QFile file(KeyValueStore::folder() + QStringLiteral("/preferences.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

void tst_ScenarioKilledLogout::killedLogout_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("toldFinished");
    QTest::newRow("in the wipe, held by another program") << int(KillPoint::InTheWipe) << true;
    QTest::newRow("node removal never answered") << int(KillPoint::RemovalUnanswered) << true;
    QTest::newRow("after the logout's end") << int(KillPoint::AfterTheEnd) << false;
}

void tst_ScenarioKilledLogout::killedLogout()
{
    QFETCH(int, point);
    QFETCH(bool, toldFinished);
    const auto kill = KillPoint(point);
    QVERIFY(rows("Business") > 0);
    const int patchesBefore = patches();
    if (kill != KillPoint::AfterTheEnd)
        QVERIFY(m_app.standIn().script("PATCH", QString::fromLatin1(kDevicesJson), 200, "{}", 600000, -1));

    // Another program's write lock: the logout's deletes wait on it, so the
    // kill comes while the wipe is under way.
    const QString holder = QStringLiteral("lockHolder");
    std::optional<QSqlDatabase> lock;
    const auto releaseLock = qScopeGuard([&] {
        if (lock) {
            QSqlQuery(*lock).exec(QStringLiteral("ROLLBACK"));
            lock->close();
            lock.reset();
        }
        QSqlDatabase::removeDatabase(holder);
    });
    if (kill == KillPoint::InTheWipe) {
        lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        lock->setDatabaseName(m_app.databasePath());
        QVERIFY(lock->open());
        QVERIFY(QSqlQuery(*lock).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(LOGOUT_CHILD));
    QVERIFY(child.waitForStarted());
    QByteArray said;
    const auto reached = [&] {
        switch (kill) {
        case KillPoint::InTheWipe:
            return preferencesOnDisk().value("logoutBegun").toBool();
        case KillPoint::RemovalUnanswered:
            return patches() > patchesBefore;
        case KillPoint::AfterTheEnd:
            said += child.readAllStandardOutput();
            return said.contains("logged out");
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(reached() || child.state() == QProcess::NotRunning, 30000);
    QCOMPARE(child.state(), QProcess::Running);
    child.kill(); // SIGKILL: no answer, no write-back
    QVERIFY(child.waitForFinished());

    // What the kill left: the mark with the preferences, the tables as the
    // wipe got them (emptied, or held whole by the lock).
    const QJsonObject left = preferencesOnDisk();
    if (kill == KillPoint::AfterTheEnd) {
        QVERIFY(!left.contains("phone"));
    } else {
        QCOMPARE(left.value("phone").toString(), ScenarioApp::kPhone);
        QCOMPARE(left.value("logoutBegun").toBool(), true);
    }
    if (lock) {
        QVERIFY(QSqlQuery(*lock).exec(QStringLiteral("ROLLBACK")));
        lock->close();
        lock.reset();
        QVERIFY(rows("Business") > 0);
    } else {
        QCOMPARE(rows("Business"), 0);
    }

    // The next start on the same profile: signed out, every table empty.
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("QrClass"));
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getboll("logoutBegun"), false);
    for (const char *table : {"Business", "Clients", "Transactions", "UserUpdate"})
        QCOMPARE(rows(table), 0);
    const QString notice = m_app.text("fileNotice");
    QCOMPARE(notice, toldFinished ? OwnTexts::text("file_logout_finished") : QString());
    // The start sent nothing to the node: the removal stays its last write.
    // (A short busy wait may let the killed wipe reach its removal.)
    if (kill == KillPoint::InTheWipe)
        QVERIFY(patches() <= patchesBefore + 1);
    else
        QCOMPARE(patches(), patchesBefore + 1);
}

QTEST_MAIN(tst_ScenarioKilledLogout)
#include "tst_scenario_killedlogout.moc"
