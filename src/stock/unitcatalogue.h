// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>

#include <QList>
#include <QString>
#include <QStringList>

// The unit catalogue: the fixed unit codes in their order, each with its
// label in the active language. Every view shows a unit through label().
class UnitCatalogue
{
public:
    UnitCatalogue() = delete;

    // A custom unit, like an item name, takes at most this many characters.
    static constexpr int kMaxCustomUnit = 11;

    // One record per unit: name = the label, unit = the code.
    static QList<ItemModel> units();
    // The label of a catalogue code; any other text (a custom unit) as stored.
    // Codes match exactly: "KG" is a custom unit.
    static QString label(const QString &code);
    // The codes in catalogue order.
    static QStringList codes();
    // The code is one of the catalogue's.
    static bool isCatalogueCode(const QString &code);
};
