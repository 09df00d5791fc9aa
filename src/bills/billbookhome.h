// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class BillBookService;

// The bill book section, with its own invoice-list service.
class BillBookHome : public QWidget
{
    Q_OBJECT

public:
    explicit BillBookHome(QWidget *parent = nullptr);

    BillBookService *service() const { return m_service; }

private:
    BillBookService *m_service = nullptr;
};
