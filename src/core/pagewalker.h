// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QObject;

// One page of a download as the steps see it: the envelope's code, the records
// of the page and the link to the next one.
struct DownloadPage
{
    bool ok = false;          // an envelope of the expected shape arrived
    int code = -1;            // the envelope's code; -1 without one
    QJsonArray records;       // `data` (a plain list) or `data.data` (a page)
    // The address of the next page, already moved onto the configured base;
    // empty on the last page.
    QString nextPage;
    // How many pages the page announces for its walk (`total` / `per_page`),
    // -1 when it announces no usable numbers.
    qint64 announcedPages = -1;
    QString error;            // why ok is false, safe to log
    QString message;          // the envelope's message
    // What a failure report carries of the answer: its code and message, never
    // the records.
    QString answerText() const;
};

// The page requests of the downloads and the one rule for following a
// `next_page_url`. A walk is one parent's pages, from its first page to the
// page without a next link. Each request carries the bearer token of the
// preference `LoginToken`, read again for every page so a page asked again
// after a renewal carries the new token. A next link is moved onto the
// configured REST base, and one that names a page this walk already asked
// for makes the page unreadable: the download ends instead of looping. So
// does a walk that runs past pageBound() pages of what its first page
// announced, whatever the addresses.
//
// A service keeps one walker per download chain. The requests never touch the
// walker once they are under way, so it may go with its service meanwhile.
class PageWalker
{
public:
    // `context` is the service: a timed-out GET shows its alert over it.
    explicit PageWalker(QObject *context = nullptr);

    enum Page {
        First,   // the first page of a parent: a new walk starts
        Further, // a next link of the walk, or the same page again after a renewal
    };
    // GET of one page: `data` is {data: [...], next_page_url}.
    QCoro::Task<DownloadPage> get(Page page, QString address);
    // POST of an id list to a paged download, sent without the network test; a
    // hung request gives up after `timeoutMs` (0: postTimeoutMs).
    QCoro::Task<DownloadPage> post(Page page, QString address, QJsonArray body, int timeoutMs = 0);
    static inline int postTimeoutMs = 600 * 1000;

    // GET of a download answered in one plain list (`data` is [...]), outside
    // any walk.
    static QCoro::Task<DownloadPage> list(QObject *context, QString address);

    // A `next_page_url` as the service sent it, moved onto the configured REST
    // base: its path and query only, so the bearer token never goes to a host
    // the service names. nullopt when it is not a link below the base's path.
    static std::optional<QString> pageOnBase(const QString &nextPageUrl, const QString &base);

    // The most pages a walk follows: twice what its first page announced and
    // a hundred more, or kUnannouncedPages when it announced nothing usable.
    static qint64 pageBound(qint64 announcedPages);
    // Well past a million records at 50 a page.
    static constexpr qint64 kUnannouncedPages = 100000;

    // One walk's state, shared with its requests under way.
    struct Walk
    {
        QSet<QString> asked;  // the addresses asked for
        qint64 bound = kUnannouncedPages;
    };

private:
    // The walk `address` belongs to, `address` entered in it.
    std::shared_ptr<Walk> enter(Page page, const QString &address);

    QPointer<QObject> m_context;
    std::shared_ptr<Walk> m_walk = std::make_shared<Walk>();
};
