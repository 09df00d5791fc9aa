// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <contactsmodels.h>
#include <imagemodel.h>
#include <notifier.h>
#include <partysearch.h>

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
class StockInOutService : public Notifier
{
    Q_OBJECT

public:
    explicit StockInOutService(QObject *parent = nullptr);
    ~StockInOutService() override;

    // ---- Form state, fill and linkage (stockinoutservice.cpp) ----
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
    QString phoneValue;
    QString dateText;
    QString timeText;
    QString loadedPartyId;
    QString linkedEntryId;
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
    // "stockInOut": a map with an item id (cId) refills the form.
    void startListenInOut();
    void onStockInOut(const QString &message);

    // Which number field took the focus; at most one flag is set.
    void qtyFocus();
    void edAmountfocus();
    void edtotalFocus();
    // Typing in the quantity, rate or amount field: the text is kept and, while
    // that field holds the focus flag, the other two follow.
    void qtyOnTextChange(const QString &text);
    void edAmountOnTextChange(const QString &text);
    void etTotalOnTextChange(const QString &text);
    // After the date picker stored its day in pickedDate.
    void selectedDate();
    // The date picker's day (at midnight), then the date fields.
    void setPickedDate(QDate day);
    // A picked time as "HH:mm:ss".
    void setTime(const QString &text);
    // The time picker's time, then the time text with the current second.
    void setTimeOfDay(QTime picked);
    void setDetails(const QString &text);
    void setBill(const QString &text);
    bool isEdit() const { return types == QLatin1String("edit"); }
    bool isGreen() const { return direction == QLatin1String("green"); }

    // The close of an edited form asks first (exitConfirmationRequested), the
    // pane calling closeForm on OK. Unconnected, the form closes at once.
    void showDialogs(QPointer<QObject> context);
    // The close button: at once for a new entry, after the question for an edit.
    void closeButton(QPointer<QObject> context);
    // The topic "stockInOut" goes, then "cancelStockInout" "true".
    void closeForm();
    // A field as the linkage reads it: the trimmed text as a number, else 0.
    static double fieldValue(const QString &text);
    // ---- end of form state ----

    // ---- Save (stockinoutservice_save.cpp) ----
    QCoro::Task<> btnSaveClick(QPointer<QObject> context);
    void saveImagesPath(qint64 entryLocalId, QString entryRecordPath, QString saveTime);
    void completeTrx(QString saveTime);
    void showCorrectMark();
    void resetData();
    // ---- end of save ----
    // ---- end of save ----

    // ---- Party picker (stockinoutservice_party.cpp) ----
    QList<ContactsModels> partyList;
    QList<ContactsModels> filteredParties;
    QString partySearchController;
    QString newPartyPhoneController;
    void setNewPartyPhone(const QString &text) { partySearch->setPhone(text); }
    bool showClearSearch = false;
    bool addPartyMode = false;
    QString partyId;
    QString partyFbId;
    QString partyPhone;
    QString partyName;
    QString partyFieldText;
    bool isNewParty = false;
    // The picker's search over the fields above; a choice lands in
    // UserSelected. Its clear icon leaves the focus where it is.
    PartySearch *partySearch = new PartySearch({.query = partySearchController,
                                                .phone = newPartyPhoneController,
                                                .all = partyList,
                                                .shown = filteredParties,
                                                .clearVisible = showClearSearch,
                                                .adding = addPartyMode},
                                               {.clearReleasesFocus = false}, this);

    // Opens the party picker in list mode with the whole list and "+92".
    void partyDialog(QPointer<QObject> context);
    void clearSearch();
    // The rows whose name or phone holds the text, in any case.
    void filterSearchResults(const QString &text);
    void AddClick();
    // "Continue" of add mode: the typed name and mobile as a new party;
    // false, with "Name required!", while the name is blank.
    bool continueNewParty();
    // Records the choice (a new party has no id) and closes the picker.
    void UserSelected(const QString &name, const QString &partyId, const QString &partyFbId,
                      const QString &phone, QPointer<QObject> context = {});
    // ---- end of party picker ----

    // ---- Photos (stockinoutservice_photos.cpp) ----
    QList<ImageModel> imageList;
    QString picOneFile;
    QString picTwoFile;
    QString picThreeFile;
    bool picOneLoading = false;
    bool picTwoLoading = false;
    bool picThreeLoading = false;
    // The three slot files from imageList: a picked file, else the stored
    // photo's file in the photo folder (which may not be on this device).
    void showSavedImages();
    // Picks one photo (jpg or png) onto the end of imageList, three at most.
    // The pick has only its file: no id, no paths, no offline id.
    QCoro::Task<> getImages();
    // The "Delete Entry" confirmation of a slot; OK starts its delete.
    void picOneDeleteDialog(QPointer<QObject> context);
    void picTwoDeleteDialog(QPointer<QObject> context);
    void picThreeDeleteDialog(QPointer<QObject> context);
    // A stored photo of an edited entry leaves the table at once (right
    // "rwd"); any other only leaves the list.
    QCoro::Task<> picOnedlt();
    QCoro::Task<> picTwodlt();
    QCoro::Task<> picThreedlt();
    // The entry's photo records from the service, stored, the list read
    // again, and the photo of slot "1", "2" or "3" downloaded ("" for none).
    // The slot's busy flag is on meanwhile and off at the end in every case.
    QCoro::Task<> getTrxImagesById(QString slot);
    // ---- end of photos ----

signals:
    void exitConfirmationRequested(QPointer<QObject> context);
    // The picker over the form opens, and closes once a party is taken;
    // StockPartyDialog::install connects both.
    void partyDialogRequested(QPointer<QObject> context);
    void partyDialogCloseRequested();
};
