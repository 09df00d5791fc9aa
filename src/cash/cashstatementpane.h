// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <pdfframe.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CashReportService;
class PdfPreviewPane;

// A cash statement's pane: its preview with the title bar and Download bar.
// It makes its document when its flag opens it and again only when what it
// prints changes, never on a mere repaint of the screen.
class CashStatementPane : public QWidget
{
    Q_OBJECT

public:
    void setService(CashReportService *service);
    PdfPreviewPane *preview() const { return m_preview; }

protected:
    CashStatementPane(const QString &objectName, QWidget *parent);

    virtual bool isOpen(const CashReportService &service) const = 0;
    // Takes the inputs while the pane is open; true when the document is to
    // be made again. `opening` is set on the first call after the flag opened it.
    virtual bool takeInputs(const CashReportService &service, bool opening) = 0;
    virtual void close(CashReportService &service) = 0;
    virtual std::optional<PdfFrame::Output> _generatePdf() = 0;

private:
    void onServiceChanged();

    QPointer<CashReportService> m_service;
    PdfPreviewPane *m_preview = nullptr;
    bool m_open = false;
};
