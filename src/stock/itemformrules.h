// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// What the add-item and edit-item saves test alike before they write.
class ItemFormRules
{
public:
    ItemFormRules() = delete;

    // The fields as typed (untrimmed), in form order: the first empty one
    // stops the save with its toast.
    static bool fieldsFilled(const QString &name, const QString &unit, const QString &saleRate,
                             const QString &purchaseRate);
    // A rate field's number, trimmed; a text that does not read is 0.
    static double rate(const QString &text);
};
