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

    // The width of each amount column, as the header card's.
    int columnWidth() const { return m_columnWidth; }
    void setColumnWidth(int width) { m_columnWidth = width; }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;

private:
    int m_columnWidth = kColumnWidth;
};
