// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The device registry's family of the shared utility class.
#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>
#include <textform.h>

#include <QDateTime>
#include <QDebug>

QCoro::Task<> ParentClass::detectDevices()
{
    AppSharedPref::saveInfo(QStringLiteral("last_time"), current_date_time());
    qDebug() << "login: the device registry is not built yet";
    co_return;
}

QCoro::Task<> ParentClass::runDetectdevices()
{
    const QDateTime last = QDateTime::fromString(AppSharedPref::getInfo(QStringLiteral("last_time")),
                                                 TextForm::kStorage);
    if (!last.isValid() || last.secsTo(QDateTime::currentDateTime()) <= 3600)
        co_return;
    if (!Session::phone.isEmpty())
        co_await detectDevices();
    AppSharedPref::saveInfo(QStringLiteral("last_time"), current_date_time());
}

QCoro::Task<> ParentClass::migratedMultiDevices()
{
    qDebug() << "login: the multi-device catch-up is not built yet";
    co_return;
}
