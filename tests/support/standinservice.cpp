// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "standinservice.h"

#include <appsharedpref.h>

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <csignal>
#include <sys/types.h>

namespace {

// Bounds two waits in start() one after the other, the launch of node and then the ready line, so
// a failing start can take about twice this long.
constexpr int kStartTimeoutMs = 10000;
constexpr int kControlTimeoutMs = 10000;

// The environment variable wins over the path compiled in through the macro of the same name; a
// variable that is set but empty counts as unset and falls back to the macro.
QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("TOLVARANE_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(TOLVARANE_SOURCE_DIR) : fromEnv;
}

// QJsonDocument holds only objects and arrays; wrapping in an array carries
// any value (the database read may answer null, a text or a number).
QByteArray toJsonText(const QJsonValue &value)
{
    // Compact form puts no whitespace inside the brackets, so cutting one byte at each end leaves
    // exactly the value: null becomes [null] and then null, the text a becomes ["a"] and then "a".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// Reverses toJsonText(). `ok` tells a real null from no value: the body null gives Null with ok
// true, while an empty body gives [] with size 0, and 1,2 gives an array of size 2, so both yield
// Undefined with ok false.
QJsonValue fromJsonText(const QByteArray &text, bool *ok)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    *ok = error.error == QJsonParseError::NoError && doc.array().size() == 1;
    return *ok ? doc.array().at(0) : QJsonValue(QJsonValue::Undefined);
}

} // namespace

// Ends the service with its owner, so a test that returns early leaves no process running. An
// attached instance merely lets go of the service, and after an explicit stop() there is nothing
// left to do.
StandInService::~StandInService()
{
    stop();
}

/*!
    Starts the service on free loopback ports and waits for its ready line.
    On failure the service's stderr goes to the warning log and nothing stays
    running.
*/
bool StandInService::start()
{
    // A second start() keeps the running process and its ports; new ask ports or a new state file
    // take effect only once the process has been stopped.
    if (m_process.state() != QProcess::NotRunning)
        return true;

    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        qWarning() << "StandInService: no node on PATH";
        return false;
    }
    const QString serviceDir = sourceDir() + QStringLiteral("/tools/stand-in-service");
    const QString script = serviceDir + QStringLiteral("/server.js");
    if (!QFileInfo::exists(script)) {
        qWarning() << "StandInService: missing" << script;
        return false;
    }
    // A warning only: node is started all the same, and if it then fails, its own stderr is logged
    // with the missing ready line.
    if (!QDir(serviceDir + QStringLiteral("/node_modules")).exists())
        qWarning() << "StandInService: no node_modules in" << serviceDir
                   << "- run scripts/install-deps (npm ci there)";

    m_process.setProgram(node);
    // The ask ports are 0 on a first start, which lets the service pick free ones. restart() and
    // startAgain() set them beforehand to get the previous ports back.
    QStringList arguments{script, QStringLiteral("--http-port"), QString::number(m_askHttp),
                          QStringLiteral("--socket-port"), QString::number(m_askSocket),
                          QStringLiteral("--pusher-port"), QString::number(m_askPusher)};
    if (!m_stateFile.isEmpty())
        arguments << QStringLiteral("--state-file") << m_stateFile;
    m_process.setArguments(arguments);
    m_process.setWorkingDirectory(serviceDir);
    // Keeps stderr out of the stdout stream that is searched for the ready line, and leaves it
    // buffered for the failure message below.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // stdin stays an open pipe: the service quits when it closes, so a
    // crashed test leaves nothing behind.
    m_process.start(QIODevice::ReadWrite);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        qWarning() << "StandInService: cannot start node:" << m_process.errorString();
        return false;
    }

    // The clock starts after the launch, so the ready line gets the full timeout however long node
    // took to start.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs) {
        // Takes only complete lines, so a ready line that arrives in two pieces is parsed once its
        // newline is there. Lines that are not JSON, or lack a true "ready", are skipped as
        // ordinary output.
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            QJsonParseError error;
            const QJsonObject ready = QJsonDocument::fromJson(line, &error).object();
            if (error.error != QJsonParseError::NoError || !ready.value(QLatin1String("ready")).toBool())
                continue;
            // A missing or non-numeric port reads 0, which the check below refuses. All three
            // ports and the host settings have to be present before the start counts as done.
            m_http = quint16(ready.value(QLatin1String("http")).toInt());
            m_socket = quint16(ready.value(QLatin1String("socket")).toInt());
            m_pusher = quint16(ready.value(QLatin1String("pusher")).toInt());
            m_hosts = ready.value(QLatin1String("hosts")).toObject();
            if (m_http && m_socket && m_pusher && !m_hosts.isEmpty())
                return true;
        }
        // A process that has exited can print nothing more, so the loop ends at once instead of
        // using up the timeout. This comes after the reading loop, so lines printed just before
        // the exit are still looked at.
        if (m_process.state() == QProcess::NotRunning)
            break;
        // At least 1 ms: the clock may pass the limit between the loop's check and this line, and
        // a wait of -1 would mean no time limit at all.
        m_process.waitForReadyRead(int(qMax<qint64>(1, kStartTimeoutMs - clock.elapsed())));
    }

    qWarning().noquote() << "StandInService: no ready line within" << kStartTimeoutMs << "ms; stderr:\n"
                         << QString::fromUtf8(m_process.readAllStandardError());
    stop();
    return false;
}

