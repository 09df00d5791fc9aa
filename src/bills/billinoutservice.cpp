// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billinoutservice.h"
#include "billslog.h"

#include <appclock.h>
#include <eventbus.h>
#include <s.h>

BillInOutService::BillInOutService(QObject *parent)
    : QObject(parent)
    , pickedDate(AppClock::now())
    , timeOfDay(AppClock::now().time())
    , partyLabel(S::of().selectParty())
{
}

BillInOutService::~BillInOutService() = default;

void BillInOutService::notifyListeners()
{
    if (!m_disposed)
        emit changed();
}

void BillInOutService::dispose()
{
    m_disposed = true;
}

QCoro::Task<> BillInOutService::setData(QString, QString, QString colour, QString, int,
                                        QString mode, QString tId, QPointer<QObject> context)
{
    color = colour;
    types = mode;
    invoiceId = tId;
    this->context = context;
    co_return;
}

QCoro::Task<> BillInOutService::getTransaction() { co_return; }
void BillInOutService::resetData() {}
void BillInOutService::clearItemx() {}
void BillInOutService::startListenEditt() {}
void BillInOutService::itemsService() {}
QCoro::Task<> BillInOutService::getItemCount() { co_return; }
void BillInOutService::topTexts(double) { notifyListeners(); }
void BillInOutService::closeEditor()
{
    EventBus::removeAll(QStringLiteral("editBill"));
    EventBus::publish(QStringLiteral("cancelInout"), QStringLiteral("true"));
}
