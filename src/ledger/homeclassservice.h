// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "entrydetailsstate.h"
#include "entryformstate.h"
#include "entryphotostate.h"
#include "ledgerstate.h"
#include "panetable.h"
#include "partyliststate.h"

#include <commonmodel.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

// The customers section's state: the party list, the open ledger, the entry
// form, the entry details and which panes stand beside the list. Panes read
// its fields, write through its operations and repaint on changed(). The
// operations live in one .cpp per area; the state of each area is a struct
// with its own reset.
class HomeClassService : public QObject
{
    Q_OBJECT

public:
    explicit HomeClassService(QObject *parent = nullptr);
    ~HomeClassService() override;

    // ---- The section as a whole (homeclassservice.cpp) ----
    // Emits changed() unless disposed.
    void notifyListeners();
    // Ends change notification for good; the screen's teardown calls it.
    void dispose();
    bool isDisposed() const { return m_disposed; }
    // The pane flags after `op` (the one table in panetable.cpp), then notifies.
    void applyPane(PaneOp op);

    PaneFlags flags;

    // The shared selection: the party whose ledger is open, the form's side
    // and mode, the entry in the details pane.
    QString selectedPartyId;
    QString name;
    QString selectedPartyPhone;
    int selectedPartyType = -1;
    QString selectedPartyPhotoPath;
    QString selectedPartyInitials;
    QString formBankIcon;
    QString formOrigin;
    QString formSide;
    QString formMode;
    QString entrySide;
    QString entryMode;
    QString editEntryId;
    QString entryPartyPhone;
    QString selectedEntryId;
    QString ledgerPartyId; // empty until a ledger was loaded

    // The widgets dialogs and messages of the service are shown over, and the
    // details pane's. Never dereferenced as widgets here: handed to UiBridge.
    QPointer<QObject> context;
    QPointer<QObject> c;

    // ---- Section start, header, listeners, party list (homeclassservice_list.cpp) ----
    PartyListState partyList;
    QCoro::Task<> homeResume(QPointer<QObject> context);
    QCoro::Task<> loadAllData(QPointer<QObject> context);

    // ---- Ledger, its menu and search, collection date, phone (homeclassservice_ledger.cpp) ----
    LedgerState ledger;
    // `row` is the party list's row of the picked party.
    void showLedger(const CommonModel &row);
    QCoro::Task<> getData(QString partyId, QPointer<QObject> context);

    // ---- Entry form, calculator and pickers (homeclassservice_form.cpp) ----
    EntryFormState form;
    void redEntry();
    void greenEntry();
    QCoro::Task<> setData(QString partyId, QString partyPhone, QString side, QString origin,
                          int partyType, QString mode, QString entryId,
                          QPointer<QObject> context);
    void resetValues();

    // ---- Save, after-save steps, photos (homeclassservice_save.cpp) ----
    EntryPhotoState photos;       // the form's slots
    EntryPhotoState detailPhotos; // the details pane's slots
    QCoro::Task<> btnSaveClick(QPointer<QObject> context);
    void getImages();
    void showSavedImages();
    void detail_showSavedImages();
    QCoro::Task<> getTrxImagesById(QString slot);
    QCoro::Task<> detail_getTrxImagesById(QString slot);

    // ---- Entry details, edit and delete (homeclassservice_details.cpp) ----
    EntryDetailsState details;
    void showDetails(QString entryId, QString partyKind, QPointer<QObject> context);
    QCoro::Task<> detail_setData(QString entryId, QString partyKind, QPointer<QObject> context);
    void cancleDetails();
    QCoro::Task<> detail_setTotal();
    void resetDetailsData();
    // The pane's edit button: "rw" opens the form on the entry, else "Access Denied".
    void detail_editEntry(QPointer<QObject> context);
    void detail_EditTran(QPointer<QObject> context);
    void detail_openShetTrans();
    void details_redEntry();
    void details_greenEntry();
    // The pane's delete strip: "rwd" asks to confirm, else "Access Denied".
    void detail_deleteDialog(QPointer<QObject> context);
    QCoro::Task<> detail_deleteTrans(QPointer<QObject> context);
    // A tap on the photo row: the viewer over the entry's photos once the
    // first one is on disk, else only a repaint.
    void detail_openPhotos();
    // False for entries other books own and for "Online" and "EasyLoad" ones.
    static bool isEditableLink(const QString &link);
    // Asks "Delete Entry" over `context` and calls `onOk` on OK; the pane
    // installs the dialog, tests answer it.
    std::function<void(QPointer<QObject> context, std::function<void()> onOk)> deleteEntryDialog;
    // Opens the full-screen photo viewer; installed where the viewer is built.
    static inline std::function<void(const QList<ImageModel> &photos)> openPhotoViewer;

signals:
    void changed();

private:
    bool m_disposed = false;
};
