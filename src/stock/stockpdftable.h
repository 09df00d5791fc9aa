// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <pdfframe.h>

#include <QList>
#include <QString>

// What the stock documents share: their page frame, the period line, the
// table of moves (date, item and details, then quantity, rate and amount
// over 9/3/3/4 parts) and the grand total over 9/3/4/3.
class StockPdfTable
{
public:
    StockPdfTable() = delete;

    // One stock move as the documents print it.
    struct Move
    {
        QString entryDate; // "yyyy-MM-dd HH:mm:ss"
        QString name;
        QString details;   // without the bill suffix
        QString bill;
        double stockOut = 0;
        double stockIn = 0;
        double amount = 0;    // value of an OUT move
        double subamount = 0; // value of an IN move
        double unitPrice = 0;
    };
    // A row of the stock reports' reader.
    static Move of(const CommonModel &row);
    static QList<Move> movesOf(const QList<CommonModel> &rows);

    // A list the documents print: 1 to 999 rows; the openers refuse others.
    static bool printable(qsizetype count) { return count > 0 && count < 1000; }

    // The frame: title "Customer PDF", the header's name and phone classes.
    static PdfFrame::Document document(const QString &filePrefix, PdfFrame::PathKept path);

    // "(start - end)": both bounds when both are set, else the oldest (last)
    // row's day to today; texts that do not read as they are.
    static QString periodLine(const QString &startDate, const QString &endDate,
                              const QList<Move> &rows, const QString &today);

    // An item name as printed: "??" when blank.
    static QString shownName(const QString &name);
    // A name is laid out right to left when three characters outside the
    // Latin-and-signs class are left of it.
    static bool nameRtl(const QString &name);
    // The details cell: the details with " Bill No." and the bill number.
    static QString detailsText(const QString &details, const QString &bill);
    // The number cells in "###.##"; empty where the move has no such figure.
    static QString quantityText(const Move &move);
    static QString rateText(const Move &move);
    static QString amountText(const Move &move);
    // Green above 0, grey-blue at 0, red below: a net figure.
    static QColor netColour(double value);
    // Red for an OUT move, green for an IN move, else white.
    static QColor quantityColour(const Move &move);
    static QColor amountColour(const Move &move);

    // What follows the totals: "No. of Entries: (" with the count and the
    // period key, the table's head, one bordered line per move, the Grand
    // Total band and the closing line.
    static void addEntries(PdfFrame &frame, const QList<Move> &moves, const QString &fill,
                           const QString &tvGot, const QString &tvGave);
};
