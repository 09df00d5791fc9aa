// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "partylistmodel.h"

#include <reportperiodservice.h>

HomeClassService::HomeClassService(QObject *parent)
    : QObject(parent)
    , m_partyListModel(new PartyListModel(this))
{
}

HomeClassService::~HomeClassService() = default;

void HomeClassService::notifyListeners()
{
    if (!m_disposed)
        emit changed();
}

void HomeClassService::dispose()
{
    m_disposed = true;
}

void HomeClassService::applyPane(PaneOp op)
{
    flags = paneFlagsAfter(flags, op);
    notifyListeners();
}
