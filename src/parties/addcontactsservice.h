// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>

// The party pick lists of the entry forms.
class AddContactsService : public Notifier
{
    Q_OBJECT

public:
    explicit AddContactsService(QObject *parent = nullptr);
};
