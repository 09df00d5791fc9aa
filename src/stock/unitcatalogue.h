// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>

#include <QList>
#include <QString>

// The unit catalogue: the fixed unit codes in their order, each with its
// label in the active language. Every view shows a unit through label().
class UnitCatalogue
{
public:
    UnitCatalogue() = delete;

    // One record per unit: name = the label, unit = the code.
    static QList<ItemModel> units();
    // The label of a catalogue code; any other text (a custom unit) as stored.
    static QString label(const QString &code);
};
