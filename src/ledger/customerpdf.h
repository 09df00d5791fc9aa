// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "homeclassservice.h"
#include "partyreportservice.h"

#include <pdfframe.h>

#include <QPointer>
#include <QWidget>

#include <optional>

class PdfPreviewPane;

// The party statement's pane: the document of the report's period and its
// Download bar. It prints the twelve values the report's PDF action fixed
// and writes a document only when the action ran again since the last one.
class CustomerPDF : public QWidget
{
    Q_OBJECT

public:
    using Inputs = PartyReportService::PdfInputs;

    explicit CustomerPDF(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

    PdfPreviewPane *preview() const { return m_preview; }
    const Inputs &inputs() const { return m_inputs; }

    // Builds the statement on the frame and writes it (pdfPath follows).
    static std::optional<PdfFrame::Output> _generatePdf(const Inputs &inputs);
    // The position in allRows whose predecessor holds the opening balance.
    static int startingBalance(const Inputs &inputs);
    static double openingBalance(const Inputs &inputs);
    // "(will give)", "(settled)" or "(will get)" after the party's name.
    static QString balanceWording(const QString &name, double balance);

private:
    void follow();

    QPointer<HomeClassService> m_service;
    PdfPreviewPane *m_preview = nullptr;
    Inputs m_inputs;
    quint64 m_generated = 0; // the PDF action's serial last printed
};
