// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appsharedpref.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <testrows.h>
#include <tokenrenewal.h>
#include <uibridge.h>
#include <uploadframe.h>
#include <uploadhold.h>

#include <QSignalSpy>
#include <QStringList>
#include <QVariantMap>
#include <QtTest>

// A signed-in, migrated account (phone 923001234567, user 77, device id
// "dev-12-34") against the stand-in, in a fresh database, messages recorded.
class UploadFixture
{
public:
    static constexpr auto kPhone = "923001234567";
    static constexpr auto kDeviceId = "dev-12-34";

    bool start() { return service.start(); }

    // Call from init(): everything fresh.
    bool renew()
    {
        SQLHelper::closeForTesting();
        env.renew();
        Session::reset();
        TokenRenewal::resetRenewalCounts();
        HelperFunctions::setConnectivityOverride(true);
        UiBridge::setPresenter(&messages);
        messages.messages.clear();
        FirebaseData::startedSteps.clear();
        UploadFrame::forgetOwedPasses();
        UploadFrame::autoTimeoutMs = 600 * 1000;
        UploadFrame::manualTimeoutMs = 900 * 1000;
        UploadFrame::manualBillTimeoutMs = 120 * 1000;
        UploadFrame::photoTimeoutMs = 600 * 1000;
        if (!service.reset())
            return false;
        service.pointPreferencesAtMe();
        if (!service.seedAccount(QJsonObject{{"phone", kPhone}, {"userId", 77}}, &token))
            return false;
        Session::phone = QString::fromLatin1(kPhone);
        Session::userId = 77;
        Session::loginToken = token;
        Session::isMigrated = true;
        AppSharedPref::saveInfo(QStringLiteral("LoginToken"), token);
        AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
        AppSharedPref::saveInfo(QStringLiteral("deviceId"), QString::fromLatin1(kDeviceId));
        return true;
    }

    // Call from cleanup().
    void finish()
    {
        HelperFunctions::setConnectivityOverride(std::nullopt);
        SQLHelper::closeForTesting();
    }

    // A row of `table` with these columns; the new row id.
    static qint64 insert(const QString &table, const QVariantMap &columns) { return TestRows::insert(table, columns); }
    static QVariantMap row(const QString &table, qint64 id) { return TestRows::row(table, id); }

    // Spins the event loop until the step of that name ("businessAPI", or
    // "backup businessAPI" for the manual one) has ended `times` times.
    static bool waitForStep(const QString &stepName, int times = 1, int timeoutMs = 15000)
    {
        QSignalSpy spy(&UploadEvents::instance(), &UploadEvents::stepEnded);
        QElapsedTimer clock;
        clock.start();
        int seen = 0;
        while (clock.elapsed() < timeoutMs) {
            if (spy.isEmpty() && !spy.wait(int(qMax<qint64>(1, timeoutMs - clock.elapsed()))))
                break;
            while (!spy.isEmpty()) {
                if (spy.takeFirst().value(0).toString() == stepName && ++seen >= times)
                    return true;
            }
        }
        return false;
    }

    // Spins until the automatic chain reaches its end (FirebaseData::backupStatus).
    static bool waitForChainEnd(int timeoutMs = 20000)
    {
        QSignalSpy spy(&UploadEvents::instance(), &UploadEvents::chainEnded);
        return spy.wait(timeoutMs);
    }

    TestEnv env;
    StandInService service;
    RecordingPresenter messages;
    QString token;
};
