// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A second desktop of the scenario's account: the real application in a
// process of its own (scenario-desktop), on a profile folder of its own,
// joined to the scenario's stand-in. The calls send one command and wait
// for its answer while this process's own events keep being handled, so the
// scenario's desktop goes on hearing the service meanwhile.
//
//   OtherDesktop b;
//   QVERIFY2(b.start(app.standIn().readyInfo(), "DESKTOP-B"), qPrintable(b.lastError()));
//   QVERIFY2(b.ok("launch") && b.ok("signIn"), qPrintable(b.lastError()));
//   QVERIFY2(b.desk("addParty", {"Bilal"}), qPrintable(b.lastError()));
//
// Like ScenarioApp, the calls answer false (and log why) rather than fail.
class OtherDesktop
{
public:
    static constexpr char kAnswerMark[] = "@@desk ";
    static constexpr int kTimeoutMs = 180000;

    OtherDesktop();
    ~OtherDesktop();
    OtherDesktop(const OtherDesktop &) = delete;
    OtherDesktop &operator=(const OtherDesktop &) = delete;

    // A new process on this desktop's profile (made once, kept across
    // processes), joined to the stand-in.
    bool start(const QJsonObject &standInReadyInfo);
    // Every process of one machine reads one machine id: the first start
    // (its login screen up) with `deviceId` written over the one it saved,
    // before the sign-in, as another computer would have it. A start
    // without a session empties the whole store, so the id can go in no
    // sooner.
    bool launchAs(const QString &deviceId);
    // The process killed where it stands, as a crash or a power cut ends it.
    void kill();
    // The window closed and the process ended as quitting does.
    bool stop();
    bool running() const { return m_process.state() == QProcess::Running; }

    // One command (see scenariodesktop.cpp): its value, or undefined when it
    // failed (lastError() says why).
    QJsonValue call(const QString &cmd, QJsonObject args = {}, int timeoutMs = kTimeoutMs);
    bool ok(const QString &cmd, const QJsonObject &args = {}, int timeoutMs = kTimeoutMs)
    {
        return !call(cmd, args, timeoutMs).isUndefined();
    }
    // One of the shopkeeper's steps (DeskWork's, by name).
    bool desk(const QString &step, const QJsonArray &args = {}) { return ok(QStringLiteral("desk"), {{"step", step}, {"args", args}}); }
    QString text(const QString &name) { return call(QStringLiteral("text"), {{"name", name}}).toString(); }
    // A query of one column: its first row's value.
    QVariant sqlValue(const QString &query, const QVariantList &binds = {});
    QJsonArray sql(const QString &query, const QVariantList &binds = {});
    // Until the query's first value reads as `equals`.
    bool waitSql(const QString &query, const QVariantList &binds, const QString &equals, int timeoutMs = 60000);
    bool advance(int milliseconds, int stepMs = 100)
    {
        return ok(QStringLiteral("advance"), {{"ms", milliseconds}, {"stepMs", stepMs}});
    }

    QString profilePath() const { return m_profile.path(); }
    // The database of this desktop's profile (known once joined).
    QString databasePath() const { return m_databasePath; }
    QString lastError() const { return m_error; }

private:
    bool fail(const QString &why);

    QTemporaryDir m_profile;
    QProcess m_process;
    QByteArray m_buffer;
    QString m_databasePath;
    QString m_error;
};
