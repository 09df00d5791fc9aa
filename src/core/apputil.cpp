// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "apputil.h"
#include "corelog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString AppUtil::copyIntoPhotoFolder(const QString &file, qint64 &stamp)
{
    const QString folder = createFolderInAppDocDir();
    if (folder.isEmpty())
        return QString();
    const QString jpg = QStringLiteral(".jpg");
    while (QFile::exists(folder + QString::number(stamp) + jpg))
        ++stamp;
    const QString name = QString::number(stamp++);
    return QFile::copy(file, folder + name + jpg) ? name : QString();
}

QString AppUtil::createFolderInAppDocDir()
{
    const QString support = applicationSupportFolder();
    const QString path = QDir::fromNativeSeparators(support) + QStringLiteral("/Tolvarane/");
    if (!QDir(path).exists() && !QDir().mkpath(path)) {
        qCWarning(lcCore) << Q_FUNC_INFO << "cannot create the application folder";
        return QString();
    }
    return path;
}

QString AppUtil::applicationSupportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Tolvarane");
}
