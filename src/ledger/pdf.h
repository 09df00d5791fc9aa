// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <pdfframe.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class HomeClassService;
class PdfPreviewPane;

// The parties list document's pane: the shown party list printed, and its
// Download bar. The document is made when the pane opens and again only when
// the shown list or the filter changes.
class PDF : public QWidget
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
    void setService(HomeClassService *service);

    PdfPreviewPane *preview() const { return m_preview; }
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

private:
    std::optional<PdfFrame::Output> _generatePdf();
    void onServiceChanged();
    static bool samePrint(const Inputs &a, const Inputs &b);

    QPointer<HomeClassService> m_service;
    PdfPreviewPane *m_preview = nullptr;
    Inputs m_printed;
    bool m_open = false;
};
