// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>

#include <QList>
#include <QStringList>
#include <QWidget>

class QGridLayout;

// The picked item lines of an entry form: a header row "ITEM", "Qty",
// "Rate", "Amount" and one row per line that was not taken off. A missing
// name reads "item"; a quantity or rate that is not above 0 leaves its cell
// blank; numbers in the decimal pattern. Hidden while there are no lines.
class ItemLinesTable : public QWidget
{
    Q_OBJECT

public:
    explicit ItemLinesTable(QWidget *parent = nullptr);

    void setLines(const QList<ItemModel> &lines);

private:
    QGridLayout *m_grid = nullptr;
    QStringList m_shown;
    bool m_built = false;
};
