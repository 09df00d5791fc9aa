// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "linklauncher.h"

#include "corelog.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

LinkLauncher::Handler &handler()
{
    static LinkLauncher::Handler instance;
    return instance;
}

// Long enough for a cold desktop database, short enough not to hang a row tap.
constexpr int kRegistryWaitMs = 3000;

// The desktop's scheme-handler registry (`tool`): the application that takes
// links of `scheme`, or "" when none does or the registry cannot be asked.
QString schemeHandler(const QString &tool, const QString &scheme)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"),
                         QStringLiteral("x-scheme-handler/") + scheme});
    if (!process.waitForFinished(kRegistryWaitMs)) {
        process.kill();
        process.waitForFinished();
        qCWarning(lcCore) << "the scheme-handler registry did not answer for" << scheme;
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

/*!
    Web links count as openable while the registry names a browser, or when
    there is no registry to ask (the desktop's own opener then finds one).
    Any other scheme (tel:, whatsapp:) only when the registry names an
    application for it: opening an unknown scheme would fail silently.
*/
bool LinkLauncher::canLaunch(const QUrl &url)
{
    if (handler().canLaunch)
        return handler().canLaunch(url);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return isWebScheme(scheme);
    return !schemeHandler(tool, scheme).isEmpty();
}

bool LinkLauncher::launch(const QUrl &url)
{
    if (handler().launch)
        return handler().launch(url);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void LinkLauncher::setHandler(Handler next)
{
    handler() = std::move(next);
}