// Uses the same keys that attach() reads, so the object can be handed over unchanged. Take it
// while the service runs: after stop() it holds zero ports and no hosts, which attach() refuses.
QJsonObject StandInService::readyInfo() const
{
    return {{QStringLiteral("http"), m_http},
            {QStringLiteral("socket"), m_socket},
            {QStringLiteral("pusher"), m_pusher},
            {QStringLiteral("hosts"), m_hosts}};
}

// Succeeds only with three nonzero ports and a non-empty hosts object. It starts no process, so
// m_process stays idle here, and m_attached is what makes stop() forget the service instead of
// looking for a process to end.
bool StandInService::attach(const QJsonObject &readyInfo)
{
    m_http = quint16(readyInfo.value(QLatin1String("http")).toInt());
    m_socket = quint16(readyInfo.value(QLatin1String("socket")).toInt());
    m_pusher = quint16(readyInfo.value(QLatin1String("pusher")).toInt());
    m_hosts = readyInfo.value(QLatin1String("hosts")).toObject();
    m_attached = m_http && m_socket && m_pusher && !m_hosts.isEmpty();
    return m_attached;
}

// Three cases: attached, the connection data is just dropped; running, the process is ended; not
// running but with a port still recorded, it exited by itself and its stderr is logged. The ports
// are cleared at the end, so a repeated call finds nothing to do and stays silent.
void StandInService::stop()
{
    if (m_attached) {
        m_attached = false;
    } else if (m_process.state() != QProcess::NotRunning) {
        freeze(false); // a stopped process hears nothing
        // The service takes the end of its stdin as the request to quit. If that has no effect,
        // terminate follows after 3 s and kill after 3 s more, so the whole stop waits 7 s at
        // most.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(1000);
            }
        }
    } else if (m_http != 0) {
        // It went away before we asked: say why.
        qWarning().noquote() << "StandInService: the service had exited (code" << m_process.exitCode()
                             << "); stderr:\n" << QString::fromUtf8(m_process.readAllStandardError());
    }
    m_http = m_socket = m_pusher = 0;
    m_hosts = {};
}

// The ports have to be saved first because stop() zeroes them. With http on 40123, m_askHttp
// becomes 40123, stop() sets m_http to 0, and start() passes --http-port 40123, so addresses the
// app already holds stay valid. The ask ports are cleared afterwards so that a later plain start()
// picks free ones again.
bool StandInService::restart()
{
    m_askHttp = m_http;
    m_askSocket = m_socket;
    m_askPusher = m_pusher;
    stop();
    const bool started = start();
    m_askHttp = m_askSocket = m_askPusher = 0;
    return started;
}

// Unlike restart(), this leaves the ask ports set, since startAgain() needs them later. The guard
// matters: a second call while down would find m_http at 0 and overwrite the remembered ports with
// zeros.
void StandInService::takeDown()
{
    if (m_down || m_http == 0)
        return;
    m_askHttp = m_http;
    m_askSocket = m_socket;
    m_askPusher = m_pusher;
    stop();
    m_down = true;
}

// Without a preceding takeDown() nothing is started, and the result just tells whether a service
// is known. After a failed start m_down stays true, so the service still counts as down.
bool StandInService::startAgain()
{
    if (!m_down)
        return m_http != 0;
    const bool started = start();
    m_askHttp = m_askSocket = m_askPusher = 0;
    m_down = !started;
    return started;
}

QString StandInService::httpBase() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_http);
}

