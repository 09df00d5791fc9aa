// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QString>

class QNetworkReply;
class QUrl;

// What of a request may be logged: method, path without query, and status.
// Bodies, tokens, phone numbers and one-time codes never are.
class LogSafety
{
public:
    LogSafety() = delete;

    static QString describe(const QByteArray &method, const QUrl &url, int status);
    // The path of `url` as a log line shows it: a realtime-database path
    // without the phone number it is filed under.
    static QString loggedPath(const QUrl &url);
    // Removes the query part of every address in a text ("?auth=..." and the like).
    static QString stripQuery(const QString &text);
    // A reply's failure text without its address's query.
    static QString replyError(const QNetworkReply *reply);
    // The status of an answer and the first few bytes of its body (enough to
    // tell an error text from a page), control characters escaped; the rest of
    // the body, which may hold records, stays out. The one form an answer
    // takes in a local log line.
    static QString refusedAnswer(int status, const QByteArray &body);
    static constexpr int kBodyStartBytes = 32;
};
