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

// The bill details pane's state: the selected invoice as a bill (business
// header, party, lines in ParentClass::selectedItems, totals, adjustment,
// details and photos), its edit and delete. One instance lives as long as the
// pane; later selections reach it over "changeBill". One .cpp per area.
class BillBookDetailsService : public Notifier
{
    Q_OBJECT

public:
    explicit BillBookDetailsService(QObject *parent = nullptr);
    ~BillBookDetailsService() override;

    // ---- Loading (billbookdetailsservice.cpp) ----
    QList<ImageModel> images;
    bool deleteHover = false;
    bool editHover = false;
    QString imageFile1;
    QString imageFile2;
    QString imageFile3;
    bool loading1 = false;
    bool showImages = false;
    bool loading2 = false;
    bool loading3 = false;
    QString source;
    QString entryId;
    QString entryDate;
    QString partyAddress;
    QString details;
    QString billTitle;
    QString serverId;
    QString entryPath;
    QString partyId;
    QString linkPath;
    QPointer<QObject> context;
    QString businessId;
    bool showParty = false;
    QString businessName;
    QString dateText;
    QString partyName;
    QString adjustLabel;
    QString adjustText;
    QString businessPhone;
    QString businessAddress;
    QString partyPhone;
    QString cid;
    double itemsTotal = 0;
    QString itemsTotalText;
    QString grandTotalText;
    bool showEdit = false;
    bool showDelete = false;
    QColor headerColour; // invalid: unset
    int imageCount = -1;
    QColor addressColour; // invalid: unset
    bool expectSlot1 = false;
    bool expectSlot2 = false;
    bool expectSlot3 = false;
    // Moves on at every onCreate: a load that finds it moved stops unpublished.
    quint64 loadGeneration = 0;

    QCoro::Task<> onCreate(QString id, QString source, QPointer<QObject> context,
                           QString businessId, QString partyId);
    QCoro::Task<> onResume();
    // "changeBill" and "editBillDetails".
    void startListen();
    void startListenForNew();
    // Each emits hoverChanged(), not changed().
    void setEditHover(bool hover);
    void setDeleteHover(bool hover);
    // ---- end of loading ----

    // ---- Edit and delete (billbookdetailsservice_actions.cpp) ----
    // Edit Entry: the right "rw", then openShetTrans.
    void editEntry(QPointer<QObject> context);
    // Delete Entry: the right "rwd", then deleteDialog.
    void deleteEntry(QPointer<QObject> context);
    void openShetTrans();
    void deleteDialog(QPointer<QObject> context);
    QCoro::Task<> deletData();
    QCoro::Task<> dltTrans();
    // ---- end of edit and delete ----

    // ---- Photos (billbookdetailsservice_photos.cpp) ----
    QCoro::Task<> showSavedImages();
    // "" for the fetch the load starts by itself; "1" to "3" for a slot's tap.
    QCoro::Task<> getTrxImagesById(QString slot);
    // A tap on slot "1" to "3" while it shows its spinner or download mark.
    void slotAction(QString slot);
    QCoro::Task<> donwnload1(ImageModel photo);
    QCoro::Task<> donwnload2(ImageModel photo);
    QCoro::Task<> donwnload3(ImageModel photo);
    void downloed1(QString file, QString photoId, QString filePath, QString name);
    void downloed2(QString file, QString photoId, QString filePath, QString name);
    void downloed(QString file, QString photoId, QString filePath, QString name);
    void hideprogress(QString slot);
    // The automatic fetch ran for this load.
    bool fetchedForLoad = false;
    // The loadGeneration it ran for: a load that only moves the generation on
    // counts as a new bill too.
    quint64 fetchedGeneration = 0;
    // ---- end of photos ----

signals:
    // Only the Edit Entry / Delete Entry hover moved.
    void hoverChanged();
    // The "Delete Entry" confirmation over the pane's window; on OK, once it
    // has closed, the pane calls deletData.
    void deleteConfirmationRequested(QPointer<QObject> context);
};
