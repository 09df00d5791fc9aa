// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <itemmodel.h>
#include <listsorttarget.h>
#include <notifier.h>
#include <openingstepservice.h>
#include <pagewalker.h>
#include <tokenrenewal.h>

#include "stockpanes.h"

#include <QColor>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class ItemRowModel;
class LedgerRowModel;

// The stock book section's state: the item lists, the open item's ledger, the
// add-item dialog's fields, the unit catalogue and one flag per pane. Panes
// read its fields, write through its operations and repaint on changed().
// One .cpp per area.
class AllStockService : public Notifier, public OpeningStepService, public ListSortTarget
{
    Q_OBJECT

public:
    explicit AllStockService(QObject *parent = nullptr);
    ~AllStockService() override;

    // ---- The section: panes, bus, opening (allstockservice.cpp) ----
    // The navigator's current context; the section's before there is a window.
    QPointer<QObject> currentContext() const;
    // Set by the section: "newEntry", "stockEvent" and "inventoryEvent" are
    // dropped while the application has no navigator; unset (no interface)
    // they are taken.
    bool reloadsNeedNavigator = false;
    void setReloadsNeedNavigator(bool need) { reloadsNeedNavigator = need; }

    // The section's creation sequence: homeResume, the topics, the units.
    void startSection();

    // The opening and reload step: the items, or their first download.
    QCoro::Task<> homeResume();
    // The no-connection sheet's Retry.
    void runOpeningStep() override;

    void showInOutButton(QMap<QString, QString> args);
    void loadDetails(QString entryId);

    // The bus topics of the section.
    void closePDF();
    void cancleService();
    void openDetailReport();
    void newEntry();
    void showEditInout();
    void closeDetails();
    void inventoryEvent();
    void stockEvent();
    void refRef();

    // A topic this service keeps: a message `accepts` runs `action`, then
    // every listener of the topic goes and this one subscribes again. Others
    // and an empty message are passed over; a disposed service never acts.
    void listen(const QString &topic, std::function<bool(const QString &)> accepts,
                std::function<void(const QString &)> action);
    // A one-shot topic ("stockDetailsClose", "closeProfile"): on "true" it
    // runs `action` and removes the topic, subscribing nothing again. Each
    // opening of the pane adds one.
    void listenOnce(const QString &topic, std::function<void()> action);

    // Pane flags.
    QString selectedItemId;
    QString selectedEntryId;
    QString reportStock;
    QString reportFilter;
    bool showReportPane = false;
    bool showEntryDetail = false;
    bool showEntryForm = false;
    bool showEditItem = false;
    bool showItemsPdf = false;
    bool showStockPdf = false;
    QMap<QString, QString> entryFormArgs;
    QVariantMap stockPdfArgs;
    bool isDownloading = false;

    StockPanes panes() const;
    // Sets the pane flags as `op` does (stockpanes.h), empties the stock
    // report PDF's arguments and rows when it closes, the form's arguments on
    // CancelEntryForm, and notifies (not after ItemDeleted: its reload does).
    void switchPanes(StockPanes::Switch op, const QString &id = {});

    // The map as "stockInOut" carries it: keys in the map's order, no blanks.
    static QString entryFormJson(const QMap<QString, QString> &args);
    // ---- end of the section ----

    // ---- Item ledger (allstockservice_ledger.cpp) ----
    QString itemName;
    QString ledgerItemId;
    QString itemUnit;
    double stockInHand = 0;
    std::optional<QString> stockInHandText;
    std::optional<QColor> stockColor;
    std::optional<QString> avgRateText;
    QList<CommonModel> ledgerRows;  // oldest first
    // The rows the pane lists, newest first: indexes into ledgerRows, so a
    // long ledger reaches the pane's model without a copy of any row.
    QList<int> shownLedgerRows;
    // The ledger pane's rows: shownLedgerRows, moved in wherever it is made.
    LedgerRowModel *ledgerModel() const { return m_ledgerModel; }
    bool ledgerSearchOn = false;
    // Moves on at every load; a load that sees another number was superseded.
    quint64 ledgerGeneration = 0;
    // The figures after the item's last move as the last load read them.
    double ledgerEndQty = 0;
    double ledgerEndValue = 0;
    bool ledgerReadOk = false;

    int shownLedgerCount() const { return int(shownLedgerRows.size()); }
    const CommonModel &shownLedgerRow(int at) const { return ledgerRows.at(shownLedgerRows.at(at)); }

    void loadLedger(QString itemId);
    QCoro::Task<> getData(QString itemId);
    // The header figures; after a load (afterLoad) from the whole ledger and
    // written back, after a ledger search over the shown rows, for display only.
    QCoro::Task<> setTotal(bool afterLoad = false);
    QCoro::Task<> deleteDialog(QPointer<QObject> context);
    QCoro::Task<> deletData();
    void showItemProfile();
    // Subscribes the one-shot "closeProfile"; its "true" closes the edit pane.
    void closeProfile();
    // The In / Out buttons' map for the form.
    QMap<QString, QString> inOutArgs(bool in, const QString &itemId) const;
    // ---- end of item ledger ----

