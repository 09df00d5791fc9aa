// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemlinestable.h"

#include "commonhelper.h"
#include "kitstyle.h"

#include <s.h>
#include <session.h>
#include <textform.h>

#include <QGridLayout>
#include <QLabel>

namespace {

// Shows picked items as a grid of labels that is rebuilt only when something visible has changed.
// setLines first flattens everything into one list of strings: the theme, four headings, then four
// texts per item. That list is compared with the one from the last call, and if they differ the
// old labels are deleted and new ones are made from it. The positions in the list are therefore
// shared between the part that fills it and the part that draws it.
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
    // The texts first: the panes call this on every repaint, and an unchanged
    // table keeps its labels.
    QStringList shown;
    if (!lines.isEmpty()) {
        const S &s = S::of();
        // The theme word is not displayed. It makes the list differ after a theme switch, so the
        // labels are made again in the new ink; the headings do the same for a language change.
        shown << (Session::isDark ? QStringLiteral("dark") : QStringLiteral("light")) << s.item()
              << s.qty() << s.rate() << s.amount();
        for (const ItemModel &item : lines) {
            if (item.isRemoved)
                continue;
            const QString name = item.name.isEmpty() || item.name == QLatin1String("null")
                                     ? QStringLiteral("item") : item.name;
            const double qty = item.pickedQty.value_or(0);
            const QString rateText = item.unitPrice.toString();
            const double rate = rateText == QLatin1String("null") ? 0 : TextForm::parseAmount(rateText);
            shown << name << (qty > 0 ? TextForm::decimalPattern(qty) : QString())
                  << (rate > 0 ? TextForm::decimalPattern(rate) : QString())
                  << TextForm::decimalPattern(item.value.toDouble());
        }
    }
    // `m_built` lets the first call through even with no lines: both lists are empty then, but the
    // table still has to be hidden.
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = shown;
    // takeAt only releases the entry from the grid, so the label or rule and its layout item are
    // each deleted here.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    setVisible(!shown.isEmpty());
    if (shown.isEmpty())
        return;
    const auto cell = [this](const QString &text, int row, int column, bool heading) {
        QLabel *label = CommonHelper::CommonTextleft2(text, heading ? KitStyle::mutedInk() : KitStyle::ink(),
                                                      13, this);
        label->setObjectName(heading ? QStringLiteral("itemHeading") : QStringLiteral("itemCell"));
        // A name is what tells the lines apart: it wraps, whole, where its column is narrow.
        if (column == 0 && !heading)
            label->setWordWrap(true);
        // The amounts sit at the trailing edge, which changes sides in a right-to-left layout.
        if (column > 0)
            label->setAlignment((column == 3 ? Qt::AlignTrailing : Qt::AlignHCenter) | Qt::AlignVCenter);
        m_grid->addWidget(label, row, column);
    };
    // Index 0 is the theme word, so the headings are at 1 to 4.
    for (int column = 0; column < 4; ++column)
        cell(shown.at(1 + column), 0, column, true);
    int row = 1;
    // Two items make 5 + 8 = 13 strings: `at` takes 5 and 9, and 13 ends the loop. Each item uses
    // two grid rows, a rule and its cells, so the cells land in rows 2 and 4.
    for (qsizetype at = 5; at + 3 < shown.size(); at += 4) {
        m_grid->addWidget(CommonHelper::rule(QFrame::HLine, this), row++, 0, 1, 4);
        for (int column = 0; column < 4; ++column)
            cell(shown.at(at + column), row, column, false);
        ++row;
    }
}
