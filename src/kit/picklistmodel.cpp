// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "picklistmodel.h"

// Serves contact entries as rows of a picker. show takes a batch, drops all but the type 2 entries
// when the model is for banks only, and replaces the rows; roleData then answers each role from
// the stored row.
PickListModel::PickListModel(bool banksOnly, QObject *parent)
    : KitListModel<ContactsModels>(parent)
    , m_banksOnly(banksOnly)
{
}

void PickListModel::show(const QList<ContactsModels> &pickList)
{
    if (!m_banksOnly) {
        resetRows(pickList);
        return;
    }
    QList<ContactsModels> banks;
    for (const ContactsModels &entry : pickList) {
        if (entry.type == 2)
            banks.append(entry);
    }
    resetRows(std::move(banks));
}

QVariant PickListModel::idOf(const ContactsModels &row) const
{
    return row.id;
}

QVariant PickListModel::roleData(const ContactsModels &row, int role) const
{
    const bool bank = row.type == 2;
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        // The phone field serves as title only for a type 2 row in the full list without titles by
        // name; in a banks-only list the same row shows its name.
        return bank && !m_banksOnly && !m_titlesByName ? row.phone : row.name;
    case LastActivityRole:
        return row.lastActivity;
    case BalanceTextRole:
        return row.balanceText;
    case BalanceColourRole:
        // The row delegate reads this with toUInt(), so the value must stay convertible to an
        // unsigned integer.
        return QVariant::fromValue(row.balanceColour);
    case InitialsRole:
        return row.initials;
    case BankIconRole:
        // An empty string tells the row delegate to draw the initials instead of a picture.
        return bank ? row.bankIcon : QString();
    default:
        return {};
    }
}
