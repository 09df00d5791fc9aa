// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partyreportdelegate.h"

#include "partyreportmodel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>
#include <s.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// A "Cash Out" or "Cash In" badge at the leading x.
void badge(QPainter *painter, const QStyleOptionViewItem &option, int x, int y,
           const QString &text, const QBrush &fill)
{
    // Set before measuring, because the width is taken from the painter's current font. A text 50
    // wide gives a badge 74 wide, with its text starting 10 inside.
    painter->setFont(CommonHelper::font(11));
    const int width = QFontMetrics(painter->font()).horizontalAdvance(text) + 24;
    // Only the filled shape uses the placed rectangle. drawText below is given the option and the
    // unplaced one.
    const QRect box = KitListDelegate::place(option, QRect(x, y, width, 20));
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fill);
    painter->setPen(Qt::white);
    KitListDelegate::drawText(painter, option, QRect(x + 10, y, width - 18, 20),
                              Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

// The height is fixed, whatever optional lines a row has. With details and a badge the painting
// reaches down to y = 80, the figure to check kRowHeight against.
PartyReportDelegate::PartyReportDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

void PartyReportDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QRect rect = option.rect;
    if (index.data(PartyReportModel::HoveredRole).toBool())
        painter->fillRect(rect.adjusted(0, 0, 0, -1), KitStyle::rowHover());

    const int columns = 3 * m_columnWidth;
    // In a row 600 wide with columns of 90, the amounts start at 600 - 270 - 6 = 324. The texts
    // get 306 and end at 318, 6 before them.
    const int amountsLeft = rect.width() - columns - 6;
    // The texts end a gap before the amounts, however narrow the row: a
    // floor here would run them into the amounts.
    const int textWidth = qMax(0, amountsLeft - 6 - 12);
    painter->setFont(CommonHelper::font(10));
    painter->setPen(QColor(ColorClass::appbarInk));
    drawText(painter, option, QRect(12, 6, textWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(PartyReportModel::DateRole).toString());
    painter->setFont(CommonHelper::font(13));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(12, 21, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(PartyReportModel::NameRole).toString());
    // The badges and the photo mark share one line, at 40 without details and at 60 below them.
    int y = 40;
    const QString details = index.data(PartyReportModel::DetailsRole).toString();
    if (!details.isEmpty()) {
        painter->setFont(CommonHelper::font(13, QFont::Bold));
        drawText(painter, option, QRect(12, y, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 details);
        y += 20;
    }
    int x = 12;
    // 1 draws the cash-out badge and 2 the cash-in badge. Any other value draws none and leaves x
    // at 12.
    const int cash = index.data(PartyReportModel::CashChipRole).toInt();
    if (cash == 1) {
        QLinearGradient red(0, 0, 1, 0);
        // In object mode the gradient runs from 0 to 1 across the filled shape, so it fits
        // whatever width the translated text gives the badge.
        red.setCoordinateMode(QGradient::ObjectMode);
        red.setColorAt(0, QColor(ColorClass::cashOutStart));
        red.setColorAt(1, QColor(ColorClass::cashOutEnd));
        badge(painter, option, x, y, S::of().cash_out(), red);
        x += 90;
    } else if (cash == 2) {
        badge(painter, option, x, y, S::of().cash_in(), QColor(ColorClass::green));
        x += 80;
    }
    // The mark follows the badge: x is 102 after cash-out, 92 after cash-in and 12 without a
    // badge.
    if (index.data(PartyReportModel::PhotoRole).toBool()) {
        QColor clip(ColorClass::appbarInk);
        clip.setAlphaF(0.3);
        painter->setFont(CommonHelper::font(13));
        painter->setPen(clip);
        drawText(painter, option, QRect(x, y, 20, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("📎"));
    }

    // The columns line up with the header card's.
    drawAmounts(painter, option, amountsLeft, m_columnWidth, 8,
                index.data(PartyReportModel::GaveRole).toString(),
                index.data(PartyReportModel::GotRole).toString(),
                index.data(PartyReportModel::BalanceRole).toString(),
                index.data(PartyReportModel::BalancePositiveRole).toBool());
}
