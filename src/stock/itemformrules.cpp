// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemformrules.h"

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
    const QString cleaned = TextForm::cleanAmount(text.trimmed());
    bool ok = false;
    cleaned.toDouble(&ok);
    if (!ok)
        qCDebug(lcStock) << "a rate does not read as a number; stored as 0";
    return TextForm::parseAmount(text.trimmed());
}
