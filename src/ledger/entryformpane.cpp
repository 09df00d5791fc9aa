// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entryformpane.h"

#include "homeclassservice.h"

EntryFormPane::EntryFormPane(QWidget *parent)
    : QWidget(parent)
{
}

void EntryFormPane::setService(HomeClassService *service)
{
    m_service = service;
}
