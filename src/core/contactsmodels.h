// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QString>

// An entry of the party pick lists.
struct ContactsModels
{
    QString name;
    QString phone;           // a bank's account number, else the international form
    QString initials;        // a single blank when none can be made
    QString id;
    qint64 type = -1;        // 0 customer, 1 supplier, 2 bank or wallet account
    QString fbId;            // Clients.fb_id
    QString balanceText;
    quint32 balanceColour = 0xFFFFFFFF;
    QString lastActivity;
    QString bankIcon;        // banks only
    double value = 0;        // spare; the pick-list builder leaves it

    // The pick-list search: the entries, in order, whose lower-cased name or
    // phone holds the lower-cased text.
    static QList<ContactsModels> matching(const QList<ContactsModels> &all, const QString &text)
    {
        const QString needle = text.toLower();
        QList<ContactsModels> kept;
        for (const ContactsModels &entry : all) {
            if (entry.name.toLower().contains(needle) || entry.phone.toLower().contains(needle))
                kept.append(entry);
        }
        return kept;
    }
};
