// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The session bootstrap family of the shared utility class.
#include <firebasedata.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <parentclass.h>
#include <session.h>

#include <QCoreApplication>

// The splash's session bootstrap: theme, globals, device registration, the
// country catalogue, the device id and the first upload pass, then the schema
// upgrade 20 ms later. Nothing waits for it; the routing runs beside it.
QCoro::Task<> ParentClass::ParentData()
{
    changeColor();

    Session::phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    Session::userId = AppSharedPref::getintInfo(QStringLiteral("userId"));
    Session::loginToken = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    Session::isMigrated = AppSharedPref::getboll(QStringLiteral("isMigrated"));
    Session::multiDevice = AppSharedPref::getboll(QStringLiteral("MultiDevice"));
    // Set before anything can read the remote configuration or show an amount.
    Session::currencyPrefix = currencyPrefixFor(AppSharedPref::getInfo(QStringLiteral("currency")));

    if (Session::userId == 0) {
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
