// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockpdftable.h"

#include <commonmodel.h>
#include <pdfframe.h>

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ItemReportledgerService;
class PdfPreviewPane;
class QPagedPaintDevice;
class QPrinter;
class KitButton;
class QLabel;
class QToolButton;

// One item's stock statement, as a screen pushed over its report page: the
// orange bar with the back arrow, Print and Share, and the preview. The
// document is made in memory when the screen is first shown; it writes no
// file and leaves `pdfPath` as it was.
class StockLedgerReeport : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        QList<StockPdfTable::Move> rows; // newest first, 1 to 999
        QString tvGot;                   // the net quantity text
        QString fill;                    // the duration key, upper case
        QString tvGave;                  // the net value text, prefix included
        QString startDate;
        QString endDate;
    };

    StockLedgerReeport(const QList<CommonModel> &rows, double number, const QString &title,
                       const QString &tvGot, const QString &fill, const QString &tvGave,
                       const QString &startDate, const QString &endDate,
                       QWidget *parent = nullptr);

    // Pushes this screen over the navigator for the one-item report's listed
    // rows and texts: the report page's answer to its PDF request.
    static void openFor(const ItemReportledgerService &report);

    const Inputs &inputs() const { return m_inputs; }
    PdfPreviewPane *preview() const { return m_preview; }

    // The name printing and sharing offer.
    static QString shareName() { return QStringLiteral("Customer_PDF.pdf"); }

    // The document's bytes, no file.
    std::optional<PdfFrame::Output> _generatePdf() const;
    static std::optional<PdfFrame::Output> renderDocument(const Inputs &in,
                                                          const PdfFrame::Inputs &frameInputs);
    static bool printDocument(const Inputs &in, const PdfFrame::Inputs &frameInputs,
                              QPagedPaintDevice &device);

    // Print: the print dialog, then the pages painted on the printer. False
    // when cancelled or not painted.
    bool print();
    // Share: the shown document saved where the save dialog says, under
    // "Customer_PDF.pdf" unless the user names it otherwise. False when
    // cancelled or not written.
    bool share();
    // How the printer and the target are chosen: the system dialogs unless a
    // test puts its own.
    static inline std::function<bool(QPrinter &, QWidget *)> printDialog;
    static inline std::function<QString(QWidget *, const QString &suggested)> saveDialog;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *setupBar();
    QWidget *setupActions();
    void retranslateUi();
    void goBack();
    static bool fill(PdfFrame &frame, const Inputs &in);

    Inputs m_inputs;
    PdfPreviewPane *m_preview = nullptr;
    QToolButton *m_back = nullptr;
    KitButton *m_print = nullptr;
    KitButton *m_share = nullptr;
    QLabel *m_title = nullptr;
    QByteArray m_shown;
    bool m_built = false;
};
