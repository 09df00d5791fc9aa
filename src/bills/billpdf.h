// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>

#include <QList>
#include <QWidget>

class BillBookService;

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

private:
    BillBookService *m_service = nullptr;
    QList<ItemModel> m_rows;
    QString m_totalText;
};
