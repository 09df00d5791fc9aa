// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <pdfframe.h>

#include <QColor>
#include <QList>
#include <QString>

#include <array>

// The body the parties list and the business statement share: centred
// titles, the three-column summary box, the count line and the table of
// lines over the 18-part grid (a first cell of 9 parts, three of 3 parts).
class StatementTable
{
public:
    StatementTable() = delete;

    static constexpr qreal kEdge = 20; // space to the page's edges
    static qreal width() { return PdfFrame::kPageWidth - 2 * kEdge; }

    // A text centred across the page.
    static void addCentred(PdfFrame &frame, const QString &text, const PdfFrame::TextStyle &style);

    struct Summary
    {
        QString caption;
        QString value;
        QColor colour;
        qreal size;
    };
    // Bordered, 20 of inner space above and below; captions grey 16, values
    // bold, `valueGap` below their captions.
    static void addSummary(PdfFrame &frame, const std::array<Summary, 3> &columns,
                           qreal valueGap = 0);

    // Black bold 18, 20 in from the left; `tail` follows `text` in its own direction.
    static void addCountLine(PdfFrame &frame, const QString &text, const QString &tail = {},
                             bool tailRtl = false);

    struct Cell
    {
        Cell() = default;
        Cell(const QString &text, const PdfFrame::TextStyle &style, qreal width = 0)
            : text(text), style(style), width(width)
        {
        }

        QString text;
        PdfFrame::TextStyle style;
        qreal width = 0; // in the first cell: 0 takes what the fixed columns leave
        // A second text under the first, in its own style (a party over its details).
        QString under;
        PdfFrame::TextStyle underStyle;
    };
    enum class Look { Header, Row, Total };
    // One line of the table: the first cell's columns after 5 of space and
    // before 10, then the three right-aligned cells. Header and Total lines
    // are banded grey; Header and Row lines have borders.
    static void addLine(PdfFrame &frame, Look look, const QList<Cell> &lead,
                        const std::array<Cell, 3> &amounts);

    // The same over any grid: `parts` divides the width, the first part
    // holding `lead`, one right-aligned amount per further part.
    struct LineLook
    {
        QColor fill;         // invalid: none
        bool borders = true;
        bool keepWithNext = false;
    };
    static void addLine(PdfFrame &frame, const QList<int> &parts, const LineLook &look,
                        const QList<Cell> &lead, const QList<Cell> &amounts);

    // 5 of space and the closing line, kept with the Grand Total before them.
    static void addClosing(PdfFrame &frame);
};