// Numbers go through the integer setter and other values are stored as text, so the app reads each
// setting back in its own kind. Before start() or after stop() m_hosts is empty and nothing is
// written.
void StandInService::pointPreferencesAtMe() const
{
    for (auto it = m_hosts.constBegin(); it != m_hosts.constEnd(); ++it) {
        if (it.value().isDouble())
            AppSharedPref::saveIntInfo(it.key(), it.value().toInteger());
        else
            AppSharedPref::saveInfo(it.key(), it.value().toString());
    }
}

// The pattern shared by the calls below: when control() yields Undefined, toObject() gives an
// empty object, the missing "ok" reads false, and the caller sees a plain failure. The details are
// in the warning log.
bool StandInService::reset()
{
    return control("POST", QStringLiteral("/reset")).toObject().value(QLatin1String("ok")).toBool();
}

// The body travels as a JSON string, so it has to be UTF-8 text; bytes that are not valid UTF-8
// would be replaced. putStorageObject() uses base64 for binary content.
bool StandInService::script(const QString &method, const QString &path, int status,
                            const QByteArray &body, int delayMs, int times)
{
    const QJsonObject request{
        {QLatin1String("method"), method},
        {QLatin1String("path"), path},
        {QLatin1String("status"), status},
        {QLatin1String("body"), QString::fromUtf8(body)},
        {QLatin1String("delayMs"), delayMs},
        {QLatin1String("times"), times},
    };
    return control("POST", QStringLiteral("/script"), request).toObject().value(QLatin1String("ok")).toBool();
}

// An empty `book` is left out of the request instead of being sent as an empty text, so the
// service applies its default. The optional phone and room arguments of the other calls work the
// same way.
bool StandInService::scriptPhotoList(const QString &serverId, const QJsonArray &records, int code,
                                     const QString &book)
{
    QJsonObject request{{QLatin1String("serverId"), serverId},
                        {QLatin1String("records"), records},
                        {QLatin1String("code"), code}};
    if (!book.isEmpty())
        request.insert(QLatin1String("book"), book);
    return control("POST", QStringLiteral("/photos/list"), request).toObject().value(QLatin1String("ok")).toBool();
}

bool StandInService::putStorageObject(const QString &objectPath, const QByteArray &body, int status,
                                      const QString &contentType)
{
    const QJsonObject request{{QLatin1String("path"), objectPath},
                              {QLatin1String("status"), status},
                              {QLatin1String("bodyBase64"), QString::fromLatin1(body.toBase64())},
                              {QLatin1String("contentType"), contentType}};
    return control("POST", QStringLiteral("/photos/object"), request).toObject().value(QLatin1String("ok")).toBool();
}

// Encoding turns the slashes of the object path into %2F, so the whole path is one segment:
// a/b.png gives /storage/o/a%2Fb.png?alt=media&token=t.
QString StandInService::storageUrl(const QString &objectPath) const
{
    return httpBase() + QStringLiteral("/storage/o/")
           + QString::fromLatin1(QUrl::toPercentEncoding(objectPath)) + QStringLiteral("?alt=media&token=t");
}

bool StandInService::setUserBusinesses(const QJsonArray &records, const QString &phone)
{
    QJsonObject request{{QLatin1String("records"), records}};
    if (!phone.isEmpty())
        request.insert(QLatin1String("phone"), phone);
    return control("POST", QStringLiteral("/businesses"), request).toObject().value(QLatin1String("ok")).toBool();
}

// Built on script(), so it uses up one queued answer for each renewal call; after `times` of them
// the scripted refusal is spent.
bool StandInService::refuseTokenRenewal(int times)
{
    return script(QStringLiteral("POST"), QStringLiteral("/v1/auth/refreshToken"), 401,
                  R"([{"code":401,"message":"Token expired","data":[]}])", 0, times);
}

namespace {

// "?table=T&phone=P", each part only when given.
QString tableQuery(const QString &table, const QString &phone)
{
    // Gives ?table=clients for a table alone, ?table=clients&phone=5 for both, and an empty text
    // for neither, so the result can be appended to a path as it is.
    QUrlQuery query;
    if (!table.isEmpty())
        query.addQueryItem(QStringLiteral("table"), table);
    if (!phone.isEmpty())
        query.addQueryItem(QStringLiteral("phone"), phone);
    return query.isEmpty() ? QString() : QStringLiteral("?") + query.toString(QUrl::FullyEncoded);
}

} // namespace

QJsonObject StandInService::uploads(const QString &table, const QString &phone)
{
    return control("GET", QStringLiteral("/uploads") + tableQuery(table, phone)).toObject();
}

