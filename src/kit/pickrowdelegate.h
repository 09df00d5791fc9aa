// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "kitlistdelegate.h"

// One row of a party picker (PickListModel): the badge (bank picture or
// initials), the title over the last activity, the balance at the trailing
// end in its colour.
class PickRowDelegate : public KitListDelegate
{
public:
    static constexpr int badgeSize = 44;

    explicit PickRowDelegate(QObject *parent);

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
