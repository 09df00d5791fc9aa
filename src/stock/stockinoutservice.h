// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <contactsmodels.h>
#include <imagemodel.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>

#include <QCoro/QCoroTask>

// The stock entry form's state: one stock in or stock out of one item, new or
// edited, with its party and photos. The pane reads its fields, writes through
// its operations and repaints on changed(). One .cpp per area.
class StockInOutService : public QObject
{
    Q_OBJECT

public:
    explicit StockInOutService(QObject *parent = nullptr);
    ~StockInOutService() override;

    // ---- Form state, fill and linkage (stockinoutservice.cpp) ----
    void notifyListeners();

    bool qtyFocused = false;
    bool rateFocused = false;
    bool amountFocused = false;
    bool isSaving = false;
    QString entryId;
    QString entryLink;
    QString entryDateText;
    QString rateDefault;
    QString entryFbId;
    QString itemId;
    QString from;
    QString types;      // "new" or "edit"
    QString direction;  // "green" (stock in) or "red" (stock out)
    QString dateText;
    QString timeText;
    QString loadedPartyId;
    QDateTime pickedDate;
    QString dateLabel = QStringLiteral("Text");
    QTime timeOfDay;
    QString rateController;
    QString amountController;
    QString qtyController;
    QString detailsController;
    QString billController;
    bool showSuccess = false;

    QCoro::Task<> setData(QString cId, QString phone, QString color, QString from, QString types,
                          QString tId, QPointer<QObject> context);
    QCoro::Task<> getTransaction();
    void startListenInOut();
    // ---- end of form state ----

    // ---- Save (stockinoutservice_save.cpp) ----
    QCoro::Task<> btnSaveClick(QPointer<QObject> context);
    void resetData();
    // ---- end of save ----

    // ---- Party picker (stockinoutservice_party.cpp) ----
    QList<ContactsModels> partyList;
    QList<ContactsModels> filteredParties;
    QString partySearchController;
    QString newPartyPhoneController;
    bool showClearSearch = false;
    bool addPartyMode = false;
    QString partyId;
    QString partyFbId;
    QString partyPhone;
    QString partyName;
    QString partyFieldText;
    bool isNewParty = false;
    // Opens the party picker over the window.
    void partyDialog(QPointer<QObject> context);
    // ---- end of party picker ----

    // ---- Photos (stockinoutservice_photos.cpp) ----
    QList<ImageModel> imageList;
    QString picOneFile;
    QString picTwoFile;
    QString picThreeFile;
    bool picOneLoading = false;
    bool picTwoLoading = false;
    bool picThreeLoading = false;
    void showSavedImages();
    // Picks one photo into the first free slot.
    QCoro::Task<> getImages();
    // ---- end of photos ----

signals:
    void changed();
};
