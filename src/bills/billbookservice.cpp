// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookservice.h"
#include "billslog.h"

#include <uibridge.h>

#include <QDebug>

BillBookService::BillBookService(QObject *parent)
    : QObject(parent)
{
}

BillBookService::~BillBookService() = default;

void BillBookService::notifyListeners()
{
    if (!m_disposed)
        emit changed();
}

void BillBookService::dispose()
{
    m_disposed = true;
}

QCoro::Task<> BillBookService::onCreate(QPointer<QObject> context)
{
    this->context = context;
    qCDebug(lcBills) << "bill book: the invoice list is not built yet";
    co_return;
}

void BillBookService::runOpeningStep()
{
    onCreate(UiBridge::windowContext()); // not awaited
}

QCoro::Task<> BillBookService::loadData() { co_return; }
void BillBookService::loadAllInvoiceData(QString key) { sortKey = key; }
void BillBookService::Search(const QString &) {}
void BillBookService::clearSearch() {}
void BillBookService::calculateSales() {}
QCoro::Task<> BillBookService::getTotalPurchase() { co_return; }
void BillBookService::loadLedgerData(const ItemModel &) {}
void BillBookService::setLoadingTrue() { isLoading = true; notifyListeners(); }
void BillBookService::setLoadingFalse() { isLoading = false; notifyListeners(); }
void BillBookService::openEditor() { showEditor = true; showPdf = false; notifyListeners(); }
void BillBookService::startListenForNew() {}
void BillBookService::showEditINOut() {}
void BillBookService::cancleService() {}
void BillBookService::InvoiceSocket() {}

void BillBookService::setSorting(QString sort)
{
    selectedSort = sort;
    notifyListeners();
}

void BillBookService::filterData(QString sort)
{
    loadAllInvoiceData(sort);
    notifyListeners();
}
