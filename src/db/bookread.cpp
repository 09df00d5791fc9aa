// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "bookread.h"
#include "dblog.h"

#include "sqlhelper.h"

#include <apptimer.h>
#include <owntexts.h>
#include <uibridge.h>

#include <QDebug>
#include <QObject>
#include <QSet>

namespace {
// The owners whose last opening did not read, told once per run.
QSet<const QObject *> &unread()
{
    static QSet<const QObject *> owners;
    return owners;
}
} // namespace

std::optional<bool> BookRead::downloaded(const QString &flag, const QString &businessId,
                                         const QObject *owner, std::function<void()> again)
{
    const std::optional<bool> done = SQLHelper::readDataDownloadStatus(flag, businessId);
    if (done) {
        unread().remove(owner);
        return done;
    }
    qCWarning(lcDb) << Q_FUNC_INFO << "the business row did not read; the book reads again";
    if (!unread().contains(owner)) {
        unread().insert(owner);
        // The set must not keep a pointer its owner no longer answers for.
        QObject::connect(owner, &QObject::destroyed, [owner] { unread().remove(owner); });
        UiBridge::showError(OwnTexts::text(QStringLiteral("db_book_not_read")));
    }
    AppTimer::singleShot(kRetryMs, owner, std::move(again));
    return std::nullopt;
}

bool BookRead::isUnread(const QObject *owner)
{
    return unread().contains(owner);
}
