// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "unitcatalogue.h"

#include <s.h>

#include <array>

namespace {

// Holds a fixed table of unit codes, each paired with a pointer to the S method that gives its
// label, and answers the catalogue's questions from it. No label text is stored, so each call
// takes it from S::of() afresh. The two list builders keep the table's order, while label and
// isCatalogueCode share one linear search.
struct Unit
{
    const char *code;
    QString (S::*text)() const;
};

// The order is the grid's order; the codes are what Items.unit keeps.
constexpr std::array<Unit, 28> kUnits{{
    {"pcs", &S::pieces_pcs},   {"bags", &S::bags_bags}, {"bdl", &S::bundle},
    {"kg", &S::kilogram_kg},   {"gm", &S::gram_gm},     {"mg", &S::milligram},
    {"ltr", &S::litre_ltr},    {"m", &S::meter_m},      {"tola", &S::tola_tola},
    {"ft", &S::foot_ft},       {"box", &S::box},        {"pkt", &S::packet},
    {"ctn", &S::carton},       {"dzn", &S::dozen},      {"rim", &S::rim},
    {"btl", &S::bottles},      {"lbs", &S::pound},      {"roll", &S::roll},
    {"gln", &S::gallon},       {"qtr", &S::quarter},    {"can", &S::can},
    {"than", &S::than},        {"mann", &S::mann},      {"ton", &S::ton},
    {"crt", &S::crate},        {"yd", &S::yards},       {"hrs", &S::hours},
    {"qtl", &S::quintal},
}};

// The pointer refers to the static table, so it stays valid and is not to be deleted; null means
// the code is not in the table.
const Unit *find(const QString &code)
{
    for (const Unit &unit : kUnits) {
        if (code == QLatin1String(unit.code))
            return &unit;
    }
    return nullptr;
}

} // namespace

QList<ItemModel> UnitCatalogue::units()
{
    // Labels in the language active now: S::of() is read at each call.
    const S &s = S::of();
    QList<ItemModel> list;
    list.reserve(qsizetype(kUnits.size()));
    for (const Unit &unit : kUnits) {
        ItemModel record;
        record.name = (s.*unit.text)();
        record.unit = QLatin1String(unit.code);
        list.append(record);
    }
    return list;
}

QString UnitCatalogue::label(const QString &code)
{
    const Unit *unit = find(code);
    // "kg" gives the text of kilogram_kg(), while a code not found, an empty one included, comes
    // back unchanged.
    return unit ? (S::of().*unit->text)() : code;
}

QStringList UnitCatalogue::codes()
{
    QStringList list;
    list.reserve(qsizetype(kUnits.size()));
    for (const Unit &unit : kUnits)
        list.append(QLatin1String(unit.code));
    return list;
}

bool UnitCatalogue::isCatalogueCode(const QString &code)
{
    return find(code) != nullptr;
}
