// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// Which of the stock section's panes are open, and the one fixed way each
// operation that opens or closes a pane sets them.
struct StockPanes
{
    QString selectedItemId;
    QString selectedEntryId;
    bool showReportPane = false;
    bool showEntryDetail = false;
    bool showEntryForm = false;
    bool showEditItem = false;
    bool showItemsPdf = false;
    bool showStockPdf = false;

    enum class Switch {
        LoadLedger,      // id: the item
        ShowReport,
        ItemsPdf,
        EntryForm,
        EntryDetail,     // id: the entry
        ItemProfile,
        ItemDeleted,
        CancelEntryForm,
        StockReport,
        CloseItemsPdf,   // "closePDF" "home"
        CloseStockPdf,   // "closePDF" "homeReport"
        DetailsClosed,
        ProfileClosed,
    };

    // The flags after `op`; flags the operation does not name stay.
    static StockPanes switched(StockPanes from, Switch op, const QString &id = {});
    // The operation turns the stock report PDF off (its rows go with it).
    static bool closesStockPdf(Switch op);

    bool operator==(const StockPanes &) const = default;
};
