// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "statementpane.h"

#include <commonmodel.h>
#include <pdfframe.h>

#include <QList>
#include <QString>

#include <optional>

// The parties list document's pane: the shown party list printed, and its
// Download bar. The document is made when the pane opens and again only when
// the shown list or the filter changes.
class PDF : public StatementPane
{
    Q_OBJECT

public:
    // What the document prints. The summary and the Grand Total are summed
    // over these parties, so they always agree with the rows.
    struct Inputs
    {
        QList<CommonModel> parties;
        QString filterKey; // "red", "green", "zero"; anything else is all
    };
    static Inputs inputsOf(const HomeClassService &service);

    explicit PDF(QWidget *parent = nullptr);

    // The file this pane wrote last; empty before the first.
    QString path() const;

    // The "Details" cell: the one-line address over the phone.
    static QString setText(const QString &address, const QString &phone);
    static QString filterLabel(const QString &filterKey);
    // Whether a party cell and a details cell are laid out right to left.
    static bool nameRtl(const QString &name);
    static bool detailsRtl(const QString &details);
    // Builds the document of `in` and writes it into the documents folder.
    static std::optional<PdfFrame::Output> writeDocument(const Inputs &in,
                                                         const PdfFrame::Inputs &frameInputs);

protected:
    bool isOpen(const HomeClassService &service) const override;
    bool takeInputs(const HomeClassService &service, bool opening) override;
    void close(HomeClassService &service) override;
    std::optional<PdfFrame::Output> _generatePdf() override;

private:
    static bool samePrint(const Inputs &a, const Inputs &b);

    Inputs m_printed;
};
