// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appsharedpref.h>
#include <eventbus.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QObject>
#include <QString>
#include <QtTest>

// The staff book tests' start: a fresh database whose one business, "Noor",
// is downloaded and current, on a logged-in device with the right to mark.
namespace StaffFixture {

inline const QString kCreated = QStringLiteral("2024-04-01 09:00:00");

// Returns the business id.
inline QString openBusiness(TestEnv &env)
{
    SQLHelper::closeForTesting();
    env.renew();
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    Session::reset();
    const QString business = QString::number(SQLHelper::insertBusinessFromAPILogin(
        1, QStringLiteral("Noor"), QString(), QString(), QString(), QString(),
        QStringLiteral("Pakistan Rupee-₨"), QString(), QStringLiteral("b-Noor"), kCreated,
        kCreated, QString(), QString(), QString(), QStringLiteral("11"), QStringLiteral("b-Noor"),
        false));
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    Session::businessId = business;
    Session::phone = QStringLiteral("923001234567");
    SqlExec::change(QStringLiteral("UPDATE Business SET staffDone = 1"), {});
    return business;
}

// A member working 8 hours a day; record path "b-Noor/Staff/<name>".
inline QString addMember(const QString &business, const QString &name,
                         const QString &joined = QStringLiteral("2024-04-01"),
                         const QString &type = QStringLiteral("Monthly"),
                         const QString &salary = QStringLiteral("3000"))
{
    return QString::number(SQLHelper::insertStaff(
        business, name, QStringLiteral("03001112223"), salary, QStringLiteral("8"), joined,
        kCreated, type, QStringLiteral("b-Noor/Staff/") + name, joined,
        QStringLiteral("off-") + name, QString()));
}

// Runs every listener step posted so far, and those they post in turn.
inline void flushBus()
{
    for (int round = 0; round < 2; ++round) {
        QObject owner;
        bool reached = false;
        EventBus::subscribe(QStringLiteral("test.flush"), &owner,
                            [&reached](const QString &) { reached = true; });
        EventBus::publish(QStringLiteral("test.flush"), QStringLiteral("x"));
        QTRY_VERIFY(reached);
        EventBus::removeAll(QStringLiteral("test.flush"));
    }
}

} // namespace StaffFixture
