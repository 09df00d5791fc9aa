// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookdetailsservice.h"
#include "billslog.h"

BillBookDetailsService::BillBookDetailsService(QObject *parent)
    : QObject(parent)
{
}

BillBookDetailsService::~BillBookDetailsService() = default;

void BillBookDetailsService::notifyListeners()
{
    if (!m_disposed)
        emit changed();
}

void BillBookDetailsService::dispose()
{
    m_disposed = true;
}

QCoro::Task<> BillBookDetailsService::onCreate(QString id, QString source,
                                               QPointer<QObject> context, QString businessId,
                                               QString partyId)
{
    entryId = id;
    cid = id;
    this->source = source;
    this->context = context;
    this->businessId = businessId;
    this->partyId = partyId;
    co_return;
}

QCoro::Task<> BillBookDetailsService::onResume() { co_return; }
void BillBookDetailsService::startListen() {}
void BillBookDetailsService::startListenForNew() {}
void BillBookDetailsService::setEditHover(bool hover) { editHover = hover; notifyListeners(); }
void BillBookDetailsService::setDeleteHover(bool hover) { deleteHover = hover; notifyListeners(); }
