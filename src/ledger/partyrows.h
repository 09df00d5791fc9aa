// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "partyliststate.h"

#include <commonmodel.h>
#include <sqlhelper.h>

#include <QList>
#include <QString>

// The party list's rows as the list shows them, built from the database's
// rows: by the list's load and by the read ahead behind the splash.
class PartyRows
{
public:
    PartyRows() = delete;

    // The list's rows and keys of rows[from, end), appended; a row that does
    // not read is left out. `today` is the storage day the activity labels
    // count from.
    static void append(const QList<SQLHelper::PartyListRow> &rows, qsizetype from, qsizetype end,
                       const QString &today, QList<CommonModel> &parties,
                       QList<PartyListState::Keys> &keys);
};
