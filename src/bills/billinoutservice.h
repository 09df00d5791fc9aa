// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <amountfield.h>
#include <contactsmodels.h>
#include <imagemodel.h>
#include <notifier.h>
#include <partysearch.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>

#include <QCoro/QCoroTask>

#include <array>
#include <optional>

// The invoice editor's state: one instance lives as long as the editor pane.
// It holds the amount with its calculation line, the picked lines (in
// ParentClass::selectedItemsINOUt), the settlement in cash or on credit with a
// party, the photos, the bill number, the date and the time, and it saves the
// invoice with everything that hangs on it. The pane reads its fields, writes
// through its operations and repaints on changed(). One .cpp per area.
class BillInOutService : public Notifier
{
    Q_OBJECT

public:
    explicit BillInOutService(QObject *parent = nullptr);
    ~BillInOutService() override;

    // ---- State, filling and the bus (billinoutservice.cpp) ----
    bool isSaved = false;
    bool isSaving = false;
    std::array<bool, 2> cashCredit{false, false}; // Cash, Credit
    bool showCalc = false;
    bool invalidAmount = false;
    QString types;
    QString color;
    QString invoiceId;
    QString invoicePath;
    QString linkPath;
    qint64 billNumber = 0;
    QString entryDate;
    QString date;
    QString time;
    QString day;
    QString month;
    QDateTime pickedDate;
    QDate dateOnly;
    QString dateLabel = QStringLiteral("Text");
    QTime timeOfDay;
    QString saveTime;
    QString amountController;
    QString historyController;
    QString resultController;
    QString detailsController;
    QString billController;
    // Moves on each time the amount field is to take the keyboard focus (and
    // its cursor the end of the text).
    int amountFocus = 0;
    double runningResult = 0;
    // The calculator over the fields above; a plain figure is bounded, an
    // expression once evaluated.
    AmountField amountField{{.text = amountController,
                             .line = historyController,
                             .result = resultController,
                             .carried = runningResult,
                             .rowVisible = showCalc,
                             .invalid = invalidAmount,
                             .focus = amountFocus},
                            {.bound = AmountCalculator::Bound::PlainOnly,
                             .cutShort = AmountField::CutShort::CarriesEarlier},
                            this};
    int itemCount = 0;
    bool isCash = false;
    bool isCredit = false;
    bool wasCash = false;
    bool wasCredit = false;
    bool partyChanged = false;
    bool isNewParty = false;
    QString partyId;
    QString partyFbId;
    QString partyName;
    QString partyPhone;
    QString originalPartyId;
    QString partyLabel;
    QString partyPath;
    bool showParty = false;
    QPointer<QObject> context;

    // The business the editor works for and the login phone kept for the run
    // (without a leading "+").
    QString businessId;
    QString loginPhone;

    // Only the colour, the mode and the invoice id are used.
    QCoro::Task<> setData(QString partyId, QString phone, QString colour, QString origin,
                          int type, QString mode, QString tId, QPointer<QObject> context);
    QCoro::Task<> getTransaction();
    void resetData();
    void clearItemx();
    // "editBill" and "addItems".
    void startListenEditt();
    void itemsService();
    QCoro::Task<> getItemCount();
    void topTexts(double value);
    // The editor's close control: the whole "editBill" topic goes, then
    // "cancelInout" "true".
    void closeEditor();
    // After a new invoice's save: every field back to its value at
    // construction (date and time taken now), no lines, and the new-mode fill.
    void reopenNew();
    // One "editBill" message (the topic's handler).
    void onEditBill(const QString &message);
    // ---- end of state ----

    // ---- Save (billinoutservice_save.cpp) ----
    QCoro::Task<> btnSaveClick();
    void completeTrx();
    QCoro::Task<> showCorrectMark();
    QCoro::Task<> saveImagesPath(qint64 ownerId, QString ownerPath, QString time);
    // ---- end of save ----

    // ---- Amount calculator (billinoutservice_calc.cpp) ----
    void onChange(const QString &text);
    // Enter: nothing, and no change, when the text is neither an expression
    // nor a number.
    std::optional<double> evalExpression(const QString &text);
    QString calculate_history();
    void backSpace();
    // ---- end of amount calculator ----

    // ---- Date and time (billinoutservice_dates.cpp) ----
    // The date fields (dateOnly, dateLabel, day, month, date, entryDate) from
    // pickedDate and time.
    void fillDateFields();
    void setTime(const QString &time);
    QCoro::Task<> selectedDate();
    // The date picker's day (at midnight), then the date fields.
    void setPickedDate(QDate day);
    // The time picker's time, then the time text with the current second.
    void setTimeOfDay(QTime picked);
    // The typed details and bill number; the form shows what it typed.
    void setDetails(const QString &text) { detailsController = text; }
    void setBill(const QString &text) { billController = text; }
    // ---- end of date and time ----

    // ---- Party picker (billinoutservice_party.cpp) ----
    bool addingParty = false;
    bool searching = false;
    QString searchController;
    QString mobileController;
    void setMobile(const QString &text) { partySearch->setPhone(text); }
    QList<ContactsModels> shownParties;
    QList<ContactsModels> allParties;
    // The picker's search over the fields above; a choice lands in UserSelected.
    PartySearch *partySearch = new PartySearch({.query = searchController,
                                                .phone = mobileController,
                                                .all = allParties,
                                                .shown = shownParties,
                                                .clearVisible = searching,
                                                .adding = addingParty},
                                               {}, this);

    void seletedCash(int index, QPointer<QObject> context);
    void partyDialog(QPointer<QObject> context);
    void filterSearchResults(const QString &text);
    void clearSearch();
    void AddClick();
    // "Continue": false, with "Name required!", without a name.
    bool continueNewParty();
    void UserSelected(const QString &name, const QString &id, const QString &fbId,
                      const QString &phone, QPointer<QObject> context = {});
    void clearparty();
    // ---- end of party picker ----

    // ---- Photos (billinoutservice_photos.cpp) ----
    QList<ImageModel> images;
    QString file1;
    QString file2;
    QString file3;
    bool downloading = false;

    QCoro::Task<> getImages();
    QCoro::Task<> showSavedImages();
    void picOneDeleteDialog(QPointer<QObject> context);
    void picTwoDeleteDialog(QPointer<QObject> context);
    void picThreeDeleteDialog(QPointer<QObject> context);
    QCoro::Task<> picOnedlt();
    QCoro::Task<> picTwodlt();
    QCoro::Task<> picThreedlt();
    QCoro::Task<> donwnload1(ImageModel photo);
    QCoro::Task<> donwnload2(ImageModel photo);
    QCoro::Task<> donwnload3(ImageModel photo);
    // ---- end of photos ----

signals:
    // The "Select Party" dialog over the editor opens, and closes on a pick.
    void partyDialogRequested(QPointer<QObject> context);
    void partyDialogCloseRequested();
};
