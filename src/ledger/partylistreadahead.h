// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "partyliststate.h"

#include <commonmodel.h>
#include <contactsmodels.h>
#include <sqlhelper.h>

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The party list of a business read ahead of the home while the splash
// shows, a slice of parties per event-loop turn. A section's next load takes
// it while nothing was written through the database since it began;
// otherwise that load reads anew. The application's HomeClassService owns it.
class PartyListReadAhead : public QObject
{
    Q_OBJECT

public:
    explicit PartyListReadAhead(QObject *parent = nullptr);

    struct Read
    {
        QString businessId;
        SQLHelper::WriteMark mark; // the database's mark when the read began
        std::optional<SQLHelper::PartyListRead> read; // until every slice is read
        QList<SQLHelper::PartyListRow> rows;
        // The rows built from them, and what their texts were built with.
        QString today;
        QString prefix;
        bool dark = false;
        QList<CommonModel> parties;
        QList<PartyListState::Keys> keys;
        QList<ContactsModels> picks;
        qsizetype built = 0;
        int sliceParties = 0;
        int buildRows = 0;
        bool complete = false;
    };

    // Starts again for `businessId`; nothing for an empty id.
    void start(const QString &businessId);
    bool has() const { return m_ahead.has_value(); }
    // The read of that business, its rows read to the end, while it holds.
    std::optional<Read> take(const QString &businessId);

signals:
    // The read is complete and waits for the home.
    void readAhead();

private:
    void readLater();

    std::optional<Read> m_ahead;
    int m_run = 0;
};
