// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

// What the section shows where there is no party: in the list of a business
// without parties, and beside the list while no party is picked.
class EmptyStatePane : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyStatePane(QWidget *parent = nullptr);
};
