// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Another desktop of a scenario's account, in a process of its own: the real
// window on the profile its environment names, driven by one command per
// line on stdin, answering one line per command on stdout (otherdesktop.h
// speaks the other end). A command is {"cmd": name, ...arguments}; the
// answer {"ok": bool, "error": text, "value": ...}, prefixed with kAnswerMark
// so nothing else the process prints is taken for one.
#include "deskwork.h"
#include "otherdesktop.h"
#include "scenarioapp.h"

#include <appsharedpref.h>
#include <helperfunctions.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

QVariantList binds(const QJsonObject &command)
{
    return command.value(QLatin1String("binds")).toArray().toVariantList();
}

QJsonArray rowsAsJson(const QList<QVariantMap> &rows)
{
    QJsonArray out;
    for (const QVariantMap &row : rows)
        out.append(QJsonObject::fromVariantMap(row));
    return out;
}

class Desk
{
public:
    QJsonObject run(const QJsonObject &command);
    // The window gone and the preferences written back.
    void close()
    {
        m_work.reset();
        m_app.reset();
    }

private:
    QJsonObject answer(bool ok, const QJsonValue &value = {}) const
    {
        QJsonObject out{{"ok", ok}, {"value", value}};
        if (!ok)
            out.insert("error", m_error.isEmpty() && m_app ? m_app->lastError() : m_error);
        return out;
    }
    QJsonObject refuse(const QString &why)
    {
        m_error = why;
        return answer(false);
    }
    QJsonObject step(const QString &name, const QJsonArray &args);

    std::unique_ptr<ScenarioApp> m_app;
    std::unique_ptr<DeskWork> m_work;
    QString m_error;
};

QJsonObject Desk::run(const QJsonObject &command)
{
    m_error.clear();
    const QString cmd = command.value(QLatin1String("cmd")).toString();
    const auto arg = [&command](const char *key) { return command.value(QLatin1String(key)); };
    const int timeout = arg("timeoutMs").toInt(ScenarioApp::kTimeoutMs);
    if (cmd == QLatin1String("join")) {
        m_app = std::make_unique<ScenarioApp>(arg("standIn").toObject());
        m_work = std::make_unique<DeskWork>(*m_app);
        if (!m_app->start())
            return answer(false);
        return answer(true, m_app->databasePath());
    }
    if (cmd == QLatin1String("exit")) {
        close();
        QCoreApplication::exit(0);
        return answer(true);
    }
    if (!m_app)
        return refuse(QStringLiteral("no desktop yet: join first"));
    ScenarioApp &app = *m_app;
    if (cmd == QLatin1String("launch"))
        return answer(app.launch());
    if (cmd == QLatin1String("signIn"))
        return answer(app.signIn());
    if (cmd == QLatin1String("restart"))
        return answer(app.restart());
    if (cmd == QLatin1String("quit")) {
        app.quit();
        return answer(true);
    }
    if (cmd == QLatin1String("activate"))
        return answer(app.activate(arg("rights").toString()));
    if (cmd == QLatin1String("advance"))
        return answer(app.advance(arg("ms").toInt(), arg("stepMs").toInt(100)));
    if (cmd == QLatin1String("settle"))
        return answer(app.settle(timeout));
    if (cmd == QLatin1String("link")) {
        HelperFunctions::setConnectivityOverride(arg("up").toBool());
        return answer(true);
    }
    if (cmd == QLatin1String("preference")) {
        // With `value`: written, as the store keeps it until a logout.
        if (command.contains(QLatin1String("value")))
            AppSharedPref::saveInfo(arg("key").toString(), arg("value").toString());
        return answer(true, AppSharedPref::getInfo(arg("key").toString()));
    }
    if (cmd == QLatin1String("topScreen"))
        return answer(true, app.topScreen());
    if (cmd == QLatin1String("openSection"))
        return answer(app.openSection(arg("key").toString()));
    if (cmd == QLatin1String("click"))
        return answer(app.click(arg("name").toString()));
    if (cmd == QLatin1String("type"))
        return answer(app.type(arg("name").toString(), arg("text").toString()));
    if (cmd == QLatin1String("text"))
        return answer(true, app.text(arg("name").toString()));
    if (cmd == QLatin1String("rows"))
        return answer(true, QJsonArray::fromStringList(app.rows(arg("view").toString(), arg("role").toInt(Qt::DisplayRole))));
    if (cmd == QLatin1String("sql"))
        return answer(true, rowsAsJson(app.sql(arg("query").toString(), binds(command))));
    if (cmd == QLatin1String("waitSql")) {
        // Until the query's first value reads as `equals`.
        const QString query = arg("query").toString();
        const QString expected = arg("equals").toString();
        QString last;
        if (app.waitFor([&] { return (last = app.sqlValue(query, binds(command)).toString()) == expected; }, timeout))
            return answer(true, last);
        return refuse(QStringLiteral("\"%1\" reads \"%2\", not \"%3\"").arg(query, last, expected));
    }
    if (cmd == QLatin1String("waitText")) {
        // Until the widget's text holds `contains`.
        const QString name = arg("name").toString();
        const QString part = arg("contains").toString();
        if (app.waitFor([&] { return app.text(name).contains(part); }, timeout))
            return answer(true, app.text(name));
        return refuse(QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(name, app.text(name), part));
    }
    if (cmd == QLatin1String("waitRows")) {
        // Until the view lists a row of `contains` (or none, with `absent`).
        const QString view = arg("view").toString();
        const QString part = arg("contains").toString();
        const int role = arg("role").toInt(Qt::DisplayRole);
        const bool absent = arg("absent").toBool();
        if (app.waitFor([&] { return app.rows(view, role).contains(part) != absent; }, timeout))
            return answer(true, QJsonArray::fromStringList(app.rows(view, role)));
        return refuse(QStringLiteral("%1 lists %2").arg(view, app.rows(view, role).join(u',')));
    }
    if (cmd == QLatin1String("desk"))
        return step(arg("step").toString(), arg("args").toArray());
    return refuse(QStringLiteral("no command %1").arg(cmd));
}

