// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QMap>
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

// What the stock home shows, decided from the service's data alone. Each
// shown pane has a key: a pane keeps its widget while its key stays and is
// made anew when it changes.
struct StockHomeSlots
{
    enum class Wide { Empty, Ledger, Report };

    // The whole section is the download spinner.
    bool downloading = false;
    Wide wide = Wide::Empty;
    QString wideKey;    // the ledger's item, the report's set and filter
    bool detail = false;
    QString detailKey;  // the entry; "" is the empty pane
    bool form = false;
    // The form's arguments hold "phone", "name" and "cId"; without them the
    // form's place stays an empty pane.
    bool formComplete = false;
    bool editItem = false;
    QString editKey;    // the item
    bool itemsPdf = false;
    bool stockPdf = false;

    // `stockPdfReady`: the stock report PDF has its arguments and rows.
    static StockHomeSlots of(const StockPanes &panes, bool isDownloading,
                             const QString &reportStock, const QString &reportFilter,
                             const QMap<QString, QString> &formArgs, bool stockPdfReady);

    bool operator==(const StockHomeSlots &) const = default;
};
