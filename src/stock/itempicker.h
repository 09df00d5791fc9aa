// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>

#include <QList>
#include <QObject>
#include <QString>

// What the item picker dialog edits: the business's items with the ticks,
// quantities and rates of the open entry's lines. Confirming hands the ticked
// lines, and the stored lines the user unticked marked removed, to the
// target's list: ParentClass::selectedItemsINOUt for "invoice", else
// ParentClass::selectedItems.
class ItemPicker : public QObject
{
    Q_OBJECT

public:
    // `editFlag` "edit" starts from the lines in the target's list;
    // direction "in" rates at the cost price, "out" at the selling price.
    ItemPicker(QString editFlag, QString target, QString secondEditFlag, QString direction,
               QObject *parent = nullptr);

    const QList<ItemModel> &rows() const { return m_rows; }
    QString target() const { return m_target; }
    // The process-wide list of picked lines the target reads and writes.
    static QList<ItemModel> &linesOf(const QString &target);

    void setTicked(int row, bool ticked);
    void setQuantity(int row, double quantity);
    void setRate(int row, double rate);
    // A ticked line's amount: quantity times rate.
    static double lineAmount(const ItemModel &line);
    double total() const;
    // Every ticked line has a quantity and a rate above 0.
    bool canConfirm() const;
    // Writes the lines, the picked total and "true" on "addItems"; false (and
    // nothing written) while canConfirm() is false.
    bool confirm();

signals:
    void changed(int row);

private:
    bool valid(int row) const { return row >= 0 && row < m_rows.size(); }
    static double rateOf(const ItemModel &line);

    QString m_target;
    QList<ItemModel> m_rows;
};
