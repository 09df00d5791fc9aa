// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "allstockservice.h"
#include "stocklog.h"

#include <parentclass.h>

#include <QDebug>

AllStockService::AllStockService(QObject *parent)
    : QObject(parent)
{
}

AllStockService::~AllStockService() = default;

void AllStockService::notifyListeners()
{
    if (!m_disposed)
        emit changed();
}

void AllStockService::dispose()
{
    m_disposed = true;
}

void AllStockService::startSection() {}

QCoro::Task<> AllStockService::homeResume()
{
    qCDebug(lcStock) << "stock book: the item lists are not built yet";
    co_return;
}

void AllStockService::runOpeningStep()
{
    homeResume(); // not awaited
}

void AllStockService::showInOutButton(QMap<QString, QString> args)
{
    entryFormArgs = args;
    notifyListeners();
}

void AllStockService::loadDetails(QString entryId)
{
    selectedEntryId = entryId;
    notifyListeners();
}

void AllStockService::closePDF() {}
void AllStockService::cancleService() {}
void AllStockService::openDetailReport() {}
void AllStockService::newEntry() {}
void AllStockService::showEditInout() {}
void AllStockService::closeDetails() {}
void AllStockService::inventoryEvent() {}
void AllStockService::stockEvent() {}
void AllStockService::refRef() {}

StockPanes AllStockService::panes() const
{
    return {selectedItemId, selectedEntryId, showReportPane, showEntryDetail,
            showEntryForm,  showEditItem,    showItemsPdf,   showStockPdf};
}

void AllStockService::switchPanes(StockPanes::Switch op, const QString &id)
{
    const StockPanes p = StockPanes::switched(panes(), op, id);
    selectedItemId = p.selectedItemId;
    selectedEntryId = p.selectedEntryId;
    showReportPane = p.showReportPane;
    showEntryDetail = p.showEntryDetail;
    showEntryForm = p.showEntryForm;
    showEditItem = p.showEditItem;
    showItemsPdf = p.showItemsPdf;
    showStockPdf = p.showStockPdf;
    if (StockPanes::closesStockPdf(op)) {
        stockPdfArgs.clear();
        ParentClass::pdfList.clear();
    }
    if (op == StockPanes::Switch::CancelEntryForm)
        entryFormArgs.clear();
    if (op != StockPanes::Switch::ItemDeleted)
        notifyListeners();
}
