// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "edititemactivity.h"

#include <notbuiltpane.h>

EditItemActivity::EditItemActivity(QString itemId, QWidget *parent)
    : QWidget(parent)
    , m_itemId(std::move(itemId))
{
    NotBuiltPane::fill(this, QStringLiteral("editItem"), QStringLiteral("Edit item"));
}
