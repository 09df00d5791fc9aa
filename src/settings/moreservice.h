// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The More section's state: language, currency, backup, logout and help.
class MoreService : public QObject
{
    Q_OBJECT

public:
    explicit MoreService(QObject *parent = nullptr);

signals:
    void changed();
};
