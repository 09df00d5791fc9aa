// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partylistmodel.h"

QVariant PartyListModel::idOf(const CommonModel &row) const
{
    return row.id;
}

QVariant PartyListModel::roleData(const CommonModel &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        // A bank row reads as its short code with the "-", then the account number.
        return row.type == 2 ? row.initials + row.phone : row.name;
    case TypeRole:
        return row.type;
    case InitialsRole:
        return row.initials;
    case BankIconRole:
        return row.bankIcon;
    case LocalPathRole:
        return row.localPath;
    case ActivityRole:
        return row.createdAt;
    case BalanceTextRole:
        return row.balanceText;
    case ColourRole:
        return row.color;
    default:
        return {};
    }
}
