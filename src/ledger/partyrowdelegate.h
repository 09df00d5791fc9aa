// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

// One row of the party list: the avatar (a bank's logo, the party's photo or
// its initials in a grey circle), the title with the type badge over the last
// activity, and the balance in its colour at the trailing edge.
class PartyRowDelegate : public KitListDelegate
{
public:
    static constexpr int kRowHeight = 72;

    explicit PartyRowDelegate(QObject *parent = nullptr);

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
