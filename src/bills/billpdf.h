// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>
#include <pdfframe.h>

#include <QList>
#include <QWidget>

#include <optional>

class BillBookService;
class PdfPreviewPane;

// The bill report pane: the preview of the listed bills' document, written to
// a new file each time it is made, a "Download" bar and a close button.
class BillPDF : public QWidget
{
    Q_OBJECT

public:
    BillPDF(const QList<ItemModel> &rows, const QString &totalText, QWidget *parent = nullptr);
    ~BillPDF() override;

    // Close calls the service's closePDF.
    void setService(BillBookService *service);
    // New inputs make a new document; the same ones leave it.
    void setRows(const QList<ItemModel> &rows, const QString &totalText);

    PdfPreviewPane *preview() const { return m_preview; }

    // The document of `rows` (bill rows, in list order) with the total text,
    // written into the documents folder with its path in `pdfPath`.
    static std::optional<PdfFrame::Output> writeDocument(const QList<ItemModel> &rows,
                                                         const QString &totalText,
                                                         const PdfFrame::Inputs &frameInputs);
    // How a row's amount is printed: its magnitude, empty when it is 0 or
    // does not read.
    static QString amountText(const ItemModel &row);
    // The details cell: the details over the party's name.
    static QString detailsText(const ItemModel &row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();

    BillBookService *m_service = nullptr;
    PdfPreviewPane *m_preview = nullptr;
    QList<ItemModel> m_rows;
    QString m_totalText;
    bool m_built = false;
};
