// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "otherdesktop.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QTest>

OtherDesktop::OtherDesktop()
{
    for (const char *sub : {"home", "config", "data", "cache"})
        QDir(m_profile.path()).mkpath(QString::fromLatin1(sub));
    // Its log beside this process's, each line from the process that wrote it.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setReadChannel(QProcess::StandardOutput);
}

OtherDesktop::~OtherDesktop()
{
    // Asks the process to end in order first and kills it only when that fails.
    if (running() && !stop())
        kill();
}

// Always returns false, so a caller can record the reason and return in one statement.
bool OtherDesktop::fail(const QString &why)
{
    m_error = why;
    qWarning().noquote() << "other desktop:" << why;
    return false;
}

bool OtherDesktop::start(const QJsonObject &standInReadyInfo)
{
    if (running())
        return fail(QStringLiteral("started while running"));
    // The profile through the folders the platform reads, as scripts/run does.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = m_profile.path();
    env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    m_process.setProcessEnvironment(env);
    m_process.setProgram(QStringLiteral(SCENARIO_DESKTOP_PATH));
    // Drops output left from an earlier run, which could otherwise be read as the answer to the
    // first command.
    m_buffer.clear();
    m_process.start(QIODevice::ReadWrite);
    if (!m_process.waitForStarted(30000))
        return fail(QStringLiteral("scenario-desktop did not start: ") + m_process.errorString());
    const QJsonValue path = call(QStringLiteral("join"), {{"standIn", standInReadyInfo}});
    // Only a failed call gives an undefined value, and call has already recorded why.
    if (path.isUndefined())
        return false;
    m_databasePath = path.toString();
    return true;
}

bool OtherDesktop::launchAs(const QString &deviceId)
{
    if (!ok(QStringLiteral("launch")))
        return false;
    // The id is set only while the login screen is on top, so a profile that opens on another
    // screen is refused.
    if (call(QStringLiteral("topScreen")).toString() != QLatin1String("QrClass"))
        return fail(QStringLiteral("launchAs: the first start shows no login screen"));
    return call(QStringLiteral("preference"), {{"key", "deviceId"}, {"value", deviceId}}).toString() == deviceId
           || fail(QStringLiteral("launchAs: the device id was not kept"));
}

void OtherDesktop::kill()
{
    if (!running())
        return;
    m_process.kill();
    // Waits for the end so that running() no longer reports the killed process.
    m_process.waitForFinished(30000);
}

bool OtherDesktop::stop()
{
    if (!running())
        return true;
    // The answer is ignored, because the process may end before it replies; what counts is that it
    // is gone within 60 seconds.
    call(QStringLiteral("exit"));
    m_process.closeWriteChannel();
    if (!QTest::qWaitFor([this] { return !running(); }, 60000))
        return fail(QStringLiteral("the process did not end"));
    return true;
}

// Returns Undefined for each failure: not running, no answer in time, an early end, or an answer
// whose "ok" is not true. The wait keeps this process's event loop turning.
QJsonValue OtherDesktop::call(const QString &cmd, QJsonObject args, int timeoutMs)
{
    m_error.clear();
    if (!running()) {
        fail(QStringLiteral("%1: the process is not running").arg(cmd));
        return QJsonValue(QJsonValue::Undefined);
    }
    args.insert(QStringLiteral("cmd"), cmd);
    // Compact JSON holds no raw line break, so the newline marks the end of the command.
    m_process.write(QJsonDocument(args).toJson(QJsonDocument::Compact) + '\n');
    QJsonObject answer;
    bool answered = false;
    const QByteArray mark(kAnswerMark);
    (void)QTest::qWaitFor(
        [&] {
            m_buffer += m_process.readAllStandardOutput();
            qsizetype end;
            // Only whole lines are taken; a partial one stays in the buffer until the rest
            // arrives. Lines without the mark are other output and are dropped.
            while (!answered && (end = m_buffer.indexOf('\n')) >= 0) {
                const QByteArray line = m_buffer.left(end);
                m_buffer.remove(0, end + 1);
                const qsizetype at = line.indexOf(mark);
                if (at < 0)
                    continue;
                answer = QJsonDocument::fromJson(line.mid(at + mark.size())).object();
                answered = true;
            }
            return answered || !running();
        },
        timeoutMs);
    if (!answered) {
        fail(QStringLiteral("%1: %2").arg(cmd, running() ? QStringLiteral("no answer in time")
                                                         : QStringLiteral("the process ended")));
        return QJsonValue(QJsonValue::Undefined);
    }
    if (!answer.value(QLatin1String("ok")).toBool()) {
        fail(QStringLiteral("%1: %2").arg(cmd, answer.value(QLatin1String("error")).toString()));
        return QJsonValue(QJsonValue::Undefined);
    }
    const QJsonValue value = answer.value(QLatin1String("value"));
    // A command that succeeds without a value gives Null, which keeps it apart from the Undefined
    // of a failure.
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// A failed query gives an empty array just as one without rows does; m_error tells them apart,
// since call clears it at the start.
QJsonArray OtherDesktop::sql(const QString &query, const QVariantList &binds)
{
    return call(QStringLiteral("sql"), {{"query", query}, {"binds", QJsonArray::fromVariantList(binds)}}).toArray();
}

QVariant OtherDesktop::sqlValue(const QString &query, const QVariantList &binds)
{
    const QJsonObject row = sql(query, binds).at(0).toObject();
    // Takes the first member of the first row, so it suits queries for a single column. No row
    // gives an invalid QVariant.
    return row.isEmpty() ? QVariant() : row.begin().value().toVariant();
}

bool OtherDesktop::waitSql(const QString &query, const QVariantList &binds, const QString &equals, int timeoutMs)
{
    // Waits 30 seconds longer than the limit it passes on, so that the other side can still report
    // its own timeout: a limit of 5000 ms waits up to 35000 here.
    return ok(QStringLiteral("waitSql"),
              {{"query", query}, {"binds", QJsonArray::fromVariantList(binds)}, {"equals", equals}, {"timeoutMs", timeoutMs}},
              timeoutMs + 30000);
}
