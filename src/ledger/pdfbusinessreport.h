// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "homeclassservice.h"
#include "businessreportservice.h"
#include "statementpane.h"

#include <pdfframe.h>

#include <optional>

// The business statement's pane: the "Account Statement" of the report's
// rows and its Download bar. The document is made when the pane opens and
// again only when the PDF action took new inputs.
class PdfBusinessReport : public StatementPane
{
    Q_OBJECT

public:
    using Inputs = BusinessReportService::StatementInputs;

    explicit PdfBusinessReport(QWidget *parent = nullptr);


    // " )label(" right to left for a label of another script, else " (label)".
    static QString periodText(const QString &periodLabel, bool *rtl = nullptr);
    // Whether an entry's party name and its notes are laid out right to left.
    static bool nameRtl(const QString &name);
    static bool notesRtl(const QString &notes);
    // Builds the document of `in`, writes it into the documents folder and
    // keeps its path in the preference `pdfPath`.
    static std::optional<PdfFrame::Output> writeDocument(const Inputs &in,
                                                         const PdfFrame::Inputs &frameInputs);

protected:
    bool isOpen(const HomeClassService &service) const override;
    bool takeInputs(const HomeClassService &service, bool opening) override;
    void close(HomeClassService &service) override;
    std::optional<PdfFrame::Output> _generatePdf() override;

private:
    quint64 m_take = 0;
};
