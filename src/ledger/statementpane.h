// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <pdfframe.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class HomeClassService;
class PdfPreviewPane;

// A statement's pane of the customers section: its preview with the title
// bar and Download bar. It makes its document when its flag opens it and
// again only when the inputs it takes change, never on a mere repaint of
// the section.
class StatementPane : public QWidget
{
    Q_OBJECT

public:
    void setService(HomeClassService *service);
    PdfPreviewPane *preview() const { return m_preview; }

protected:
    StatementPane(const QString &objectName, const QString &title, QWidget *parent);

    HomeClassService *service() const { return m_service; }
    // The pane's flag.
    virtual bool isOpen(const HomeClassService &service) const = 0;
    // Takes the inputs while the pane is open; true when the document is to
    // be made again. `opening` is set on the first call after the flag opened it.
    virtual bool takeInputs(const HomeClassService &service, bool opening) = 0;
    // The close control's operation.
    virtual void close(HomeClassService &service) = 0;
    virtual std::optional<PdfFrame::Output> _generatePdf() = 0;

private:
    void onServiceChanged();

    QPointer<HomeClassService> m_service;
    PdfPreviewPane *m_preview = nullptr;
    bool m_open = false;
};