QString StandInService::deviceToken(const QString &deviceId, const QString &phone)
{
    QJsonObject request{{QStringLiteral("deviceId"), deviceId}};
    if (!phone.isEmpty())
        request.insert(QStringLiteral("phone"), phone);
    return control("POST", QStringLiteral("/device-token"), request).toObject().value(QLatin1String("token")).toString();
}

QJsonObject StandInService::served(const QString &table, const QString &phone)
{
    return control("GET", QStringLiteral("/served") + tableQuery(table, phone)).toObject();
}

QJsonObject StandInService::queues(const QString &phone)
{
    return control("GET", QStringLiteral("/queues") + tableQuery({}, phone)).toObject();
}

// `table` has to be named, as it is also the key looked up in the answer. If two entries share an
// offline id the later one wins, and a failed call gives an empty hash, the same as a table
// without rows.
QHash<QString, QJsonObject> StandInService::uploadedRows(const QString &table, const QString &phone)
{
    QHash<QString, QJsonObject> rows;
    for (const QJsonValue &entry : uploads(table, phone).value(table).toArray()) {
        const QJsonObject object = entry.toObject();
        rows.insert(object.value(QLatin1String("offline_id")).toString(), object);
    }
    return rows;
}

bool StandInService::behaveUpload(const QJsonObject &behaviour)
{
    return control("POST", QStringLiteral("/uploads/behave"), behaviour).toObject().value(QLatin1String("ok")).toBool();
}

QJsonArray StandInService::photoUploads()
{
    return control("GET", QStringLiteral("/uploads/photos")).toArray();
}

QJsonArray StandInService::logRecords()
{
    return control("GET", QStringLiteral("/logs")).toArray();
}

// The prefix is percent-encoded, so a ? or & within it stays part of the value instead of starting
// another query item.
QJsonArray StandInService::requests(const QString &pathPrefix)
{
    QString path = QStringLiteral("/requests");
    if (!pathPrefix.isEmpty())
        path += QStringLiteral("?prefix=") + QString::fromLatin1(QUrl::toPercentEncoding(pathPrefix));
    return control("GET", path).toArray();
}

bool StandInService::emitEvent(const QString &event, const QJsonValue &data, const QString &room)
{
    QJsonObject request{{QLatin1String("event"), event}, {QLatin1String("data"), data}};
    if (!room.isEmpty())
        request.insert(QLatin1String("room"), room);
    return control("POST", QStringLiteral("/emit"), request).toObject().value(QLatin1String("ok")).toBool();
}

QJsonArray StandInService::socketClients()
{
    return control("GET", QStringLiteral("/socket/clients")).toArray();
}

// The replies can come from sockets living in this very process: control() runs an event loop
// while it waits, so their handlers still get to run. Keep `timeoutMs` well below
// kControlTimeoutMs, or the call may give up before the replies are in.
QJsonArray StandInService::askSockets(const QString &event, const QJsonValue &data, const QString &room,
                                      int timeoutMs)
{
    QJsonObject request{{QLatin1String("event"), event}, {QLatin1String("data"), data},
                        {QLatin1String("timeoutMs"), timeoutMs}};
    if (!room.isEmpty())
        request.insert(QLatin1String("room"), room);
    return control("POST", QStringLiteral("/socket/ask"), request).toObject().value(QLatin1String("replies")).toArray();
}

QJsonArray StandInService::socketEvents()
{
    return control("GET", QStringLiteral("/socket/events")).toArray();
}

// A result of 0 means the call worked and no socket was connected; -1 stands for a failed call or
// an answer without a count.
int StandInService::dropSockets()
{
    return control("POST", QStringLiteral("/socket/drop")).toObject().value(QLatin1String("reached")).toInt(-1);
}

int StandInService::restartSockets(int downMs)
{
    return control("POST", QStringLiteral("/socket/restart"), QJsonObject{{QLatin1String("downMs"), downMs}})
        .toObject()
        .value(QLatin1String("reached"))
        .toInt(-1);
}

bool StandInService::setSocketPing(int intervalMs, int timeoutMs)
{
    const QJsonObject body{{QLatin1String("interval"), intervalMs}, {QLatin1String("timeout"), timeoutMs}};
    return control("POST", QStringLiteral("/socket/ping"), body).toObject().value(QLatin1String("ok")).toBool();
}

// The check on the pid is essential: kill() with 0 would signal the test's own process group. The
// pid is 0 when no process runs and also for an attached instance, so both give false.
bool StandInService::freeze(bool frozen)
{
    const qint64 pid = m_process.processId();
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), frozen ? SIGSTOP : SIGCONT) == 0;
}

