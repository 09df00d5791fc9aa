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
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

class PartyListModel;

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
    // The party list's rows (shownParties), reset on every filter run.
    PartyListModel *partyListModel() const { return m_partyListModel; }
    // The start of the section's own instance, in its order: fetchingFB,
    // homeResume, resetHomeData, the listeners, setBName, getBanks, cancleBank.
    void startSection(QPointer<QObject> context);
    void resetHomeData();
    QCoro::Task<> setBName();
    void setTopName(const QString &text);
    void setLoadingTrue();
    void setLoadingFalse();
    void clientListen();
    void startListen();
    QCoro::Task<> fetchingFB(QPointer<QObject> context);
    QCoro::Task<> fetch2();
    QCoro::Task<> call();
    // The "tel:" link of the help line through the launcher; false when it did not open.
    static bool openHelpLine();
    // Seams the window answers: the "tel:" link launcher and the PIN screen
    // over `context`'s window. Tests put their own.
    static inline std::function<bool(const QUrl &)> linkLauncher;
    static inline std::function<void(QObject *context)> showPinLock;
    // Filter, sort and search.
    void loadCustomerFiltersData(QString filter, QString sort);
    void calculateCustomersBalances();
    void calculateSearchBalance();
    void filterData(QString filter, QString sort);
    void setSorting(QString filter, QString sort);
    void selectSortType(QString type);
    void clearFilter();
    void Search(QString text);
    // Search as the field is typed into: the keystrokes of one event-loop
    // turn make one Search.
    void searchTyped(QString text);
    void clearSearch();
    void setVisibleSearch();
    // The list pane.
    void partyRowTap(int row);
    void showContacts();
    QCoro::Task<> generateExampleDocument();
    // Parties and businesses panes (their flags), pick lists, cities.
    QCoro::Task<> getBanks();
    QCoro::Task<> getCitiesList();
    void cancleBank();
    void clearItem();
    void showCustomerProfiles();
    void cancelCustomerProfile();
    void cancleContact();
    void goToNextScreen();
    void showbusiness();
    void showAddB();
    void cancleBusines();
    // Report panes (their flags).
    void showBusinessReport();
    void closeBusinessReport();
    void showCustomerReport();
    void cancelCustomerReport();
    void showBusinesReport();
    void cancelBusinesReport();
    void cReport_generateExampleDocument();
    void cancelCustomerTranReportPdf();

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

signals:
    void changed();

private:
    bool m_disposed = false;
    PartyListModel *m_partyListModel = nullptr;
    // Hands shownParties to the list's model.
    void showPartyRows();
    // The parties of allParties the search text finds, in load order.
    QList<CommonModel> searchMatches(const QString &text) const;
    // The header totals over `rows`; clears the loading mark.
    void sumTotals(const QList<CommonModel> &rows);
    bool m_searchPending = false;
};