QJsonObject Desk::step(const QString &name, const QJsonArray &args)
{
    DeskWork &work = *m_work;
    const auto s = [&args](int at) { return args.at(at).toString(); };
    const auto b = [&args](int at) { return args.at(at).toBool(); };
    bool done = false;
    if (name == QLatin1String("addParty"))
        done = work.addParty(s(0));
    else if (name == QLatin1String("openLedger"))
        done = work.openLedger(s(0));
    else if (name == QLatin1String("addEntry"))
        done = work.addEntry(s(0), b(1), s(2), s(3));
    else if (name == QLatin1String("openEntry"))
        done = work.openEntry(s(0), s(1));
    else if (name == QLatin1String("editEntry"))
        done = work.editEntry(s(0), s(1), s(2));
    else if (name == QLatin1String("deleteEntry"))
        done = work.deleteEntry(s(0), s(1));
    else if (name == QLatin1String("addCash"))
        done = work.addCash(b(0), s(1), s(2));
    else if (name == QLatin1String("editCash"))
        done = work.editCash(s(0), s(1));
    else if (name == QLatin1String("openItem"))
        done = work.openItem(s(0));
    else if (name == QLatin1String("backUp"))
        done = work.backUp();
    else
        return refuse(QStringLiteral("no step %1").arg(name));
    return done ? answer(true) : refuse(work.why());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // A restart closes the only window: the process goes on.
    QApplication::setQuitOnLastWindowClosed(false);
    Desk desk;
    // The commands come on a reader thread and run on the interface thread,
    // one at a time: the other end waits for each answer before the next.
    std::thread reader([&desk] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QJsonObject command = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
            QMetaObject::invokeMethod(
                qApp,
                [&desk, command] {
                    const QJsonObject out = desk.run(command);
                    const QByteArray text = OtherDesktop::kAnswerMark + QJsonDocument(out).toJson(QJsonDocument::Compact) + '\n';
                    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
        // The test went: so does this desktop.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    reader.detach();
    const int code = QApplication::exec();
    desk.close();
    std::fflush(stdout);
    // The reader may still block on stdin: end without waiting for it.
    std::_Exit(code);
}
