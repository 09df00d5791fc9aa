// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class MoreService;

// The More section: settings, help and about, with its own service.
class More : public QWidget
{
    Q_OBJECT

public:
    explicit More(QWidget *parent = nullptr);

    MoreService *service() const { return m_service; }

private:
    MoreService *m_service = nullptr;
};
