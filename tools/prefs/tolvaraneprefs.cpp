// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Reads and writes the app's preference store from the shell, so scripts can
// point the app at a service (the app itself has no command line).
#include <appsharedpref.h>
#include <hostsettings.h>
#include <keyvaluestore.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Returns the exit status 2 so that callers can return the call itself; 1 is kept for commands
// that were understood but failed.
int usage()
{
    QTextStream(stderr) << "usage: tolvarane-prefs point-at READY_JSON\n"
                           "       tolvarane-prefs set KEY VALUE [--bool|--int]\n"
                           "       tolvarane-prefs get KEY [--bool|--int]\n"
                           "       tolvarane-prefs clear\n";
    return 2;
}

int pointAt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << path << "\n";
        return 1;
    }
    // Malformed JSON, a root that is not an object and an absent "hosts" each end up as an empty
    // object here, so the one test below covers them all.
    const QJsonObject hosts = QJsonDocument::fromJson(file.readAll()).object().value("hosts").toObject();
    if (hosts.isEmpty()) {
        QTextStream(stderr) << "no hosts in " << path << "\n";
        return 1;
    }
    for (auto it = hosts.begin(); it != hosts.end(); ++it) {
        // Other entries are skipped without a message, so the file may carry more than the host
        // settings.
        if (!HostSettings::isHostKey(it.key()))
            continue;
        if (HostSettings::isWholeNumberKey(it.key()))
            AppSharedPref::saveIntInfo(it.key(), it.value().toInteger());
        else
            AppSharedPref::saveInfo(it.key(), it.value().toString());
    }
    // The exit status follows the flush, so a script sees 1 when the saved values could not be
    // written out.
    return KeyValueStore::instance().flush() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.first();
    // The flags are found anywhere, but key and value are taken by position, so flags belong after
    // them. When both flags are given, --bool wins.
    const bool asBool = args.contains(QStringLiteral("--bool"));
    const bool asInt = args.contains(QStringLiteral("--int"));
    if (command == QLatin1String("point-at") && args.size() == 2)
        return pointAt(args[1]);
    if (command == QLatin1String("clear")) {
        AppSharedPref::clear();
        return 0;
    }
    if (command == QLatin1String("get") && args.size() >= 2) {
        // Tested before the value is fetched, so a secret does not reach the output with either
        // flag or without one.
        if (KeyValueStore::isSecretKey(args[1])) {
            QTextStream(stderr) << "secret values are not shown\n";
            return 1;
        }
        QTextStream out(stdout);
        if (asBool)
            out << (AppSharedPref::getboll(args[1]) ? "true" : "false") << "\n";
        else if (asInt)
            out << AppSharedPref::getintInfo(args[1]) << "\n";
        else
            out << AppSharedPref::getInfo(args[1]) << "\n";
        return 0;
    }
    if (command == QLatin1String("set") && args.size() >= 3) {
        if (asBool)
            AppSharedPref::savebollInfo(args[1], args[2] == QLatin1String("true"));
        else if (asInt)
            AppSharedPref::saveIntInfo(args[1], args[2].toLongLong());
        else
            AppSharedPref::saveInfo(args[1], args[2]);
        return KeyValueStore::instance().flush() ? 0 : 1;
    }
    return usage();
}
