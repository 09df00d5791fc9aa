// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deviceinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

namespace {
QString ownIdPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Tolvarane/device-id");
}

QString ownDeviceId()
{
    QFile in(ownIdPath());
    if (in.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromLatin1(in.readAll()).trimmed();
        if (!id.isEmpty())
            return id;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QDir().mkpath(QFileInfo(ownIdPath()).absolutePath());
    QSaveFile out(ownIdPath());
    if (out.open(QIODevice::WriteOnly)) {
        out.write(id.toLatin1());
        out.commit();
    }
    return id;
}
} // namespace

QString DeviceInfo::deviceId()
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!machine.isEmpty())
        return QString::fromLatin1(machine).toUpper();
    return ownDeviceId();
}

QString DeviceInfo::computerName()
{
    return QSysInfo::machineHostName();
}

QString DeviceInfo::model()
{
    return QSysInfo::prettyProductName();
}

QString DeviceInfo::manufacturer()
{
    return QSysInfo::kernelType();
}

QString DeviceInfo::osVersion()
{
    return QSysInfo::kernelVersion();
}
