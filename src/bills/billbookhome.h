// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class BillBookService;

// The bill book section: one row of panes over one BillBookService, the bill
// list, the selected bill's details, and the invoice editor or the bill
// report while open.
class BillBookHome : public QWidget
{
    Q_OBJECT

public:
    explicit BillBookHome(QWidget *parent = nullptr);
    ~BillBookHome() override;

    BillBookService *service() const { return m_service; }

private:
    BillBookService *m_service = nullptr;
};
