// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "pdfframe.h"
#include "pdfpreviewpane.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

// A statement's pane over a screen's service (any QObject with a changed()
// signal): its preview with the title bar and Download bar. It makes its
// document when its flag opens it and again only when the inputs it takes
// change, never on a mere repaint of the screen.
template <class Service>
class StatementPaneOf : public QWidget
{
public:
    void setService(Service *service)
    {
        if (m_service)
            QObject::disconnect(m_service, nullptr, this, nullptr);
        m_service = service;
        m_open = false;
        if (!service)
            return;
        QObject::connect(service, &Service::changed, this, [this] { onServiceChanged(); });
        onServiceChanged();
    }
    PdfPreviewPane *preview() const { return m_preview; }

protected:
    StatementPaneOf(const QString &objectName, const QString &title, QWidget *parent)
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

    Service *service() const { return m_service; }
    // The pane's flag.
    virtual bool isOpen(const Service &service) const = 0;
    // Takes the inputs while the pane is open; true when the document is to
    // be made again. `opening` is set on the first call after the flag opened it.
    virtual bool takeInputs(const Service &service, bool opening) = 0;
    // The close control's operation.
    virtual void close(Service &service) = 0;
    virtual std::optional<PdfFrame::Output> _generatePdf() = 0;

private:
    void onServiceChanged()
    {
        if (!m_service)
            return;
        const bool open = isOpen(*m_service);
        const bool opening = open && !m_open;
        m_open = open;
        if (open && takeInputs(*m_service, opening))
            m_preview->regenerate();
    }

    QPointer<Service> m_service;
    PdfPreviewPane *m_preview = nullptr;
    bool m_open = false;
};
