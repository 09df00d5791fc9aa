// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "statementpane.h"

#include "homeclassservice.h"

#include <pdfpreviewpane.h>

#include <QVBoxLayout>

// Hosts a PDF preview and regenerates it when the service reports a change, provided that isOpen
// holds and takeInputs returns true.
StatementPane::StatementPane(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new PdfPreviewPane(title, this);
    m_preview->setGenerator([this] { return _generatePdf(); });
    m_preview->setCloseAction([this] {
        if (m_service)
            close(*m_service);
    });
    layout->addWidget(m_preview);
}

void StatementPane::setService(HomeClassService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    // With the open state forgotten, onServiceChanged treats a statement already open in the new
    // service as a fresh opening.
    m_open = false;
    if (!service)
        return;
    connect(service, &HomeClassService::changed, this, &StatementPane::onServiceChanged);
    onServiceChanged();
}

void StatementPane::onServiceChanged()
{
    if (!m_service)
        return;
    const bool open = isOpen(*m_service);
    // True just on the step from closed to open, so takeInputs can tell a new opening from a later
    // change.
    const bool opening = open && !m_open;
    m_open = open;
    if (open && takeInputs(*m_service, opening))
        m_preview->regenerate();
}
