// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"
#include "settingslog.h"

#include <hostsettings.h>
#include <linklauncher.h>
#include <logsafety.h>
#include <uibridge.h>

#include <QUrl>

#include <exception>

namespace {

// The desktop refused the link: only the log hears of it. Links may carry a
// number in their query, so the query stays out.
void launchOrLog(const QString &link)
{
    if (!LinkLauncher::launch(QUrl(link)))
        qCWarning(lcSettings).noquote() << "Could not launch" << LogSafety::stripQuery(link);
}

} // namespace

QCoro::Task<> MoreService::showAlertDialog(QPointer<QObject> context)
{
    emit callDialogRequested(context);
    co_return;
}

QCoro::Task<> MoreService::call()
{
    // Whether the desktop took the link is not looked at; only a launcher
    // that breaks down is told to the user.
    try {
        LinkLauncher::launch(QUrl(QStringLiteral("tel:") + HostSettings::helpline()));
    } catch (const std::exception &) {
        UiBridge::showError(QStringLiteral("Could not start the call."));
    }
    co_return;
}

QCoro::Task<> MoreService::whatsapp()
{
    const QString number = HostSettings::helpline();
    const QUrl app(QStringLiteral("whatsapp://send?phone=") + number + QStringLiteral("&text="));
    if (LinkLauncher::canLaunch(app)) {
        LinkLauncher::launch(app);
        co_return;
    }
    const QUrl web(HostSettings::clickToChat() + u'/' + number + QStringLiteral("?text="));
    if (LinkLauncher::canLaunch(web)) {
        LinkLauncher::launch(web);
        co_return;
    }
    UiBridge::showError(QStringLiteral("WhatsApp is not installed."));
}

QCoro::Task<> MoreService::launchWeb()
{
    launchOrLog(HostSettings::webSite());
    co_return;
}

QCoro::Task<> MoreService::launchPrivacy()
{
    launchOrLog(HostSettings::webSite() + QStringLiteral("/privacy"));
    co_return;
}

QCoro::Task<> MoreService::launchterms()
{
    launchOrLog(HostSettings::webSite() + QStringLiteral("/terms-of-services"));
    co_return;
}
