// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pagewalker.h"
#include "corelog.h"

#include "apimanager.h"
#include "appsharedpref.h"
#include "hostsettings.h"
#include "jsonorder.h"
#include "logsafety.h"
#include "networkaccess.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUrl>

#include <cmath>

namespace {

// Fetches download pages by GET or POST, reads both kinds of answer through one envelope check and
// then applies the walk's rules to the next link. get() and post() enter the address in the
// current walk, start the request and hand both to walked(). The walk is shared by pointer, so a
// new First page can replace it while older requests finish on their own. list() uses the same
// envelope check but no walk.
QMap<QString, QString> pageHeaders()
{
    // Read for every request, so a request sent again after a renewal carries
    // the new token.
    return {{QStringLiteral("authorization"),
             QStringLiteral("Bearer ") + AppSharedPref::getInfo(QStringLiteral("LoginToken"))}};
}

// Sets ok only once the checks of a path have passed. A failure after the code was read leaves the
// code in place: a 200 with a broken body returns ok false and code 200, which PageStep tells
// apart from no envelope at all, code -1.
DownloadPage readEnvelope(const ApiResult &result, bool pageShaped)
{
    DownloadPage page;
    if (!result.ok) {
        page.error = result.offline ? QStringLiteral("no network") : result.error;
        return page;
    }
    const QJsonObject &envelope = result.map;
    const QJsonValue code = envelope.value(QLatin1String("code"));
    // toInteger() gives 0 for a number with a fraction, so 200.5 is compared with 0 and refused.
    if (!code.isDouble() || code.toDouble() != double(code.toInteger())) {
        page.error = QStringLiteral("the answer has no whole-number code");
        return page;
    }
    page.code = int(code.toInteger());
    if (!envelope.value(QLatin1String("message")).isString()) {
        page.error = QStringLiteral("the answer's message is not a text");
        return page;
    }
    page.message = envelope.value(QLatin1String("message")).toString();
    if (page.code != 200) {
        page.ok = true; // 401, 404 and the rest are the steps' to handle
        return page;
    }
    const QJsonValue data = envelope.value(QLatin1String("data"));
    if (!pageShaped) {
        if (!data.isArray()) {
            page.error = QStringLiteral("the answer's data is not a list");
            return page;
        }
        page.records = data.toArray();
        page.ok = true;
        return page;
    }
    const QJsonObject body = data.toObject();
    const QJsonValue records = body.value(QLatin1String("data"));
    const QJsonValue next = body.value(QLatin1String("next_page_url"));
    // A missing next_page_url is undefined rather than null and fails here; the last page has to
    // say null. Data that is no object gave an empty body above, so the look-ups did no harm.
    if (!data.isObject() || !records.isArray() || !(next.isString() || next.isNull())) {
        page.error = QStringLiteral("the answer is not a page");
        return page;
    }
    page.records = records.toArray();
    const QJsonValue total = body.value(QLatin1String("total"));
    const QJsonValue perPage = body.value(QLatin1String("per_page"));
    // Numbers only, within what a count can be; anything else announces nothing.
    constexpr double kMaxCount = 1e15;
    // A total of 101 at 50 a page gives ceil(2.02), so 3 pages. The lower limit of 1 on per_page
    // keeps the floored divisor from being zero.
    if (total.isDouble() && perPage.isDouble() && total.toDouble() >= 0 && total.toDouble() <= kMaxCount
        && perPage.toDouble() >= 1 && perPage.toDouble() <= kMaxCount)
        page.announcedPages = qint64(std::ceil(total.toDouble() / std::floor(perPage.toDouble())));
    if (next.isString()) {
        // An empty text counts as a link and is refused by pageOnBase; it does not end the walk as
        // null does.
        const std::optional<QString> onBase = PageWalker::pageOnBase(next.toString(),
                                                                     HostSettings::restV2());
        if (!onBase) {
            page.error = QStringLiteral("the next-page link is not below the download base");
            return page;
        }
        page.nextPage = *onBase;
    }
    page.ok = true;
    return page;
}

QCoro::Task<DownloadPage> getPage(QObject *context, QString address, bool pageShaped)
{
    // A named local stays in the coroutine's frame until the call has answered.
    const ApiManager call(address, {}, pageHeaders());
    const ApiResult result = co_await call.callArrayGetAPI(context);
    co_return readEnvelope(result, pageShaped);
}

// Puts the raw response into an ApiResult, so a POST passes the same envelope check as a GET.
QCoro::Task<DownloadPage> postPage(QString address, QJsonArray body, int timeoutMs)
{
    QNetworkRequest request{QUrl(address)};
    const QMap<QString, QString> headers = pageHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    const HttpResponse response =
        co_await NetworkAccess::send("POST", request, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                     timeoutMs > 0 ? timeoutMs : PageWalker::postTimeoutMs);
    ApiResult result;
    result.httpStatus = response.status;
    result.timedOut = response.timedOut;
    // A time-out after the status line arrived is a time-out all the same.
    if (!response.hasResponse || response.timedOut) {
        result.error = response.timedOut ? QStringLiteral("TimeoutException") : response.errorText;
        co_return readEnvelope(result, true);
    }
    const QJsonDocument doc = JsonOrder::document(response.body);
    // The envelope is the first element of a list. In an empty list at(0) is undefined, so that
    // fails here too. The body is tried before the refusal: a readable envelope counts even when
    // the response is marked refused.
    if (!doc.isArray() || !doc.array().at(0).isObject()) {
        result.error = response.refused ? response.errorText : QStringLiteral("unexpected answer shape");
        co_return readEnvelope(result, true);
    }
    result.ok = true;
    result.map = doc.array().at(0).toObject();
    co_return readEnvelope(result, true);
}

// An address as the walk compares it: the first page's as written, the
// further ones as pageOnBase made them.
QString walkKey(const QString &address)
{
    // The fragment is dropped because it is not sent to the server: two links differing only there
    // ask for the same page.
    return QUrl(address.trimmed()).adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

// The page at `address`, with the walk's rules applied to its next link.
QCoro::Task<DownloadPage> walked(QCoro::Task<DownloadPage> request, QString address,
                                 std::shared_ptr<PageWalker::Walk> walk, bool first)
{
    DownloadPage page = co_await std::move(request);
    // Other codes pass through unchanged, so a 401 reaches the step that renews the token.
    if (!page.ok || page.code != 200)
        co_return page;
    // Only a good answer to a First request sets the bound; until then the walk keeps
    // kUnannouncedPages.
    if (first)
        walk->bound = PageWalker::pageBound(page.announcedPages);
    if (page.nextPage.isEmpty())
        co_return page;
    // The current address was entered before its request went out, so a page that links to itself
    // is caught as well.
    if (walk->asked.contains(walkKey(page.nextPage))) {
        qCWarning(lcCore).noquote() << "download page" << LogSafety::stripQuery(address)
                             << "links back to a page already fetched; its walk ends";
        // The code stays 200 and the records stay filled, but with ok false PageStep stores none
        // of them.
        page.ok = false;
        page.error = QStringLiteral("the next-page link names a page already fetched");
    } else if (walk->asked.size() >= walk->bound) {
        // The set counts distinct addresses, so a page asked again after a renewal is not counted
        // twice. With a bound of 106, the 106th page may no longer link on.
        qCWarning(lcCore).noquote() << "download page" << LogSafety::stripQuery(address) << "links on after"
                                    << walk->asked.size() << "pages, past the" << walk->bound
                                    << "its walk can have; its walk ends";
        page.ok = false;
        page.error = QStringLiteral("the page chain runs past its bound");
    }
    co_return page;
}

} // namespace

PageWalker::PageWalker(QObject *context)
    : m_context(context)
{
}

std::shared_ptr<PageWalker::Walk> PageWalker::enter(Page page, const QString &address)
{
    // A new walk leaves the requests of the old one their own state.
    if (page == First)
        m_walk = std::make_shared<Walk>();
    // Entering an address twice changes nothing. Only next links are tested against the set, so
    // the same page can be asked again after a renewal.
    m_walk->asked.insert(walkKey(address));
    return m_walk;
}

QCoro::Task<DownloadPage> PageWalker::get(Page page, QString address)
{
    // Each made apart: the order in which arguments are made is not fixed.
    std::shared_ptr<Walk> walk = enter(page, address);
    // A QCoro task runs at once up to its first wait, so the context and the token are read during
    // this call and the walker is not needed afterwards.
    QCoro::Task<DownloadPage> request = getPage(m_context, address, true);
    return walked(std::move(request), std::move(address), std::move(walk), page == First);
}

QCoro::Task<DownloadPage> PageWalker::post(Page page, QString address, QJsonArray body,
                                           int timeoutMs)
{
    std::shared_ptr<Walk> walk = enter(page, address);
    QCoro::Task<DownloadPage> request = postPage(address, std::move(body), timeoutMs);
    return walked(std::move(request), std::move(address), std::move(walk), page == First);
}

qint64 PageWalker::pageBound(qint64 announcedPages)
{
    if (announcedPages < 0)
        return kUnannouncedPages;
    // 3 announced pages allow 106, and 0 still allow 100. readEnvelope announces at most 1e15, so
    // doubling cannot overflow.
    return 2 * announcedPages + 100;
}

QCoro::Task<DownloadPage> PageWalker::list(QObject *context, QString address)
{
    return getPage(context, std::move(address), false);
}

std::optional<QString> PageWalker::pageOnBase(const QString &nextPageUrl, const QString &base)
{
    const QUrl next(nextPageUrl.trimmed());
    const QUrl root(base.trimmed());
    // A bare query such as "?page=2" has no path and is refused, not resolved against the base.
    if (!next.isValid() || !root.isValid() || next.path().isEmpty())
        return std::nullopt;
    QString basePath = root.path();
    // Trailing slashes go so that the test below can add exactly one: with base path "/v2/",
    // "/v2/bills" passes and "/v20/bills" does not.
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    const QString path = next.path();
    if (!basePath.isEmpty() && path != basePath && !path.startsWith(basePath + QLatin1Char('/')))
        return std::nullopt;
    // A path like "/v2/../x" passes the prefix test yet climbs out of the base. path() decodes by
    // default, so an encoded ".." is seen here as well.
    if (path.contains(QLatin1String("/../")) || path.endsWith(QLatin1String("/..")))
        return std::nullopt;
    QUrl onBase = root;
    onBase.setPath(path);
    // Read and set in encoded form, so a "%26" inside a value is not turned into the "&" that
    // separates values.
    onBase.setQuery(next.query(QUrl::FullyEncoded), QUrl::StrictMode);
    onBase.setFragment(QString());
    return onBase.toString(QUrl::FullyEncoded);
}

// PageStep::end asks for this only when the page is ok, so code and message are then both from the
// envelope.
QString DownloadPage::answerText() const
{
    const QJsonObject answer{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}
