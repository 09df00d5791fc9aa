// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "apputil.h"
#include "corelog.h"

#include "appclock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Creates the application's folders, copies files into them and narrows their modes to the owner.
// copyIntoPhotoFolder() and the fallback of keepAside() both copy through copyFile(), which ends
// in makeOwnerOnlyFile(). A mode that cannot be narrowed is logged and does not fail the call,
// while a folder or copy that cannot be made gives false or an empty string.
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

QString AppUtil::copyIntoPhotoFolder(const QString &file, qint64 &stamp)
{
    const QString folder = createFolderInAppDocDir();
    if (folder.isEmpty())
        return QString();
    const QString jpg = QStringLiteral(".jpg");
    // With stamp 1000 and 1000.jpg and 1001.jpg present, the photo becomes 1002.jpg and stamp
    // leaves as 1003.
    while (QFile::exists(folder + QString::number(stamp) + jpg))
        ++stamp;
    const QString name = QString::number(stamp++);
    return copyFile(file, folder + name + jpg) ? name : QString();
}

bool AppUtil::copyFile(const QString &from, const QString &to)
{
    // QFile::copy() does not overwrite, so an existing `to` gives false and stays as it was.
    if (!QFile::copy(from, to))
        return false;
    makeOwnerOnlyFile(to);
    return true;
}

bool AppUtil::makeOwnerOnlyFolder(const QString &path)
{
    // mkpath() also makes missing parents, but just `path` itself gets the narrow mode below.
    if (!QDir(path).exists() && !QDir().mkpath(path))
        return false;
    if (QFileInfo(path).permissions() != kOwnerOnlyFolder && !QFile::setPermissions(path, kOwnerOnlyFolder))
        qCWarning(lcCore) << Q_FUNC_INFO << "could not restrict a folder's mode";
    return true;
}

void AppUtil::makeOwnerOnlyFile(const QString &file)
{
    if (QFileInfo::exists(file) && QFileInfo(file).permissions() != kOwnerOnlyFile
        && !QFile::setPermissions(file, kOwnerOnlyFile))
        qCWarning(lcCore) << Q_FUNC_INFO << "could not restrict a file's mode";
}

QString AppUtil::keptAsidePath(const QString &file)
{
    const QFileInfo info(file);
    // The split is at the last dot: "a.tar.gz" gives the stem "a.tar" and the suffix ".gz".
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.absolutePath() + QLatin1Char('/') + stem + QStringLiteral("-kept-")
                         + AppClock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = base + suffix;
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too. The
    // second name within one second ends in "-2".
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = base + QLatin1Char('-') + QString::number(n) + suffix;
    return path;
}

QString AppUtil::keepAside(const QString &file)
{
    const QString aside = keptAsidePath(file);
    // After a move `file` is gone; after the fallback copy it is still in place.
    if (QFile::rename(file, aside) || copyFile(file, aside))
        return aside;
    qCWarning(lcCore) << Q_FUNC_INFO << "an unreadable file could not be kept aside";
    return QString();
}

QString AppUtil::createFolderInAppDocDir()
{
    const QString support = QDir::fromNativeSeparators(applicationSupportFolder());
    const QString path = support + QStringLiteral("/Tolvarane/");
    // The outer folder goes first so that both levels are narrowed, not just the inner one.
    if (!makeOwnerOnlyFolder(support) || !makeOwnerOnlyFolder(path)) {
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
