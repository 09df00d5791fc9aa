// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "partylistmodel.h"

#include <reportperiodservice.h>

HomeClassService::HomeClassService(QObject *parent)
    : Notifier(parent)
    , m_partyListModel(new PartyListModel(this))
{
}

HomeClassService::~HomeClassService() = default;

void HomeClassService::applyPane(PaneOp op)
{
    flags = paneFlagsAfter(flags, op);
    notifyListeners();
}
