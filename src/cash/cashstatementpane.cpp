// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashstatementpane.h"

#include "cashreportservice.h"

#include <pdfpreviewpane.h>

#include <QVBoxLayout>

// Shows a cash statement as a PDF preview that follows the service. Each changed signal asks
// isOpen() for the state and, while open, takeInputs() whether to build the preview again. Closing
// goes through the service, not by hiding the pane here.
CashStatementPane::CashStatementPane(const QString &objectName, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new PdfPreviewPane(QStringLiteral("CashBook Report"), this);
    m_preview->setGenerator([this] { return _generatePdf(); });
    m_preview->setCloseAction([this] {
        if (m_service)
            close(*m_service);
    });
    layout->addWidget(m_preview);
}

void CashStatementPane::setService(CashReportService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    // Forgetting the open state makes a statement already open in the new service count as opening
    // in the onServiceChanged() call below.
    m_open = false;
    if (!service)
        return;
    connect(service, &CashReportService::changed, this, &CashStatementPane::onServiceChanged);
    onServiceChanged();
}

void CashStatementPane::onServiceChanged()
{
    if (!m_service)
        return;
    const bool open = isOpen(*m_service);
    const bool opening = open && !m_open;
    m_open = open;
    if (open && takeInputs(*m_service, opening))
        m_preview->regenerate();
}
