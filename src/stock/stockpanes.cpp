// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockpanes.h"

// Works out which stock panes are open and what the home shows for them, from values alone.
// switched() changes a copy of the flags for one operation, then clears showStockPdf if
// closesStockPdf() lists that operation. StockReport must stay off that list, or it would undo the
// flag it has just set. StockHomeSlots::of() then turns the flags into slots and keys, which can
// be compared to see what has to be remade.
bool StockPanes::closesStockPdf(Switch op)
{
    switch (op) {
    case Switch::LoadLedger:
    case Switch::EntryForm:
    case Switch::EntryDetail:
    case Switch::CloseStockPdf:
    case Switch::DetailsClosed:
        return true;
    default:
        return false;
    }
}

StockPanes StockPanes::switched(StockPanes p, Switch op, const QString &id)
{
    switch (op) {
    // An open edit pane stays open: going from item A to B keeps showEditItem, and of() then gives
    // it the key B, so it is made anew for B.
    case Switch::LoadLedger:
        p.selectedItemId = id;
        p.showReportPane = p.showEntryDetail = p.showEntryForm = false;
        break;
    case Switch::ShowReport:
        // Needed for the report to appear, since of() prefers a selected item's ledger over the
        // report flag.
        p.selectedItemId.clear();
        p.selectedEntryId.clear();
        p.showReportPane = true;
        p.showEntryDetail = p.showEntryForm = false;
        break;
    case Switch::ItemsPdf:
        p.showEntryDetail = p.showEntryForm = p.showEditItem = false;
        p.showItemsPdf = true;
        break;
    case Switch::EntryForm:
        p.selectedEntryId.clear();
        p.showReportPane = p.showEntryDetail = false;
        p.showEntryForm = true;
        break;
    case Switch::EntryDetail:
        p.selectedEntryId = id;
        p.showReportPane = p.showEntryForm = false;
        p.showEntryDetail = true;
        break;
    case Switch::ItemProfile:
        p.showEntryDetail = p.showEntryForm = false;
        p.showEditItem = true;
        break;
    case Switch::ItemDeleted:
    case Switch::ProfileClosed:
        p.showReportPane = p.showEntryDetail = p.showEntryForm = p.showEditItem = false;
        break;
    case Switch::CancelEntryForm:
        p.showEntryForm = false;
        break;
    case Switch::StockReport:
        p.showEntryDetail = p.showEntryForm = false;
        p.showStockPdf = true;
        break;
    case Switch::CloseItemsPdf:
        p.showItemsPdf = false;
        break;
    case Switch::CloseStockPdf:
        p.showItemsPdf = false;
        break;
    case Switch::DetailsClosed:
        p.selectedEntryId.clear();
        p.showReportPane = p.showEntryDetail = p.showEntryForm = false;
        break;
    }
    // Comes after the switch because cases such as LoadLedger do not touch showStockPdf
    // themselves.
    if (closesStockPdf(op))
        p.showStockPdf = false;
    return p;
}

StockHomeSlots StockHomeSlots::of(const StockPanes &panes, bool isDownloading,
                                  const QString &reportStock, const QString &reportFilter,
                                  const QMap<QString, QString> &formArgs, bool stockPdfReady)
{
    StockHomeSlots s;
    // The other slots keep their defaults, so pane changes during a download leave the result
    // equal.
    if (isDownloading) {
        s.downloading = true;
        return s;
    }
    if (!panes.selectedItemId.isEmpty()) {
        s.wide = Wide::Ledger;
        s.wideKey = panes.selectedItemId;
    } else if (panes.showReportPane) {
        s.wide = Wide::Report;
        // Set "a" with filter "b" gives "a/b", so a change of either remakes the report.
        s.wideKey = reportStock + QLatin1Char('/') + reportFilter;
    }
    s.detail = panes.showEntryDetail;
    // Filled only while the pane is open; a closed pane's entry does not make two results differ.
    if (s.detail)
        s.detailKey = panes.selectedEntryId;
    s.form = panes.showEntryForm;
    // Only the presence of the keys counts; an empty value passes.
    if (s.form)
        s.formComplete = formArgs.contains(QStringLiteral("phone"))
                         && formArgs.contains(QStringLiteral("name"))
                         && formArgs.contains(QStringLiteral("cId"));
    s.editItem = panes.showEditItem;
    if (s.editItem)
        s.editKey = panes.selectedItemId;
    s.itemsPdf = panes.showItemsPdf;
    // The flag alone is not enough: the pane waits, and appears at the next call with
    // stockPdfReady true.
    s.stockPdf = panes.showStockPdf && stockPdfReady;
    return s;
}
