// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A stand-in for the application's start in the restart tests: it opens the
// database and preferences of the environment it inherits, runs one upload
// chain as a start does, reports each step's end on stdout and quits at the
// chain's end. The test kills it mid-request, then starts it again.
#include <appsharedpref.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <session.h>
#include <uploadframe.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Session::phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    Session::userId = AppSharedPref::getintInfo(QStringLiteral("userId"));
    Session::loginToken = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    Session::isMigrated = AppSharedPref::getboll(QStringLiteral("isMigrated"));
    HelperFunctions::setConnectivityOverride(true);
    FirebaseData::installRenewalSteps();

    QObject::connect(&UploadEvents::instance(), &UploadEvents::stepEnded, &app,
                     [](const QString &step) { say(QStringLiteral("ended ") + step); });
    QObject::connect(&UploadEvents::instance(), &UploadEvents::chainEnded, &app, [&app] {
        say(QStringLiteral("chain end"));
        app.quit();
    });
    // A chain that never ends is a failure, not a hang of the test.
    QTimer::singleShot(60 * 1000, &app, [] { QCoreApplication::exit(2); });
    QTimer::singleShot(0, &app, [] {
        say(QStringLiteral("started"));
        FirebaseData::businessAPI(true); // not awaited
    });
    return app.exec();
}
