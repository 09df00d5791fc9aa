// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itempicker.h"
#include "stocklog.h"

#include <eventbus.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>

#include <QDebug>

// Loads the business's items once, merged with the target's lines, and edits its own copy of the
// rows until confirm. The setters each change one row of that copy and emit changed, while total
// and canConfirm work from the rows on demand and store nothing. Only confirm writes outside the
// object: it replaces the shared list and the session total, then publishes "addItems".
ItemPicker::ItemPicker(QString editFlag, QString target, QString secondEditFlag,
                       QString direction, QObject *parent)
    : QObject(parent)
    , m_target(target)
{
    const QList<ItemModel> &lines = linesOf(target);
    m_rows = SQLHelper::getItemsWithSelected(Session::businessId, direction, secondEditFlag,
                                             editFlag, lines);
    // A line the user already took off in this form stays off.
    for (ItemModel &row : m_rows) {
        for (const ItemModel &line : lines)
            if (line.id == row.id && line.isRemoved)
                row.isSelected = false;
    }
    qCDebug(lcStock) << "item picker:" << m_rows.size() << "items";
}

QList<ItemModel> &ItemPicker::linesOf(const QString &target)
{
    return target == QLatin1String("invoice") ? ParentClass::selectedItemsINOUt
                                              : ParentClass::selectedItems;
}

double ItemPicker::rateOf(const ItemModel &line)
{
    // A price that doesn't convert to a number counts as 0, so canConfirm refuses a ticked row
    // that has one.
    bool ok = false;
    const double rate = line.unitPrice.toDouble(&ok);
    return ok ? rate : 0;
}

double ItemPicker::lineAmount(const ItemModel &line)
{
    return line.pickedQty.value_or(0) * rateOf(line);
}

void ItemPicker::setTicked(int row, bool ticked)
{
    if (!valid(row))
        return;
    m_rows[row].isSelected = ticked;
    emit changed(row);
}

void ItemPicker::setQuantity(int row, double quantity)
{
    if (!valid(row))
        return;
    m_rows[row].pickedQty = quantity;
    // The stored value follows every edit: 3 at a rate of 20 gives 60.
    m_rows[row].value = lineAmount(m_rows[row]);
    emit changed(row);
}

void ItemPicker::setRate(int row, double rate)
{
    if (!valid(row))
        return;
    m_rows[row].unitPrice = rate;
    m_rows[row].value = lineAmount(m_rows[row]);
    emit changed(row);
}

double ItemPicker::total() const
{
    double sum = 0;
    for (const ItemModel &row : m_rows)
        if (row.isSelected)
            sum += lineAmount(row);
    return sum;
}

bool ItemPicker::canConfirm() const
{
    // Unticked rows pass unchecked, so with nothing ticked this is true and confirm can still hand
    // over removals.
    return std::all_of(m_rows.cbegin(), m_rows.cend(), [](const ItemModel &row) {
        return !row.isSelected || (row.pickedQty.value_or(0) > 0 && rateOf(row) > 0);
    });
}

bool ItemPicker::confirm()
{
    if (!canConfirm())
        return false;
    QList<ItemModel> lines;
    // Each row is taken by value, so isRemoved is set on the copy and m_rows stays as edited.
    for (ItemModel row : std::as_const(m_rows)) {
        if (row.isSelected) {
            row.isRemoved = false;
            row.value = lineAmount(row);
            lines.append(row);
        } else if (!row.stockId.isEmpty()) {
            // A stored line taken off: the save deletes its stock move.
            row.isRemoved = true;
            lines.append(row);
        }
    }
    // List and total are written before the event, so a handler reading them finds the new pick.
    linesOf(m_target) = lines;
    Session::pickedItemsTotal = total();
    qCDebug(lcStock) << "item picker:" << lines.size() << "lines picked";
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("true"));
    return true;
}
