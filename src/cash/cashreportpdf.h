// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "cashstatementpane.h"

#include <cashmodel.h>
#include <pdfframe.h>
#include <statementtable.h>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CashReportService;
class QPagedPaintDevice;
class QPrinter;

// The period cashbook statement's pane: the day rows of the period, by day
// or with each day's entries, previewed, printed and downloaded. The
// document is made when the pane opens and again only when what it prints
// changes. The page frame both cash statements share lives here too.
class CashReportPDF : public CashStatementPane
{
    Q_OBJECT

public:
    struct Inputs
    {
        QList<CashModel> dayRows; // oldest first
        QString title;            // the composed period, trimmed
        double closingBalance = 0;
        bool detailed = false;
        QString businessId;
    };
    static Inputs inputsOf(const CashReportService &service);

    explicit CashReportPDF(QWidget *parent = nullptr);

    // The print dialog's Print: the printed document on the printer, with the
    // painting of the preview's. False when cancelled or not painted.
    bool print();
    // How the printer is chosen: QPrintDialog unless a test puts its own.
    static inline std::function<bool(QPrinter &, QWidget *)> printDialog;

    // The document of `in`, written into the documents folder; nothing
    // without day rows.
    static std::optional<PdfFrame::Output> writeDocument(const Inputs &in,
                                                         const PdfFrame::Inputs &frameInputs);
    static bool printDocument(const Inputs &in, const PdfFrame::Inputs &frameInputs,
                              QPagedPaintDevice &device);

    // The live entries of the days `firstDay` to `lastDay` ("yyyy-MM-dd") by
    // day, each day's oldest first, with their party's name.
    static QHash<QString, QList<CashModel>> periodEntries(const QString &businessId,
                                                          const QString &firstDay,
                                                          const QString &lastDay);

    // ---- The frame both cash statements share ----
    static PdfFrame::Document document(const QString &filePrefix, qreal barTextSize);
    // Whether a name, label or details text is laid out right to left.
    static bool textRtl(const QString &text);
    struct SummaryLook
    {
        qreal size = 16;
        QColor inCaption = Qt::black;
        QColor outCaption = Qt::black;
    };
    // Total IN _ Total OUT = Net Balance, in a bordered box.
    static void addSummary(PdfFrame &frame, double totalIn, double totalOut,
                           const SummaryLook &look);
    static void addHeading(PdfFrame &frame, const QString &subtitle, qreal subtitleSize,
                           bool subtitleRtl);
    // A fixed box of the first cell: `least`, or what `sample` needs on one
    // line in `style`.
    static qreal slotWidth(const QString &sample, const PdfFrame::TextStyle &style,
                           qreal least = 70);
    // 5 of space and "Report Generated : ", kept with the Grand Total.
    static void addStamp(PdfFrame &frame, qreal size);

protected:
    bool isOpen(const CashReportService &service) const override;
    bool takeInputs(const CashReportService &service, bool opening) override;
    void close(CashReportService &service) override;
    std::optional<PdfFrame::Output> _generatePdf() override;

private:
    static bool fill(PdfFrame &frame, const Inputs &in);
    static bool samePrint(const Inputs &a, const Inputs &b);

    Inputs m_printed;
};
