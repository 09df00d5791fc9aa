// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

// One entry of the party report: date, party, details and badges at the
// leading side, then "You Gave", "You Got" and the running balance in the
// columns of the header card, mirrored in a right-to-left interface.
class PartyReportDelegate : public KitListDelegate
{
public:
    static constexpr int kRowHeight = 84;
    static constexpr int kColumnWidth = 130;

    explicit PartyReportDelegate(QObject *parent = nullptr);

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
