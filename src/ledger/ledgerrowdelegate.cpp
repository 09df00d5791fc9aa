// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerrowdelegate.h"

#include "ledgerlistmodel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>
#include <s.h>

#include <QPainter>

// Paints one ledger row as a text area on the left and three amount columns on the right. paintRow
// first settles the column width through shownColumnWidth, since the space for the date, notes and
// chips is whatever the columns leave over. It then reads the values from the model index by role
// and draws from top to bottom. The column width set from outside is the only state, and painting
// doesn't change it.
LedgerRowDelegate::LedgerRowDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

// Worked example: with 150 wanted, a row of 500 allows (500 - 24 - 80) / 3 = 132, so 132 is used.
// A row of 380 allows only 92, so the 96 minimum wins and the details shrink below kDetailsRoom.
int LedgerRowDelegate::shownColumnWidth(int rowWidth) const
{
    // 12 before the details, 6 after them and 6 after the columns.
    return qMax(int(kColumnWidth), qMin(m_columnWidth, (rowWidth - 24 - kDetailsRoom) / 3));
}

void LedgerRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const QRect rect = option.rect;
    // The wash stops one pixel above the row's bottom edge.
    if (index.data(LedgerListModel::HoveredRole).toBool())
        painter->fillRect(rect.adjusted(0, 0, 0, -1), ColorClass::accentWash);

    const int columnWidth = shownColumnWidth(rect.width());
    const int columns = 3 * columnWidth;
    const int amountsLeft = rect.width() - columns - 6;
    // The details end a gap before the first amount column, however narrow
    // the row: a floor here would push them under the amounts.
    const int detailsEnd = amountsLeft - 6;
    // With 96 wide columns, a row under 312 would give a negative width, so it is held at zero.
    const int detailsWidth = qMax(0, detailsEnd - 12);
    const QString notes = index.data(LedgerListModel::NotesRole).toString();
    const QString bill = index.data(LedgerListModel::BillRole).toString();

    painter->setFont(CommonHelper::font(11));
    painter->setPen(KitStyle::mutedInk());
    drawText(painter, option, QRect(12, 6, detailsWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(LedgerListModel::DateRole).toString());

    // The chip line moves up to 24 when there are no notes; with notes it sits at 48.
    int y = 24;
    painter->setFont(CommonHelper::font(14, QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    if (!notes.isEmpty()) {
        drawText(painter, option, QRect(12, y, detailsWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, notes);
        y += 24;
    }
    // Each call returns the x where the next item starts, so the order here is also the order of
    // claim on the space up to detailsEnd.
    int x = drawBillAndLink(painter, option, 12, y, bill, index.data(LedgerListModel::LinkedRole).toString(),
                            index.data(LedgerListModel::LinkedBankRole).toString(), detailsEnd);
    const QColor chipFill = KitStyle::stroke();
    if (index.data(LedgerListModel::BillChipRole).toBool())
        x = drawChip(painter, option, x, y, S::of().bill(), KitStyle::mutedInk(), chipFill, {}, {},
                     detailsEnd);
    const int items = index.data(LedgerListModel::ItemsRole).toInt();
    if (items >= 1) {
        x = drawChip(painter, option, x, y, QString::number(items) + u' ' + S::of().items(),
                     KitStyle::mutedInk(), chipFill, {}, {}, detailsEnd);
    }
    // 1 draws the cash out chip, 2 the cash in chip; other values, including the 0 of a missing
    // role, draw none.
    const int cash = index.data(LedgerListModel::CashChipRole).toInt();
    if (cash == 1) {
        QLinearGradient red(0, 0, 1, 0);
        // Object mode runs the gradient from 0 to 1 across the shape being filled, so it spans the
        // chip whatever the width of its text.
        red.setCoordinateMode(QGradient::ObjectMode);
        red.setColorAt(0, QColor(ColorClass::amountRed));
        red.setColorAt(1, QColor(ColorClass::removeRed));
        x = drawChip(painter, option, x, y, S::of().cash_out(), Qt::white, red, {}, {}, detailsEnd);
    } else if (cash == 2) {
        x = drawChip(painter, option, x, y, S::of().cash_in(), Qt::white, QColor(ColorClass::green), {}, {},
                     detailsEnd);
    }
    // This is plain text with no right limit passed in, so the test drops the clip unless its full
    // 20 pixels fit. With detailsEnd at 92, x may be 72 at most.
    if (index.data(LedgerListModel::PhotoRole).toBool() && x + 20 <= detailsEnd) {
        painter->setFont(CommonHelper::font(13));
        painter->setPen(KitStyle::mutedInk());
        drawText(painter, option, QRect(x, y, 20, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("📎"));
    }

    // The columns, aligned with the summary bar's: the columns mirror in a
    // right-to-left layout, the figures stay right-aligned in them.
    drawAmounts(painter, option, amountsLeft, columnWidth, 6,
                index.data(LedgerListModel::GaveRole).toString(),
                index.data(LedgerListModel::GotRole).toString(),
                index.data(LedgerListModel::BalanceRole).toString(),
                index.data(LedgerListModel::BalancePositiveRole).toBool());
}
