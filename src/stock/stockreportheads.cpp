// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportheads.h"

#include "stockreportdelegate.h"

#include <commonhelper.h>
#include <kitlistdelegate.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <s.h>

#include <QListView>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

// Height of one text line; the widget stacks two, captions above figures.
constexpr int kLine = 20;

} // namespace

StockReportHeads::StockReportHeads(QListView *rows, bool withEntries, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_withEntries(withEntries)
{
    // The fixed vertical policy holds the height at sizeHint(), 2 * 20 + 10 = 50, while the width
    // follows the layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StockReportHeads::setTotals(const QString &entries, const QString &qty,
                                 const QColor &qtyColour, const QString &value,
                                 const QColor &valueColour)
{
    // Unchanged totals return early, so callers may set them on each refresh without causing a
    // repaint. A new member that is painted must join this test, or a change to it alone would not
    // show.
    if (entries == m_entries && qty == m_qty && value == m_value && qtyColour == m_qtyColour
        && valueColour == m_valueColour)
        return;
    m_entries = entries;
    m_qty = qty;
    m_value = value;
    m_qtyColour = qtyColour;
    m_valueColour = valueColour;
    update();
}

QSize StockReportHeads::sizeHint() const
{
    return QSize(300, 2 * kLine + 10);
}

void StockReportHeads::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The columns as the rows place them: measured on the list's viewport,
    // which may be narrower than this widget (its scroll bar).
    QStyleOptionViewItem option;
    option.direction = layoutDirection();
    int left = 0;
    int width = this->width();
    if (m_rows) {
        const QWidget *viewport = m_rows->viewport();
        // The difference of the two origins in window coordinates: a viewport at 10 and this
        // widget at 4 give 6. mapTo() needs an ancestor, so the list has to sit in the same window
        // as this widget.
        left = viewport->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
        width = viewport->width();
    }
    option.rect = QRect(left, 4, width, height() - 8);
    const S &s = S::of();
    const QString captions[3] = {s.qty(), s.rate(), s.amount()};
    // Rates do not add up to a total, so the middle figure stays empty and its ink has nothing to
    // colour.
    const QString values[3] = {m_qty, QString(), m_value};
    const QColor inks[3] = {m_qtyColour, QColor(), m_valueColour};
    const QFont caption = CommonHelper::font(ParentClass::changeSize(13), QFont::DemiBold);
    const QFont figure = CommonHelper::font(14, QFont::Bold);
    for (int at = 0; at < 3; ++at) {
        const QRect box = StockReportDelegate::column(at, width, kLine);
        painter.setFont(caption);
        painter.setPen(KitStyle::mutedInk());
        KitListDelegate::drawText(&painter, option, box, Qt::AlignRight | Qt::AlignVCenter,
                                  captions[at]);
        painter.setFont(figure);
        painter.setPen(inks[at]);
        // A total may be wider than its column: it grows towards the leading side.
        const QRect wide = box.adjusted(-StockReportDelegate::kColumnWidth / 2, kLine, 0, kLine);
        KitListDelegate::drawLeftToRight(&painter, option, wide, Qt::AlignRight | Qt::AlignVCenter,
                                         values[at]);
    }
    if (m_withEntries) {
        // The 60 taken off leaves room for the widened quantity: at a width of 360 this box is 138
        // - 60 = 78 wide and ends at 92, before the quantity's 103. Below 282 the width would turn
        // negative and is held at 0.
        const QRect box(14, 0, qMax(0, StockReportDelegate::column(0, width, kLine).x() - 60), kLine);
        painter.setFont(caption);
        painter.setPen(KitStyle::mutedInk());
        KitListDelegate::drawText(&painter, option, box, Qt::AlignLeft | Qt::AlignVCenter,
                                  s.Entries().trimmed());
        painter.setFont(figure);
        painter.setPen(KitStyle::rowInk());
        KitListDelegate::drawLeftToRight(&painter, option, box.translated(0, kLine),
                                         Qt::AlignLeft | Qt::AlignVCenter, m_entries);
    }
}
