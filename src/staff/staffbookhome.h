// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class StaffHomeService;

// The staff book section, with its own attendance-board service.
class StaffBookHome : public QWidget
{
    Q_OBJECT

public:
    explicit StaffBookHome(QWidget *parent = nullptr);

    StaffHomeService *service() const { return m_service; }

private:
    StaffHomeService *m_service = nullptr;
};
