// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class BillInOutService;

// The invoice editor pane. It makes its own BillInOutService for as long as
// it is shown, filled for a new bill; an edit request reaches it over
// "editBill".
class InvoiceInOut : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceInOut(QWidget *parent = nullptr);
    ~InvoiceInOut() override;

    BillInOutService *service() const { return m_service; }

private:
    BillInOutService *m_service = nullptr;
};