bool StandInService::playChange(const QString &word, const QJsonArray &records, const QString &phone)
{
    QJsonObject request{{QLatin1String("word"), word}, {QLatin1String("records"), records}};
    if (!phone.isEmpty())
        request.insert(QLatin1String("phone"), phone);
    return control("POST", QStringLiteral("/change"), request).toObject().value(QLatin1String("ok")).toBool();
}

// `loginToken` is written even when seeding fails, and then becomes empty, so a token from an
// earlier call cannot be mistaken for a new one.
bool StandInService::seedAccount(const QJsonObject &account, QString *loginToken)
{
    const QJsonObject answer = control("POST", QStringLiteral("/account"), account).toObject();
    if (loginToken)
        *loginToken = answer.value(QLatin1String("loginToken")).toString();
    return answer.value(QLatin1String("ok")).toBool();
}

// The wait happens in the service while control() keeps this process's event loop running, which
// lets the app subscribe in the meantime. An "ok" with no subscriber reached still counts as
// false.
bool StandInService::scanQr(const QString &qrId, const QString &phone, int waitMs)
{
    QJsonObject request{{QLatin1String("waitMs"), waitMs}};
    if (!qrId.isEmpty())
        request.insert(QLatin1String("qrId"), qrId);
    if (!phone.isEmpty())
        request.insert(QLatin1String("phone"), phone);
    const QJsonObject answer = control("POST", QStringLiteral("/qr/scan"), request).toObject();
    return answer.value(QLatin1String("ok")).toBool() && answer.value(QLatin1String("reached")).toInt() > 0;
}

QJsonArray StandInService::deviceRecords(const QString &phone)
{
    // Percent-encoding sends a leading + of a phone number as %2B; a bare + in a query is commonly
    // read as a space.
    QString path = QStringLiteral("/device-records");
    if (!phone.isEmpty())
        path += QStringLiteral("?phone=") + QString::fromLatin1(QUrl::toPercentEncoding(phone));
    return control("GET", path).toArray();
}

/*!
    Sends one control call and waits for its answer. `path` is relative to
    /__control and may carry a query. Yields the answer's JSON (also for a
    refused call, which carries {ok:false, error}), or Undefined when there was
    no answer.
*/
QJsonValue StandInService::control(const QByteArray &method, const QString &path, const QJsonValue &body)
{
    if (m_http == 0) {
        qWarning() << "StandInService: control call" << method << path << "while not started";
        return QJsonValue(QJsonValue::Undefined);
    }
    const QString relative = path.startsWith(QLatin1Char('/')) ? path : QStringLiteral("/") + path;
    QNetworkRequest request(QUrl(httpBase() + QStringLiteral("/__control") + relative));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(kControlTimeoutMs);

    // A manager of its own for each call keeps control traffic apart from the app's network code,
    // and NoProxy stops a configured proxy from catching the loopback requests.
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    // The default `body` is Null, so a GET without one sends nothing, while a POST without one,
    // such as reset(), sends the text null.
    const QByteArray payload = body.isUndefined() || (body.isNull() && method == "GET")
        ? QByteArray()
        : toJsonText(body);
    QNetworkReply *reply = manager.sendCustomRequest(request, method, payload);

    // Events of the whole process are handled while this loop runs, so app code, timers and slots
    // may run, and change state, before a control call returns.
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A backstop set 1 s later than the transfer timeout, which normally ends a stalled request
    // first and reports it through finished. That timeout starts anew as data arrives, so the
    // guard is what bounds the total wait.
    guard.start(kControlTimeoutMs + 1000);
    // If the reply had already finished, its signal would have gone before the loop ran, and
    // exec() would sit there until the guard fired.
    if (!reply->isFinished())
        loop.exec();

    QJsonValue answer(QJsonValue::Undefined);
    if (!reply->isFinished()) {
        qWarning() << "StandInService: control call" << method << relative << "timed out";
        reply->abort();
    } else {
        const QByteArray text = reply->readAll();
        bool ok = false;
        answer = fromJsonText(text, &ok);
        // Reads 0 when no HTTP response arrived, as with a refused connection. The body is then
        // empty, so the call is logged through the !ok branch with the network error.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!ok)
            qWarning() << "StandInService: control call" << method << relative << "answered" << status
                       << reply->errorString() << text.left(500);
        else if (status != 200)
            qWarning() << "StandInService: control call" << method << relative << "refused:" << status
                       << answer.toObject().value(QLatin1String("error")).toString();
    }
    // Deleted directly, not through deleteLater(), because the local manager that owns the reply
    // is destroyed on return.
    delete reply;
    return answer;
}
