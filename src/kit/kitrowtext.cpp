// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitrowtext.h"

#include <QStringList>

// A text of nothing but spaces counts as empty and takes its caption with it: "Flour", "" and
// "1,200" under the captions "", "You Gave" and "Balance" give "Flour, Balance 1,200".
QString KitRowText::line(const QList<int> &roles, const std::function<QString(int)> &textOf,
                         const std::function<QString(int)> &captionOf)
{
    QStringList parts;
    for (const int role : roles) {
        const QString text = textOf(role).trimmed();
        if (text.isEmpty())
            continue;
        const QString caption = captionOf(role).trimmed();
        parts << (caption.isEmpty() ? text : caption + u' ' + text);
    }
    return parts.join(QStringLiteral(", "));
}
