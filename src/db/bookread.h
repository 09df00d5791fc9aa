// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

// A book opening on its business row. When the row does not read (another
// program holds the file, a disk error), the book is neither shown empty as
// if complete nor downloaded again: the user is told the book could not read
// its data, and the opening runs again a while later until the row reads.
class BookRead
{
public:
    BookRead() = delete;

    static constexpr int kRetryMs = 2000;

    // The book's download flag as SQLHelper::getDataDownloadStatus answers
    // it; nothing when the row did not read, and then `again` runs after
    // kRetryMs on the application's clock (unless `owner` is gone). The
    // notice is shown once per run of failed reads of one owner.
    static std::optional<bool> downloaded(const QString &flag, const QString &businessId,
                                          const QObject *owner, std::function<void()> again);

    // Whether `owner`'s last opening found its row unread (the book shows so).
    static bool isUnread(const QObject *owner);
};
