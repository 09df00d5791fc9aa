// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfpreviewpane.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

PdfPreviewPane::PdfPreviewPane(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_document(new QPdfDocument(this))
    , m_view(new QPdfView(this))
{
    setObjectName(QStringLiteral("pdfPreviewPane"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    m_view->setDocument(m_document);
}

void PdfPreviewPane::setGenerator(Generator generate)
{
    m_generate = std::move(generate);
}

void PdfPreviewPane::setCloseAction(std::function<void()> close)
{
    m_close = std::move(close);
}

void PdfPreviewPane::setDownloadVisible(bool) {}

void PdfPreviewPane::regenerate()
{
    if (!m_generate)
        return;
    if (auto out = m_generate()) {
        m_writtenPath = out->path;
        emit generated(m_writtenPath);
    }
}

bool PdfPreviewPane::download()
{
    return false;
}
