// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billpdf.h"

#include "billbookservice.h"

BillPDF::BillPDF(const QList<ItemModel> &rows, const QString &totalText, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_totalText(totalText)
{
    setObjectName(QStringLiteral("billPdf"));
}

BillPDF::~BillPDF() = default;

void BillPDF::setService(BillBookService *service)
{
    m_service = service;
}

void BillPDF::setRows(const QList<ItemModel> &rows, const QString &totalText)
{
    m_rows = rows;
    m_totalText = totalText;
}
