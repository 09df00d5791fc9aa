// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The remote change intake's family of the shared utility class.
#include <appsharedpref.h>
#include "intakelog.h"
#include <apptimer.h>
#include <parentclass.h>
#include <session.h>

#include <QCoreApplication>
#include <QDebug>

// Prepares the session for live changes: it reads two stored switches, marks the session migrated,
// strips plus signs from the phone and, with both switches on, flags the socket as started and
// arms a three-second timer that only logs.
QCoro::Task<> ParentClass::startSocket()
{
    const bool migrated = AppSharedPref::getboll(QStringLiteral("isMigrated"));
    const bool sync = AppSharedPref::getboll(QStringLiteral("sync"));
    Session::isMigrated = true;
    if (Session::phone.contains(QLatin1Char('+'))) {
        // Drops every plus sign, not just a leading one, so "+123" is stored as "123"; a phone
        // without one isn't saved again.
        Session::phone.remove(QLatin1Char('+'));
        AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
    }
    if (migrated && sync) {
        Session::socketStarted = true;
        AppTimer::singleShot(3000, QCoreApplication::instance(), [] {
            qCDebug(lcIntake) << "intake: the change-event receiver is not built yet";
        });
    }
    co_return;
}
