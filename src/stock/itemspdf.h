// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockpdfpane.h"

#include <itemmodel.h>
#include <pdfframe.h>

#include <QList>

#include <optional>

// The items list document's pane: the listed items with their unit and stock
// in hand as of today, written to a new "item_list_report_" file each time
// it is made, with its path in `pdfPath`.
class ItemsPDF : public StockPdfPane
{
    Q_OBJECT

public:
    ItemsPDF(const QList<ItemModel> &items, double number = 0,
             const QString &title = QStringLiteral("Title"), QWidget *parent = nullptr);

    // The listed items again: a document is made only when what it prints
    // changed, and never of an empty list or one past the limit.
    void setItems(const QList<ItemModel> &items);
    const QList<ItemModel> &items() const { return m_items; }

    static std::optional<PdfFrame::Output> writeDocument(const QList<ItemModel> &items,
                                                         const PdfFrame::Inputs &frameInputs);
    // Green above 5, amber above 0, else red.
    static QColor quantityColour(double quantity);

protected:
    std::optional<PdfFrame::Output> _generatePdf() override;

private:
    static bool samePrint(const QList<ItemModel> &a, const QList<ItemModel> &b);

    QList<ItemModel> m_items;
};