    // ---- Item lists: order, search, list actions (allstockservice_lists.cpp) ----
    // The rows of the last load, in load order and never reordered; allItems
    // is the tab's full list and shownItems the listed rows, both as indexes
    // into itemRows. They hold the same order while no item search is active,
    // so a sort during a search reorders only the matches and emptying the
    // search brings the full list back in its earlier order.
    QList<ItemModel> itemRows;
    QList<int> allItems;
    QList<int> shownItems;
    // Both item tabs' rows: shownItems, moved in wherever it is made.
    ItemRowModel *itemModel() const { return m_itemModel; }
    bool itemSearchOn = false;
    QString searchController;
    bool isLoading = false;
    QString sortKey = QStringLiteral("recent");
    QString chosenSort = QStringLiteral("recent");
    // Filter runs so far (a burst of queued keystrokes makes one).
    int itemFilterRuns = 0;
    int ledgerFilterRuns = 0;
    // A non-empty item search holds shownItems apart from allItems.
    bool itemFilterOn = false;
    std::optional<QString> queuedSearch;
    std::optional<QString> queuedLedgerSearch;

    int shownCount() const { return int(shownItems.size()); }
    const ItemModel &shownItem(int at) const { return itemRows.at(shownItems.at(at)); }
    // The listed items as records, in order (the items PDF).
    QList<ItemModel> shownItemList() const;
    QList<ItemModel> allItemList() const;

    // A load's result becomes the list of both allItems and shownItems.
    void setItemList(QList<ItemModel> items);
    void loadAllItemsData(QString sort);
    void setDataAdapter();
    void Search(QString text);
    void filterSearchResults(QString text);
    // What the search fields call on each keystroke: the filter runs once, a
    // zero delay later, with the newest text.
    void queueSearch(const QString &text);
    void queueLedgerSearch(const QString &text);
    void clearSearch();
    QCoro::Task<> getlowStockItems();
    void showReportButton(QString stock, QString filter);
    void generateExampleDocument();

    // The sort sheet.
    QObject *sortOwner() override { return this; }
    QString storedSort() const override { return chosenSort; }
    void setSorting(QString sort) override;
    void filterData(QString sort) override;
    // ---- end of item lists ----

    // ---- Add item and the unit catalogue (allstockservice_items.cpp) ----
    QList<ItemModel> unitList;
    std::optional<QString> addItemMode;
    QString itemNameController;
    QString unitController;
    QString saleRateController;
    QString purchaseRateController;
    std::optional<QString> selectedUnit;
    // A save is running: a second click of Save is ignored meanwhile.
    bool isSavingItem = false;

    // The add-item dialog over the window of `context`, with a service of its
    // own; returns at once. The stock book's twin (mode "").
    void addItemdialog(QObject *context);
    // The dialog's Save: the access right, the field tests in form order,
    // then addItemSave.
    QCoro::Task<> addItemSaveClicked();
    QCoro::Task<> addItemSave();
    void getItems(QString mode);
    // What the user typed in the item fields; no notification, the fields
    // show it already.
    void setItemName(const QString &text);
    void setSaleRate(const QString &text);
    void setPurchaseRate(const QString &text);
    void selectUnit(const ItemModel &unit);
    // The unit grid over the add-item dialog's service.
    static QCoro::Task<> neverSatisfied(AllStockService *service);
    // ---- end of add item ----

    // ---- First download (allstockservice_download.cpp) ----
    // The business's items page by page, then the moves of those items page
    // by page; each page is merged before the next is asked for. Ends in
    // reloadData or in dismissProgressDialog.
    QCoro::Task<> getInventoryPaginatedByBusinessId();
    QCoro::Task<> getInventoryPaginatedByBusinessIdPagination(QString url);
    QCoro::Task<> getStockPaginatedByMultipleInventoryId();
    QCoro::Task<> getStockPaginatedByMultipleInventoryIdPagination(QString url);
    // One page through SQLHelper::mergeItemsPage / mergeStockPage (the
    // book-download road); false when the page was not kept.
    QCoro::Task<bool> saveItems(QJsonArray records);
    QCoro::Task<bool> saveStock(QJsonArray records);
    // After a 401: "item" and "stock" ask their first page again,
    // "itemPage" and "stockPage" the page at `url`.
    QCoro::Task<> refreshToken(QString step, QString url);
    QCoro::Task<> reloadData();
    void dismissProgressDialog();
    // Kept between the stock pages.
    QJsonArray stockRequestBody;
    PageWalker downloadPages{this};
    // The step and page whose 401 was answered with a renewal.
    PageRenewal renewedPage;

    // One download per business, whoever started it: the instance running
    // the business's download, or null.
    static AllStockService *runningDownload(const QString &business);
    // For a screen outside the stock book (the item picker): when the current
    // business's items are due and the network is up, the application's
    // instance starts the download, or the one running is taken; the answer
    // is the download to wait for (downloadEnded), null when there is none.
    static QCoro::Task<QPointer<AllStockService>> startDueDownload();
    // False while the download runs for a screen that tells its own failure
    // (the item picker): a failure then opens no sheet of this instance.
    bool failureSheet = true;
    // ---- end of first download ----

signals:
    // The no-connection sheet (a tag) or the error sheet (none) over
    // `context`, its Retry running this service's opening step.
    void networkSheetRequested(QObject *context, std::optional<QString> tag);
    // The add-item dialog closes, with the selection message in mode
    // "selection" (else the empty text).
    void addItemDialogCloseRequested(const QString &result);
    // The download this instance ran ended: `finished` when the business's
    // items are stored and marked, false when it failed or was cut short.
    void downloadEnded(bool finished);

private:
    // While another instance downloads the business: the spinner until it
    // ends, then the opening step again. False when none runs.
    bool joinRunningDownload(const QString &business);
    void endDownload(bool finished);
    // shownItems or shownLedgerRows was made again: its list takes it in one reset.
    void listShownItems();
    void listShownLedger();

    QString m_downloadBusiness;
    ItemRowModel *m_itemModel = nullptr;
    LedgerRowModel *m_ledgerModel = nullptr;
};
