// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A stock item as the item lists, the item picker, the entry screens and the
// merges pass it; also a picked line of an entry and a unit of the unit list
// (name = label, unit = code).
struct ItemModel
{
    QString id;
    QString name;
    QString unit;
    QVariant qty;               // a decimal in lists, the stored text in merge look-ups
    QString createdAt;
    QString updatedAt;
    QString qtyText;            // |qty| in the decimal pattern
    QString costPrice;
    QString sellingPrice;
    QString fbId;               // the item's record path
    QString stockFbId;          // record path of a picked line's stock move
    QString stockId;            // local id of a picked line's stock move
    QString initials;
    QString photo;
    QVariant unitPrice;         // the rate of a picked line
    bool isSelected = false;
    bool isRemoved = false;     // a saved line the user took off; the save deletes its move
    std::optional<double> pickedQty;
    QVariant value;             // stock value in item rows, line amount in picked lines
};
