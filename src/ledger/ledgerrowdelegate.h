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

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
