// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// What every download step does with a page's answer, and how a download stops.
#include "loginservice.h"
#include "loginlog.h"

#include <sqlexec.h>

#include <logsafety.h>
#include <mergeslices.h>
#include <owntexts.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>
#include <QPointer>

// A download that stops says so: the form comes back usable with the toast
// of a refused exchange, and what was stored stays (the next login downloads
// afresh into emptied tables).
void LoginService::stopDownload(const QString &step, const QString &why)
{
    Session::downloadRunning = false; // a later login may start one again
    qCDebug(lcLogin).noquote() << "download stopped at" << step + u':' << LogSafety::stripQuery(why);
    UiBridge::hideProgress();
    // The toast first: showing it would take the focus the release gives up.
    if (diskFilledSinceStart())
        tellStoreFailure(QStringLiteral("disk_full"));
    else
        UiBridge::showToast(kRefusedToast);
    UiBridge::releaseFocus();
    notifyListeners();
}

bool LoginService::diskFilledSinceStart() const
{
    return SqlExec::fullFailures() != m_fullFailuresAtStart;
}

void LoginService::tellStoreFailure(const QString &key)
{
    const QString why = OwnTexts::text(diskFilledSinceStart() ? QStringLiteral("disk_full") : key);
    addFileNotice(why);
    UiBridge::showToast(why);
}

void LoginService::addFileNotice(const QString &text)
{
    if (m_fileNotices.contains(text))
        return;
    m_fileNotices.append(text);
    notifyListeners();
}

void LoginService::clearFileNotice()
{
    if (m_fileNotices.isEmpty())
        return;
    m_fileNotices.clear();
    notifyListeners();
}

QCoro::Task<> LoginService::takePagedAnswer(PagedStep step, DownloadPage page, QString pageAddress,
                                            QString parentServerId)
{
    const bool furtherPage = !pageAddress.isEmpty();
    const QString stepName = QLatin1String(furtherPage ? step.pageName : step.firstName);
    if (!page.ok) {
        stopDownload(stepName, page.error);
        co_return;
    }
    switch (page.code) {
    case 200: {
        const QPointer<LoginService> self(this);
        const auto save = step.save;
        const MergeSlices::Merge merge = [self, save](const QJsonArray &slice) {
            MergeSupport::PageResult result;
            result.committed = self && (self->*save)(slice);
            return result;
        };
        const MergeSupport::PageResult stored = co_await MergeSlices::merge(page.records, merge);
        if (!self)
            co_return;
        if (!stored.committed) {
            stopDownload(stepName, QStringLiteral("a page could not be stored"));
            co_return;
        }
        if (page.nextPage.isEmpty()) {
            ++downloadIndex;
            (this->*step.first)(); // not awaited
        } else {
            (this->*step.further)(page.nextPage); // not awaited
        }
        co_return;
    }
    case 404: // nothing for this parent
        ++downloadIndex;
        (this->*step.first)(); // not awaited
        co_return;
    case 401:
        refreshToken(stepName, pageAddress); // not awaited; runs this page again
        co_return;
    default:
        stopDownload(stepName, QStringLiteral("code ") + QString::number(page.code));
        if (step.reportsFailures) {
            const QString endpoint = furtherPage ? LogSafety::stripQuery(pageAddress)
                                                 : QLatin1String(step.endpoint) + parentServerId;
            ParentClass::api_logs(endpoint, page.answerText()); // not awaited
        }
        co_return;
    }
}
