// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockpdfpane.h"
#include "stockpdftable.h"

#include <commonmodel.h>
#include <pdfframe.h>

#include <QList>
#include <QVariantMap>

#include <optional>

// The all-items stock report's document pane: the report's shown moves with
// their totals, written to a new "stock_list_report_" file each time it is
// made, with its path in `pdfPath`.
class StockReportPDF : public StockPdfPane
{
    Q_OBJECT

public:
    // What the document prints.
    struct Inputs
    {
        QList<StockPdfTable::Move> rows; // newest first
        QString tvGot;                   // the report's net quantity text
        QString fill;                    // the period choice, upper case
        QString startDate;
        QString endDate;
        QString tvGave;                  // the net value text, prefix included
    };
    // The report's rows and the keys of its "stockReport" message.
    static Inputs inputsOf(const QList<CommonModel> &rows, const QVariantMap &message);

    StockReportPDF(const QList<CommonModel> &rows, double number, const QString &title,
                   const QString &tvGot, const QString &fill, const QString &startDate,
                   const QString &endDate, const QString &tvGave, QWidget *parent = nullptr);
    explicit StockReportPDF(Inputs inputs, QWidget *parent = nullptr);

    // Another request while the pane is open: a document only when what it
    // prints changed.
    void setInputs(Inputs inputs);
    const Inputs &inputs() const { return m_inputs; }

    static std::optional<PdfFrame::Output> writeDocument(const Inputs &in,
                                                         const PdfFrame::Inputs &frameInputs);

protected:
    std::optional<PdfFrame::Output> _generatePdf() override;

private:
    static bool samePrint(const Inputs &a, const Inputs &b);

    Inputs m_inputs;
};
