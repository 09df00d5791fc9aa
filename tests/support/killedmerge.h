// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <alldata.h>
#include <helperfunctions.h>
#include <keyvaluestore.h>
#include <sqlexec.h>
#include <sqlhelper.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <csignal>
#include <cstdio>

// A process killed while what the service sent is merged. The test runs its
// own executable again with kEnv set to a road and a count of ledger
// entries: the child (runChild, from main) runs that road on the profile of
// the parent's environment as the app does (Feed: the change feed read;
// Redownload: the full re-download in the background), and between two
// slices, once that many entries more are stored (on the feed: and its
// answer is kept), kills itself with SIGKILL: no clean-up, no flush,
// nothing written after.
namespace KilledMerge {

enum class Road { Feed, Redownload };

inline constexpr char kEnv[] = "TOLVARANE_KILL_MERGE_AT";
// A child that merged the whole answer without reaching its kill point.
inline constexpr int kNotKilled = 3;

inline qint64 countOf(const QString &sql)
{
    const std::optional<QList<QVariantMap>> rows = SqlExec::checkedMaps(sql);
    return rows && !rows->isEmpty() ? rows->first().value(QStringLiteral("n")).toLongLong() : -1;
}

inline bool isChild()
{
    return qEnvironmentVariableIsSet(kEnv);
}

// The child's whole run; returns only when it was not killed.
inline int runChild()
{
    const QStringList spec = qEnvironmentVariable(kEnv).split(u' ');
    const Road road = spec.value(0) == QLatin1String("redownload") ? Road::Redownload : Road::Feed;
    const qint64 killAt = spec.value(1).toLongLong();
    HelperFunctions::setConnectivityOverride(true);
    const qint64 before = countOf(QStringLiteral("SELECT count(*) AS n FROM Transactions"));
    bool started = false;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const bool kept = SQLHelper::oldestFeedAnswer().has_value();
        if ((kept || road == Road::Redownload) && countOf(QStringLiteral("SELECT count(*) AS n FROM Transactions")) - before >= killAt) {
            std::fflush(nullptr);
            std::raise(SIGKILL);
        }
        started = started || AllData::catchUpRunning || AllData::mergingKeptAnswers();
        if (started && !kept && !AllData::catchUpRunning && !AllData::mergingKeptAnswers())
            QCoreApplication::exit(kNotKilled);
    });
    turn.start();
    if (road == Road::Feed) {
        AllData::getMultiDevieData(); // not awaited, as the app starts it
    } else {
        started = true;
        AllData::getBusinessClientsByUser(AllData::Mode::Background); // not awaited
    }
    return QCoreApplication::exec();
}

// Runs the child on the current profile (preferences written out, the
// database closed first) until it ends; true when it was killed.
inline bool runKilled(Road road, qint64 killAt, QString *why)
{
    KeyValueStore::instance().flush();
    SQLHelper::closeForTesting();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kEnv), QLatin1String(road == Road::Feed ? "feed " : "redownload ")
                                              + QString::number(killAt));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted() || !child.waitForFinished(120000)) {
        *why = QStringLiteral("the child did not run to its end");
        return false;
    }
    // What the killed process wrote is read afresh, as a new start reads it.
    KeyValueStore::resetInstance();
    if (child.exitStatus() != QProcess::CrashExit) {
        *why = QStringLiteral("the child ended by itself with code %1").arg(child.exitCode());
        return false;
    }
    return true;
}

} // namespace KilledMerge
