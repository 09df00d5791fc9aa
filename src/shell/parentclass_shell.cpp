// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The session bootstrap family of the shared utility class.
#include <firebasedata.h>
#include <homeclassservice.h>
#include <splashscreen.h>
#include <startrecovery.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <navigator.h>
#include <parentclass.h>
#include <providertree.h>
#include <session.h>

#include <QCoreApplication>

// The splash's session bootstrap: theme, globals, device registration, the
// country catalogue, the device id, then 20 ms later the schema upgrade, the
// home's party list read ahead and the first upload pass. Nothing waits for
// it; the routing runs beside it.
QCoro::Task<> ParentClass::ParentData()
{
    changeColor();
    const bool preferencesLost = StartRecovery::run();

    Session::phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    Session::userId = AppSharedPref::getintInfo(QStringLiteral("userId"));
    Session::loginToken = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    Session::isMigrated = AppSharedPref::getboll(QStringLiteral("isMigrated"));
    Session::multiDevice = AppSharedPref::getboll(QStringLiteral("MultiDevice"));
    // Set before anything can read the remote configuration or show an amount.
    Session::currencyPrefix = currencyPrefixFor(AppSharedPref::getInfo(QStringLiteral("currency")));

    if (Session::userId == 0) {
        // A preference file that did not read is no new install: the
        // protected store stays for the user's next sign-in.
        if (!preferencesLost)
            AppSharedPref::clear(); // the globals keep what was just read
    } else if (!Session::phone.isEmpty()) {
        co_await detectDevices(); // its failures stay in its own log
        runDetectdevices();       // not awaited
        if (Session::isMigrated) {
            AppTimer::singleShot(3000, QCoreApplication::instance(), [] {
                if (Session::multiDevice)
                    migratedMultiDevices(); // not awaited
            });
        }
    }

    list.clear();
    countryCodeList();

    SaveDeviceId(); // not awaited
    AppTimer::singleShot(20, QCoreApplication::instance(), [] {
        updateTable();
        // The home's party list is read on the upgraded tables while the
        // splash shows, when the splash will route there.
        const Navigator *navigator = GlobalKey::navigatorKey();
        if (Session::userId != 0 && !Session::phone.isEmpty()
            && !AppSharedPref::getInfo(QStringLiteral("username")).isEmpty() && navigator
            && qobject_cast<SplashScreen *>(navigator->top())) {
            if (HomeClassService *home = ProviderTree::of<HomeClassService>())
                home->readPartyListAhead(Session::businessId);
        }
        // The first upload reads the tables only once they are upgraded.
        if (Session::userId != 0)
            FirebaseData::businessAPI(true); // not awaited; it decides whether anything goes
    });
}

QCoro::Task<> ParentClass::SaveDeviceId()
{
    if (AppSharedPref::getInfo(QStringLiteral("deviceId")).isEmpty())
        AppSharedPref::saveInfo(QStringLiteral("deviceId"), AppSharedPref::getId());
    Session::phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    Session::userId = AppSharedPref::getintInfo(QStringLiteral("userId"));
    Session::businessId = AppSharedPref::getInfo(QStringLiteral("business_id"));
    Session::currencyPrefix = currencyPrefixFor(AppSharedPref::getInfo(QStringLiteral("currency")));
    co_return;
}
