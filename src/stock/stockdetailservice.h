// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <imagemodel.h>
#include <notifier.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>

// The state of the stock entry detail pane: one movement of an item with its
// direction, figures, details and bill number, the party of its linked ledger
// entry, its backup state and its photos; its edit and delete. One instance
// lives as long as the pane; later movements reach it over "stockDetails",
// each load starting again from the defaults. One .cpp per area.
class StockDetailService : public Notifier
{
    Q_OBJECT

public:
    explicit StockDetailService(QObject *parent = nullptr);
    ~StockDetailService() override;

    // ---- Loading (stockdetailservice.cpp) ----
    QPointer<QObject> context;
    QString entryId;
    QString itemName;
    QString itemId;
    QString unitCode;
    QString entryDate;
    QString recordPath;
    QString entryLink;
    QString source;
    QString serverId;
    double stockOut = 0;
    double stockIn = 0;
    bool isStockIn = false;
    QString qtyText;
    QString dateText;
    QString rateText;
    QString amountText;
    QColor qtyColour;    // invalid: unset, drawn as the stock-out red
    QColor rateColour;
    QColor amountColour;
    QString detailsText;
    QString billNumber;
    bool hasParty = false;
    QString partyName;
    QString partyTypeLabel;
    bool partyDeleted = false;
    QString backupText;
    // Moves on at every load. Photo work started for one movement leaves the
    // state alone once another is shown.
    quint64 loadGeneration = 0;

    // The unit's display name ("Kilogram (kg)"); any other code as it is.
    QString unitLabel() const;
    // "Rate (Sale)" for a stock out, else "Rate (Purchase)".
    QString rateLabel() const;
    // The colour a figure is drawn in: its own, or the stock-out red.
    static QColor drawn(const QColor &colour);

    // The pane's creation: the load (not awaited), clearList, startListenForNew.
    void start(QString id, QPointer<QObject> context);
    QCoro::Task<> oncreate(QString id, QPointer<QObject> context);
    void clearList();
    void startListenForNew();
    // ---- end of loading ----

    // ---- Edit and delete (stockdetailservice_actions.cpp) ----
    // What Edit and Delete do for a movement's source.
    struct SourceRule
    {
        enum class Action { Open, Refuse, Nothing };
        Action action = Action::Nothing;
        QString toast; // the book to use, for Refuse
    };
    // Compared in lower case; a missing or empty source is the stock book's.
    static SourceRule sourceRule(const QString &source);

    // Edit Entry: the right "rw" before anything else, then EditTran.
    QCoro::Task<> editEntry();
    // Delete Entry: the right "rwd" before anything else, then dltTran.
    QCoro::Task<> deleteEntry(QPointer<QObject> context);
    void EditTran(QString id);
    void dltTran(QString id, QPointer<QObject> context);
    // Publishes the entry form's edit map on "showEditInOut".
    void openShetTrans(QString id);
    // "Delete Entry" with NO and YES; YES starts deleteTrans.
    void deleteDialog(QPointer<QObject> context, QString id);
    // The movement and the ledger entries made with it marked deleted in one
    // transaction, the item's quantity and the party's balance counted again;
    // the uploads start after the commit. False (and "Entry not deleted!")
    // when nothing was written.
    bool deleteTrans(QString id);
    void nextGoLedger();
    // ---- end of edit and delete ----

    // ---- Photos (stockdetailservice_photos.cpp) ----
    QList<ImageModel> images;
    int imageCount = -1; // the service's count; -1: never reported
    bool showImages = false;
    struct Slot
    {
        QString file;         // the photo file shown in the slot
        bool loading = false; // its download runs
        bool expect = false;  // it stands for a photo only on the service
    };
    std::array<Slot, 3> photoSlots;
    // The fetch the load starts by itself ran for this generation.
    quint64 fetchedGeneration = 0;
    // The movement whose automatic fetch is under way, "" for none.
    QString autoFetching;

    // Slot n (1 to 3) has a place in the row.
    bool slotShown(int n) const;

    void showSavedImages();
    // "" for the fetch the load starts by itself; "1" to "3" for a slot's tap.
    QCoro::Task<> getTrxImagesById(QString slot);
    // A tap on slot "1" to "3" while it shows its download mark.
    void slotAction(QString slot);
    // The direct download of one attachment into slot 1 to 3.
    QCoro::Task<> download(int slot, ImageModel photo);
    void hideprogress(QString slot);
    // ---- end of photos ----
};
