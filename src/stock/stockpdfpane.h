// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <pdfframe.h>

#include <QString>
#include <QWidget>

#include <optional>

class PdfPreviewPane;

// A stock document's pane in the stock home: the preview under the light
// title bar, whose cross and title both publish the pane's "closePDF"
// message, and the "Download" bar. The document is made when the pane is
// first shown and again only when its inputs change.
class StockPdfPane : public QWidget
{
    Q_OBJECT

public:
    PdfPreviewPane *preview() const { return m_preview; }

protected:
    StockPdfPane(const QString &objectName, const QString &title, const QString &closeMessage,
                 QWidget *parent);

    // New inputs were taken: a shown pane makes its document again.
    void inputsChanged();
    virtual std::optional<PdfFrame::Output> _generatePdf() = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();

    PdfPreviewPane *m_preview = nullptr;
    QString m_closeMessage;
    bool m_built = false;
};
