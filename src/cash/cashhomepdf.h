// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "cashstatementpane.h"

#include <cashmodel.h>
#include <pdfframe.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CashReportService;

// The one-day cashbook statement's pane: the entries the day pane shows,
// newest first, previewed and downloaded. The document is made when the
// pane opens and again only when the shown entries or the day change.
class CashHomePDF : public CashStatementPane
{
    Q_OBJECT

public:
    struct Inputs
    {
        QList<CashModel> entries; // as the day pane shows them
        QString dayLabel;         // trimmed
    };
    static Inputs inputsOf(const CashReportService &service);

    explicit CashHomePDF(QWidget *parent = nullptr);

    // The document of `in`, written into the documents folder; nothing
    // without entries. Its totals are those of the entries printed.
    static std::optional<PdfFrame::Output> writeDocument(const Inputs &in,
                                                         const PdfFrame::Inputs &frameInputs);

protected:
    bool isOpen(const CashReportService &service) const override;
    bool takeInputs(const CashReportService &service, bool opening) override;
    void close(CashReportService &service) override;
    std::optional<PdfFrame::Output> _generatePdf() override;

private:
    static bool samePrint(const Inputs &a, const Inputs &b);

    Inputs m_printed;
};
