// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pagestep.h"

#include "parentclass.h"
#include "uibridge.h"

#include <QDebug>

// Carries one answer of a page walk to its outcome: a renewal, the next page, a good end or a
// failure end. The step and the page are taken by value, so they last across the save that is
// awaited. Failure answers go through end() and its list of parts, unless the book has set its own
// handler.
QCoro::Task<> PageStep::take(PageStep step, DownloadPage page, QString pageUrl)
{
    if (!step.owner)
        co_return;
    const bool firstPage = pageUrl.isEmpty();
    if (page.ok && page.code == 401) {
        step.renew(firstPage ? step.firstStep : step.pageStep, pageUrl);
        co_return;
    }
    if (step.answered)
        step.answered();
    if (page.ok && page.code == 404) {
        // No (further) records on the service.
        step.done();
        co_return;
    }
    // An unreadable 200 comes in here too and leaves kept false, unless unreadablePageFails sends
    // it on to the failure ends.
    if (page.code == 200 && (page.ok || !step.unreadablePageFails)) {
        // A page that is no page, or a page the database did not keep, ends
        // the walk: going on would mark the book downloaded without it.
        bool kept = false;
        if (page.ok) {
            kept = co_await step.save(page.records);
            // The service may have been deleted during the save, and the callbacks below belong to
            // it.
            if (!step.owner)
                co_return;
        }
        if (!kept) {
            const QString what = step.records.isEmpty() ? QString() : step.records + QLatin1Char(' ');
            qCWarning(step.log).noquote()
                << step.word + QStringLiteral(" download stopped:")
                << (page.ok ? QStringLiteral("a page of %1 %2records was not stored")
                                  .arg(page.records.size())
                                  .arg(what)
                            : page.error);
            step.stop();
            co_return;
        }
        if (page.nextPage.isEmpty())
            step.done();
        else
            step.next(page.nextPage);
        if (step.notifyAfterPage)
            step.notify();
        co_return;
    }
    // A 200 gets this far only when it is unreadable; ok is false then, so the unanswered list
    // applies.
    if (step.failed)
        step.failed(page, pageUrl);
    else
        step.end(page.ok ? step.otherCode : step.unanswered, page, pageUrl);
}

void PageStep::end(const QList<End> &ends, const DownloadPage &page, const QString &pageUrl) const
{
    const bool firstPage = pageUrl.isEmpty();
    const auto report = [&] {
        // Without an envelope there is no code or message to quote, so the error text goes out
        // instead.
        ParentClass::api_logs(firstPage ? endpoint : pageUrl,
                              page.ok ? page.answerText() : page.error); // not awaited
    };
    for (const End part : ends) {
        switch (part) {
        case End::Sheet:
            // Tested at the callback itself, since an earlier part of the list may have ended the
            // service. Logs, toasts and the overlay do not need it.
            if (owner)
                stop();
            break;
        case End::Report:
            report();
            break;
        case End::ReportLaterPage:
            if (!firstPage)
                report();
            break;
        case End::Warn:
            qCWarning(log).noquote() << word + QStringLiteral(" download failed:") << page.error;
            break;
        case End::HideProgress:
            UiBridge::hideProgress();
            break;
        case End::Notify:
            if (owner)
                notify();
            break;
        case End::Toast:
            UiBridge::showToast(QStringLiteral("Something went wrong!"));
            break;
        case End::ToastFirstPage:
            if (firstPage)
                UiBridge::showToast(QStringLiteral("Something went wrong!"));
            break;
        case End::ReleaseFocus:
            UiBridge::releaseFocus();
            break;
        }
    }
}
