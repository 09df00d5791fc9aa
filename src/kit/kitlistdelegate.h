// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <limits>

// Paints one kind of list row from its model's roles, at one fixed height.
// A subclass lays the row out as it reads left to right, with rectangles
// measured from the row's leading edge; place() and drawText() mirror them
// through option.direction, so the same layout reads right to left in a
// right-to-left interface. The hover shade and the rule under each row are
// the kit's.
class KitListDelegate : public QStyledItemDelegate
{
public:
    explicit KitListDelegate(int rowHeight, QObject *parent = nullptr);

    int rowHeight() const { return m_rowHeight; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // `logical` (x from the leading edge, y from the top of the row) as it
    // lands in the row on screen.
    static QRect place(const QStyleOptionViewItem &option, const QRect &logical);
    // One line of text in `logical`, elided to fit at the text's own end and
    // read in its own direction (BidiText); `alignment` as for a
    // left-to-right row (Qt::AlignLeft is the leading side) unless it holds
    // Qt::AlignAbsolute.
    static void drawText(QPainter *painter, const QStyleOptionViewItem &option,
                         const QRect &logical, Qt::Alignment alignment, const QString &text);

    // As drawText, but the text always reads left to right (dates, times,
    // amounts), so "-250.0" and "20 Mar 24" keep their order in either row.
    static void drawLeftToRight(QPainter *painter, const QStyleOptionViewItem &option,
                                const QRect &logical, Qt::Alignment alignment,
                                const QString &text);
    // A rounded chip of one line of `text` at the leading x and top y, with
    // an optional bank logo before the text; answers the x after it. A chip
    // that would reach past the leading x `end` is narrowed to it, its text
    // elided; one with no room left is not drawn.
    static int drawChip(QPainter *painter, const QStyleOptionViewItem &option, int x, int y,
                        const QString &text, const QColor &ink, const QBrush &fill,
                        const QColor &outline, const QString &bankIcon = {},
                        int end = std::numeric_limits<int>::max());

    // "Bill No." and the bill's number in bold, then the chip of the linked
    // party or bank entry; either is left out when empty. Both stay before
    // the leading x `end`, elided where they would reach past it. Answers
    // the x after them.
    static int drawBillAndLink(QPainter *painter, const QStyleOptionViewItem &option, int x, int y,
                               const QString &bill, const QString &linked, const QString &linkedBank,
                               int end = std::numeric_limits<int>::max());

    // The three amount columns of an entry row from the leading x `left`,
    // each `width` wide with `inset` free at its end: gave red, got green,
    // the balance red when positive else green; bold, right-aligned whichever
    // way the row reads.
    static void drawAmounts(QPainter *painter, const QStyleOptionViewItem &option, int left,
                            int width, int inset, const QString &gave, const QString &got,
                            const QString &balance, bool balancePositive);
    // The width of drawAmounts' columns that shows each of `amounts` whole
    // with `inset` free, and never less than `least`.
    static int amountColumnWidth(const QStringList &amounts, int inset, int least);

protected:
    // Paints the row's own content; the painter is saved around it.
    virtual void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const = 0;

private:
    int m_rowHeight;
};
