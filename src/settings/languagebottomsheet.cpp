// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "languagebottomsheet.h"

LanguageBottomSheet::LanguageBottomSheet(QWidget *window)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("languageBottomSheet"));
}

void LanguageBottomSheet::show(QWidget *context)
{
    Q_UNUSED(context);
}
