// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>

// The new-book service: it holds nothing yet and is provided for the screens
// that will look it up.
class NewBookService : public Notifier
{
    Q_OBJECT

public:
    explicit NewBookService(QObject *parent = nullptr);
};
