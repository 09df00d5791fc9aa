// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemlinestable.h"

#include "commonhelper.h"
#include "kitstyle.h"

#include <s.h>
#include <textform.h>

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int s_qtyWidth = 56;
constexpr int s_rateWidth = 70;
constexpr int s_amountWidth = 84;

} // namespace

ItemLinesTable::ItemLinesTable(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("itemLines"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(10, 0, 10, 6);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnMinimumWidth(1, s_qtyWidth);
    m_grid->setColumnMinimumWidth(2, s_rateWidth);
    m_grid->setColumnMinimumWidth(3, s_amountWidth);
}

void ItemLinesTable::setLines(const QList<ItemModel> &lines)
{
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    setVisible(!lines.isEmpty());
    if (lines.isEmpty())
        return;
    const S &s = S::of();
    const auto cell = [this](const QString &text, int row, int column, bool heading) {
        QLabel *label = CommonHelper::CommonTextleft2(text, heading ? KitStyle::mutedInk() : KitStyle::ink(),
                                                      13, this);
        label->setObjectName(heading ? QStringLiteral("itemHeading") : QStringLiteral("itemCell"));
        if (column > 0)
            label->setAlignment((column == 3 ? Qt::AlignTrailing : Qt::AlignHCenter) | Qt::AlignVCenter);
        m_grid->addWidget(label, row, column);
    };
    cell(s.item(), 0, 0, true);
    cell(s.qty(), 0, 1, true);
    cell(s.rate(), 0, 2, true);
    cell(s.amount(), 0, 3, true);
    int row = 1;
    for (const ItemModel &item : lines) {
        if (item.isRemoved)
            continue;
        m_grid->addWidget(CommonHelper::rule(QFrame::HLine, this), row++, 0, 1, 4);
        const QString name = item.name.isEmpty() || item.name == QLatin1String("null")
                                 ? QStringLiteral("item") : item.name;
        const double qty = item.pickedQty.value_or(0);
        const QString rateText = item.unitPrice.toString();
        const double rate = rateText == QLatin1String("null") ? 0 : TextForm::parseAmount(rateText);
        cell(name, row, 0, false);
        cell(qty > 0 ? TextForm::decimalPattern(qty) : QString(), row, 1, false);
        cell(rate > 0 ? TextForm::decimalPattern(rate) : QString(), row, 2, false);
        cell(TextForm::decimalPattern(item.value.toDouble()), row, 3, false);
        ++row;
    }
}
