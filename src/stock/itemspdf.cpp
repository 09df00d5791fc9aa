// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemspdf.h"

#include "stocklog.h"
#include "stockpdftable.h"

#include <statementtable.h>

namespace {

using Table = StatementTable;
using Cell = StatementTable::Cell;

// One entry for each of the two cell lists a line takes: name and unit share the first, the stock
// in hand stands in the second.
const QList<int> kItemsGrid = {9, 3};
constexpr qreal kItemsSize = 16;
constexpr qreal kItemsItemBox = 100;
constexpr QRgb kAmber = 0xFFFFC107;

PdfFrame::TextStyle itemsPlain(const QColor &colour = Qt::black, bool bold = false, int maxLines = 0)
{
    return PdfFrame::style(kItemsSize, bold, colour, Qt::AlignLeft, false, maxLines);
}

} // namespace

ItemsPDF::ItemsPDF(const QList<ItemModel> &items, double /*number*/, const QString & /*title*/,
                   QWidget *parent)
    : StockPdfPane(QStringLiteral("stockItemsPdf"), QStringLiteral("Item List Report"),
                   QStringLiteral("home"), parent)
    , m_items(items)
{
}

void ItemsPDF::setItems(const QList<ItemModel> &items)
{
    // A refused list leaves the earlier items and their document standing, so items() can differ
    // from what was last passed in.
    if (!StockPdfTable::printable(items.size()) || samePrint(items, m_items))
        return;
    // Stored before inputsChanged(), as _generatePdf() prints from m_items.
    m_items = items;
    inputsChanged();
}

std::optional<PdfFrame::Output> ItemsPDF::_generatePdf()
{
    return writeDocument(m_items, PdfFrame::readInputs());
}

// Compares what writeDocument() prints, and the ids, position by position: the same items in
// another order count as a change, a new updatedAt alone does not. The quantity is compared as a
// number because it only picks the colour; its printed form is qtyText, compared as text.
bool ItemsPDF::samePrint(const QList<ItemModel> &a, const QList<ItemModel> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ItemModel &x = a.at(i);
        const ItemModel &y = b.at(i);
        if (x.id != y.id || x.name != y.name || x.unit != y.unit || x.qtyText != y.qtyText
            || x.qty.toDouble() != y.qty.toDouble())
            return false;
    }
    return true;
}

QColor ItemsPDF::quantityColour(double quantity)
{
    // Both bounds are exclusive: 5.5 takes the give colour, 5 is amber, and 0 or a negative
    // quantity falls through to the get colour.
    if (quantity > 5)
        return PdfFrame::giveColour();
    if (quantity > 0)
        return QColor::fromRgba(kAmber);
    return PdfFrame::getColour();
}

std::optional<PdfFrame::Output> ItemsPDF::writeDocument(const QList<ItemModel> &items,
                                                        const PdfFrame::Inputs &frameInputs)
{
    // The frame is filled from top to bottom in the order of the calls, and nothing is written
    // until write() at the end.
    PdfFrame frame(StockPdfTable::document(QStringLiteral("item_list_report_"),
                                           PdfFrame::PathKept::Preference),
                   frameInputs);
    frame.addSpace(20);
    Table::addCentred(frame, QStringLiteral("Items List Report"), PdfFrame::style(20, true));
    frame.addSpace(10);
    Table::addCentred(frame, QStringLiteral("(As of Today - ") + frameInputs.today + u')',
                      itemsPlain(PdfFrame::secondaryColour()));
    frame.addSpace(10);
    Table::addCountLine(frame,
                        QStringLiteral("No. of Items: (") + QString::number(items.size()) + u')');
    frame.addSpace(10);

    const PdfFrame::TextStyle head = itemsPlain(Qt::black, true);
    Table::addLine(frame, kItemsGrid, {PdfFrame::bandColour(), true, true},
                   {Cell(QStringLiteral("Items"), itemsPlain(Qt::black, true, 2), kItemsItemBox),
                    Cell(QStringLiteral("Unit"), head)},
                   {Cell(QStringLiteral("Stock In Hand"), head)});
    const PdfFrame::TextStyle unit = itemsPlain(Qt::black, false, 5);
    for (const ItemModel &item : items) {
        // Made anew for each item, since the reading direction depends on the name; the unit's
        // style is the same for all rows and is built once.
        PdfFrame::TextStyle name = itemsPlain(Qt::black, false, 4);
        name.rtl = StockPdfTable::nameRtl(item.name);
        Table::addLine(frame, kItemsGrid, {QColor(), true, false},
                       {Cell(StockPdfTable::shownName(item.name), name, kItemsItemBox),
                        Cell(item.unit, unit)},
                       {Cell(item.qtyText, itemsPlain(quantityColour(item.qty.toDouble())))});
    }
    Table::addClosing(frame);

    // An empty result is logged and passed on, so the caller has to test it before using the
    // output.
    std::optional<PdfFrame::Output> out = frame.write();
    if (!out)
        qCWarning(lcStock) << "the items list document was not written";
    return out;
}
