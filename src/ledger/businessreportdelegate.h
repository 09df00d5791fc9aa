// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

// One entry of the business report: its date, party, notes and chips at the
// leading side, then the "You Gave", "You Got" and balance columns, as wide
// as the header's totals, mirrored with them right to left.
class BusinessReportDelegate : public KitListDelegate
{
public:
    static constexpr int kRowHeight = 92;

    explicit BusinessReportDelegate(QObject *parent = nullptr);

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
