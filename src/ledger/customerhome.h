// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class HomeClassService;

// The customers section, the home of the party ledger. It keeps a party-ledger
// service of its own for as long as it is shown.
class CustomerHome : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerHome(QWidget *parent = nullptr);

    HomeClassService *service() const { return m_service; }

private:
    HomeClassService *m_service = nullptr;
};
