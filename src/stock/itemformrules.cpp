// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemformrules.h"

#include <cmath>

#include "stocklog.h"

#include <textform.h>
#include <uibridge.h>

bool ItemFormRules::fieldsFilled(const QString &name, const QString &unit, const QString &saleRate,
                                 const QString &purchaseRate)
{
    const char *missing = name.isEmpty()           ? "Name Required"
                          : unit.isEmpty()         ? "Unit Required"
                          : saleRate.isEmpty()     ? "Rate(Sale) Required"
                          : purchaseRate.isEmpty() ? "Rate(Purchase) Required"
                                                   : nullptr;
    if (missing)
        UiBridge::showToast(QString::fromLatin1(missing));
    return !missing;
}

double ItemFormRules::rate(const QString &text)
{
    // Only a plain decimal is a rate: "-5", "12abc" or "1,250" must not be
    // stored as some other number, they store 0.
    const QString typed = text.trimmed();
    bool ok = false;
    const double value = typed.toDouble(&ok);
    if (!ok || TextForm::cleanAmount(typed) != typed || !std::isfinite(value)) {
        if (!typed.isEmpty())
            qCDebug(lcStock) << "a rate does not read as a number; stored as 0";
        return 0.0;
    }
    return value;
}
