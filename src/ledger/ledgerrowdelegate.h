// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

// One ledger entry: the date, notes and chips at the leading side, then the
// "You Gave", "You Got" and running balance columns, mirrored with the
// summary bar's in a right-to-left interface.
class LedgerRowDelegate : public KitListDelegate
{
public:
    static constexpr int kRowHeight = 78;
    static constexpr int kColumnWidth = 96;

    explicit LedgerRowDelegate(QObject *parent = nullptr);

    // The width the ledger's amounts need in each column: at least kColumnWidth.
    int columnWidth() const { return m_columnWidth; }
    void setColumnWidth(int width) { m_columnWidth = qMax(kColumnWidth, width); }
    // The column width in a row `rowWidth` wide: what the amounts need, as
    // far as the details keep kDetailsRoom (they give way first), never
    // under kColumnWidth.
    int shownColumnWidth(int rowWidth) const;
    static constexpr int kDetailsRoom = 80;

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;

private:
    int m_columnWidth = kColumnWidth;
};
