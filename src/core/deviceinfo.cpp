// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deviceinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

namespace {
// Answers questions about the machine straight from QSysInfo and the environment, keeping nothing
// in memory between calls. The one thing it stores is a fallback id: deviceId() asks the platform
// first and, when that gives nothing, goes to a small file under the generic data directory, which
// is written on first need.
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
        // An empty or blank file counts as no file, so a fresh id replaces it.
        if (!id.isEmpty())
            return id;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QDir().mkpath(QFileInfo(ownIdPath()).absolutePath());
    // QSaveFile puts the content in place only at commit(), so an interrupted write leaves no half
    // id behind.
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

QString DeviceInfo::buildNumber()
{
    const QString kernel = QSysInfo::kernelVersion();
    // Windows reports "10.0.22631": the build is the third part.
    if (QSysInfo::kernelType() == QLatin1String("winnt")) {
        const QStringList parts = kernel.split(QLatin1Char('.'));
        if (parts.size() >= 3)
            return parts.at(2);
    }
    QString figures;
    // Dots are skipped and the first other character ends the scan, so the 18 in "6.1.0-18-amd64"
    // stays out.
    for (const QChar c : kernel) {
        if (c.isDigit())
            figures += c;
        else if (c != QLatin1Char('.'))
            break;
    }
    // A release that starts with a letter still gives decimal text.
    return figures.isEmpty() ? QStringLiteral("0") : figures;
}

QString DeviceInfo::productName()
{
    return QSysInfo::prettyProductName();
}

QString DeviceInfo::userName()
{
    QString name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name;
}
