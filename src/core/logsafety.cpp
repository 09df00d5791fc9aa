// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "logsafety.h"

#include <QRegularExpression>
#include <QUrl>

QString LogSafety::describe(const QByteArray &method, const QUrl &url, int status)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(method), url.path(), status > 0 ? QString::number(status)
                                                                  : QStringLiteral("-"));
}

QString LogSafety::stripQuery(const QString &text)
{
    // A query runs from a "?" glued to an address up to the next blank or quote.
    static const QRegularExpression query(QStringLiteral(R"((?<=\S)\?[^\s"'<>]+)"));
    QString out = text;
    out.replace(query, QString());
    return out;
}
