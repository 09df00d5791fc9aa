// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "pagewalker.h"

#include <QJsonArray>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QObject;

// How a book download takes one answer of its page walk, the one way every
// book takes it: a 401 renews and asks the page again, a 404 or the page
// without a next link ends the walk well, a 200 page is merged before the
// next is asked for, a page the database did not keep ends the walk with the
// failure sheet, and any other answer ends it as the book's rule says.
//
// A book fills one in for the answer it takes (PageWalker's page, the page's
// address) and starts take(). The calls are made while `owner` lives; the
// walk stops once it went.
struct PageStep
{
    // What a walk that ends on an answer other than 200, 401 and 404 does,
    // in the order its book lists them.
    enum class End {
        Sheet,           // stop(): the failure sheet with Retry
        Report,          // ParentClass::api_logs with the page's endpoint and the answer
        ReportLaterPage, // Report, except on the first page
        Warn,            // "<word> download failed: <why>" in the book's log
        HideProgress,    // the loading overlay
        Notify,          // notify()
        Toast,           // "Something went wrong!"
        ToastFirstPage,  // Toast, on the first page only
        ReleaseFocus,    // the keyboard focus
    };

    QPointer<QObject> owner;                       // the service
    const QLoggingCategory &(*log)() = nullptr;    // the book's log category
    QString word;                                  // "bill": "bill download stopped: …"
    // What the records are called in the line of a page not kept ("" none).
    QString records;
    // What a first page's failure report names (a later page reports its address).
    QString endpoint;

    // The names of the two renewal steps, and the renewal (`refreshToken`).
    QString firstStep;
    QString pageStep;
    std::function<void(QString step, QString pageUrl)> renew;
    // A page answered with anything but 401: the one renewal per page is
    // used up. Unset where the book renews on every 401, as its rule says.
    std::function<void()> answered;

    std::function<QCoro::Task<bool>(QJsonArray)> save; // false: the page was not kept
    std::function<void(QString nextPage)> next;        // the next page
    std::function<void()> done;                        // a 404, or the last page
    std::function<void()> stop;                        // the failure sheet (dismissProgressDialog)
    std::function<void()> notify;                      // the listeners told
    // The book tells its listeners after each page it kept.
    bool notifyAfterPage = false;
    // A 200 that is no readable page (no list, a next link that leaves the
    // base or loops) ends as an answer without an envelope (`unanswered`)
    // instead of as a page not kept.
    bool unreadablePageFails = false;
    // Another code from the service, and an answer that is none (no answer,
    // a time-out, a body that is not the envelope).
    QList<End> otherCode;
    QList<End> unanswered;
    // Where a book's failure ends go by more than the page (the staff
    // download's by the kind of record as well), its own end in their place.
    std::function<void(DownloadPage page, QString pageUrl)> failed;

    // One answer of the walk; `pageUrl` is "" for the first page.
    static QCoro::Task<> take(PageStep step, DownloadPage page, QString pageUrl);

private:
    void end(const QList<End> &ends, const DownloadPage &page, const QString &pageUrl) const;
};
