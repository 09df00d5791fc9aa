// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QString>

#include <functional>

// A list row as a screen reader reads it (Qt::AccessibleTextRole): the texts
// the row shows, in reading order, each figure after the caption of the
// column it stands under, the empty ones left out. The book models name the
// roles and captions (KitListModel, KitPagedListModel); the line is made here.
class KitRowText
{
public:
    KitRowText() = delete;

    // "12 Mar 25, Flour, You Gave 1,200, Balance 1,200" from the texts of
    // `roles`, each read by `textOf` and preceded by its `captionOf`.
    static QString line(const QList<int> &roles, const std::function<QString(int)> &textOf,
                        const std::function<QString(int)> &captionOf);
};
