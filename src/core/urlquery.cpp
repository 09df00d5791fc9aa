// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "urlquery.h"

#include <QStringList>
#include <QUrl>

// Joins the pairs in list order, encoding only the values: ("a", "x&y") becomes "a=x%26y", and an
// empty list gives an empty text.
QString UrlQuery::of(const QList<QPair<QString, QString>> &items)
{
    QStringList parts;
    for (const auto &[key, value] : items)
        parts << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return parts.join(QLatin1Char('&'));
}
