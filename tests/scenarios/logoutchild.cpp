// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The application's logout in a process of its own, for the killed-logout
// scenario: it reads the session of the profile it inherits, logs out as the
// More section's logout does, says "logged out" on stdout when the logout
// reaches its end, and waits to be killed.
#include <appsharedpref.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <session.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {
void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Session::phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    Session::userId = AppSharedPref::getintInfo(QStringLiteral("userId"));
    Session::loginToken = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    HelperFunctions::setConnectivityOverride(true);
    ParentClass::showSplashScreen = [] { say("logged out"); };
    // A child the test forgets is not left running.
    QTimer::singleShot(120 * 1000, &app, [] { QCoreApplication::exit(2); });
    QTimer::singleShot(0, &app, [] {
        say("started");
        ParentClass::logout(ParentClass::LogoutCause::User); // not awaited
    });
    return app.exec();
}
