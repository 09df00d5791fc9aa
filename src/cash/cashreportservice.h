// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <amountfield.h>
#include <appclock.h>
#include <cashmodel.h>
#include <contactsmodels.h>
#include <imagemodel.h>
#include <notifier.h>
#include <openingstepservice.h>
#include <pagewalker.h>
#include <partysearch.h>
#include <reportperiodservice.h>
#include <tokenrenewal.h>

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <optional>

class CashDayEntryModel;
class CashDayRowModel;

// The cash register's state: the day book of a period, the open day, the
// entry editor, the entry details and which panes stand beside the day list.
// Panes read its fields, write through its operations and repaint on
// changed(). The operations live in one .cpp per area.
class CashReportService : public Notifier, public OpeningStepService, public ReportPeriodService
{
    Q_OBJECT

public:
    explicit CashReportService(QObject *parent = nullptr);
    ~CashReportService() override;

    // ---- The screen as a whole (cashreportservice.cpp) ----
    // Empties ParentClass::selectedItems and notifies.
    void clearList();

    // Pane flags and markers.
    bool downloading = false;
    bool loading = false;
    bool showDayPane = false;
    bool showDetails = false;
    bool showEditor = false;
    bool showDayPdf = false;
    bool showReportPdf = false;
    bool value = false;
    QString dayPaneMark;
    QPointer<QObject> context;
    QString editorColour;
    QString detailPaneEntryId;
    QString reportTitle;
    bool reportDetailed = false;
    bool partySearchActive = false;
    // ---- end of the screen as a whole ----

    // ---- Day book (cashreportservice_daybook.cpp) ----
    // A cash balance (out minus in) as shown: the prefix and the absolute
    // value, grey at 0, red above, green below.
    static QString balanceText(double balance);
    static QColor balanceColour(double balance);

    // The opening step: this month's days, or their first download.
    QCoro::Task<> getData();
    // The no-connection sheet's Retry.
    void runOpeningStep() override;
    void get(QPointer<QObject> context);

    QString businessId;
    // The period the day book covers ("yyyy-MM-dd"; the labels "dd MMM yy").
    QString startDate;
    QString endDate;
    QString startLabel;
    QString endLabel;
    QString periodName = QStringLiteral("This Month");
    QString periodLabel;
    QDateTime periodFrom;
    QDateTime periodTo;

    QList<CashModel> dayRowsAscending;
    QList<CashModel> dayRows; // newest first
    // The day list's rows: dayRows. A build of another period resets them;
    // the build after a save or a delete makes again the rows of the day it
    // changed and of every later day, whose cash in hand moved with it.
    CashDayRowModel *dayRowModel() const { return m_dayRowModel; }
    double runningBalance = 0;
    double runningIn = 0;
    double runningOut = 0;
    QString listSearchController;
    // Moves on at every build; a build that finds it moved stops unpublished.
    quint64 dayBookGeneration = 0;

    // Labels both ends, then rebuilds the day book for the period.
    QCoro::Task<> loadDateWiseData(QPointer<QObject> context);
    QCoro::Task<> loadData(QPointer<QObject> context);
    void setLoadingTrue();
    void setLoadingFalse();
    QCoro::Task<> singleDate(QDate day, QPointer<QObject> context);
    // The week of `day` by the reports' rule (ReportFilters).
    QDate getFirstDayOfWeek(QDate day) const;
    QDate getLastDayOfWeek(QDate day) const;

    // The report-duration dialog's view of the period.
    Fields periodFields() override;
    QObject *periodOwner() override { return this; }
    void periodReload() override;
    void dateWiseReload() override;
    void fullReload() override;
    void singleDate(QDate day) override;
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override;
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override;
    // "first,last" day of the business's live cash entries; "" when none.
    QCoro::Task<QString> firstAndLastEntry() override;
    void notifyPeriodListeners() override { notifyListeners(); }
    // ---- end of day book ----

    // ---- One day (cashreportservice_day.cpp) ----
    QString dayBusinessId;
    QString day;
    bool dayLoading = false;
    QString dayDateLabel;
    QString dayTitle;
    QString dayEmptyMessage;
    QList<CashModel> dayEntries;    // shown, newest first
    QList<CashModel> dayEntriesAll; // the whole day, newest first
    // The open day's rows: dayEntries. A read of a day, and a search that
    // shows other entries, reset them; the read after a save inserts or
    // replaces the saved entry's row, a delete removes its row, and the
    // newer entries' running balances follow in place.
    CashDayEntryModel *dayEntryModel() const { return m_dayEntryModel; }
    QString dayBalanceText;
    QColor dayBalanceColour = QColor::fromRgba(0xFF9494B8);
    QString dayInText;
    QString dayOutText;
    int dayEntryCount = 0;
    QString daySearchController;
    bool daySearchActive = false;
    // Moves on at every read of a day; an older read stops unpublished.
    quint64 dayGeneration = 0;

    void showPreDate(QString day, QPointer<QObject> context);
    QCoro::Task<> preDate_get(QPointer<QObject> context, QString businessId, QString day);
    QCoro::Task<> preDate_getData();
    QCoro::Task<> preDate_setTotals();
    void preDate_setLoadingTrue();
    void preDate_setLoadingFalse();
    void preDate_Search(const QString &text);
    void preDate_clearSearch();
    void showCashInoutGreen();
    void showCashInoutRed();
    void showCash_details(const QString &id);
    // ---- end of one day ----

    // ---- First download (cashreportservice_download.cpp) ----
    // The business's cash entries page by page; each page is stored before the
    // next is asked for. Ends in reloadData or, once, in dismissProgressDialog.
    QCoro::Task<> getCashRegisterPaginatedByBusinessId();
    QCoro::Task<> getCashRegisterPaginatedByBusinessIdPagination(QString pageUrl);
    // One page in one transaction; a record that cannot be stored is skipped.
    // False when the page was not kept.
    QCoro::Task<bool> saveCashRegister(QJsonArray records);
    // After a 401: "cash" asks the first page again, "cashPage" pageUrl.
    QCoro::Task<> refreshToken(QString stepName, QString pageUrl);
    // The successful end: the book marked downloaded, the day book built.
    QCoro::Task<> reloadData();
    // The failure end: the error form of the network sheet, whose Retry starts
    // the opening step again.
    void dismissProgressDialog();
    // The sheet is the day book's networkSheetRequested.
    PageWalker cashPages{this};
    // The page whose 401 was answered with a renewal ("" the first page).
    PageRenewal renewedPage;
    // ---- end of first download ----

    // ---- Editor: state, calculator, party picker, loading (cashreportservice_editor.cpp) ----
    QString amountController;
    QString historyController;
    QString resultController;
    // Moves on each time the amount field is to take the keyboard focus.
    int amountFocus = 0;
    bool showHistory = false;
    bool invalidAmount = false;
    double calcValue = 0.0; // carried from one calculation, and one opening, to the next
    // The calculator over the fields above; "^" is a power.
    AmountField amountField{{.text = amountController,
                             .line = historyController,
                             .result = resultController,
                             .carried = calcValue,
                             .rowVisible = showHistory,
                             .invalid = invalidAmount,
                             .focus = amountFocus},
                            {.operators = AmountCalculator::Operators::WithPower},
                            this};
    QString detailsController;
    QString billNoController;
    QString partyLabel;
    QTime entryTime;
    QString timeText;
    QString dateText;
    QString entryDateTime;
    QString editorMode;
    QString editorBusinessId;
    QString editCashId;
    QString editRecordPath;
    QString loadedPartyId;
    static inline QString loadedEntryLink;
    QString entryColour;
    int itemCount = 0;
    bool showSavedMark = false;

    // The party picker.
    QList<ContactsModels> allParties;
    QList<ContactsModels> shownParties;
    QString partySearchController;
    bool addPartyMode = false;
    QString partyPhoneController;
    bool newParty = false;
    QString selectedPartyId;
    QString selectedPartyPath;
    QString selectedPartyPhone;
    // The picker's search over the fields above; a choice lands in UserSelected.
    PartySearch *partySearch = new PartySearch({.query = partySearchController,
                                                .phone = partyPhoneController,
                                                .all = allParties,
                                                .shown = shownParties,
                                                .clearVisible = partySearchActive,
                                                .adding = addPartyMode},
                                               {}, this);

    QCoro::Task<> setData(QString cashId, QString businessId, QString colour, QString mode,
                          QString dateText, QPointer<QObject> context);
    void resetData();
    QCoro::Task<> getCashEntry();
    QCoro::Task<> getitemCount();
    // Subscribes the editor's handler to "addItems".
    void itemsService();
    void closeCashInout(QPointer<QObject> context);
    // The time part of the entry ("HH:mm:ss"); the day stays.
    void setTime(const QString &time);
    // The time picker's time, kept on the minute.
    void setEntryTime(QTime picked);
    // The typed details and bill number; the form shows what it typed.
    void setDetails(const QString &text) { detailsController = text; }
    void setBillNo(const QString &text) { billNoController = text; }

    // The amount field's calculator. Typing: the result line follows the
    // text and the figure bound is checked. Enter: the expression with
    // precedence; nothing when it does not parse. The history line: left to
    // right from calcValue.
    void onChange(const QString &text);
    std::optional<double> evalExpression(const QString &text);
    QString calculate_history();
    void backSpace();

    void partyDialog(QPointer<QObject> context);
    void filterSearchResults(const QString &text);
    void clearSearch();
    void AddClick();
    void setPartyPhone(const QString &text);
    // Continue of the add-new form: false, with "Name required!", without a name.
    bool continueNewParty();
    void UserSelected(const QString &name, const QString &id, const QString &recordPath,
                      const QString &phone);
    // ---- end of editor ----

    // ---- Save and edit save (cashreportservice_save.cpp) ----
    bool saving = false;
    QCoro::Task<> Cash_InOut_btnSaveClick(QPointer<QObject> context);
    // Stores the editor's entry (a new one, or an edit) with the amount text
    // the Save button cleaned.
    // After a save without and with a party: the saved mark, the uploads, the
    // timed reloads and the editor's reopening.
    QCoro::Task<> Cash_InOut_showCorrectMark();
    QCoro::Task<> Cash_InOut_showCorrectMarktwo();
    // An edit that changes the party replaces the edited row: these mark it,
    // and the ledger entries made with it, for permanent deletion. They run
    // inside that save's transaction, after its delete-right check. Rows
    // changed, -1 on a database error.
    int Cash_InOut_deletData(QString stamp);
    int Cash_InOut_dltTrans(QString stamp);
    // ---- end of save ----

    // ---- Photos of the editor and the details (cashreportservice_photos.cpp) ----
    QList<ImageModel> editorImages; // at most 3, in slot order
    QString photoFile1;
    QString photoFile2;
    QString photoFile3;
    bool photoLoading1 = false;
    bool photoLoading2 = false;
    bool photoLoading3 = false;
    bool serverPhoto1 = false;
    bool serverPhoto2 = false;
    bool serverPhoto3 = false;
    int serverPhotoCount = -1;

    // The details pane's slots.
    QString detailPhotoFile1;
    QString detailPhotoFile2;
    QString detailPhotoFile3;
    bool detailPhotoLoading1 = false;
    bool detailPhotoLoading2 = false;
    bool detailPhotoLoading3 = false;
    bool detailServerPhoto1 = false;
    bool detailServerPhoto2 = false;
    bool detailServerPhoto3 = false;

    bool detailShowPhotos = false;
    // The entry the details' photo state belongs to, and the one whose photo
    // list the service was asked for by itself.
    QString detailPhotosOf;
    QString detailPhotosAskedFor;

    // The editor. A stored photo removed here stays in editorImages with the
    // local path "deleted" until the save writes the removal.
    QCoro::Task<> getImages();
    QCoro::Task<> Cash_InOut_showSavedImages();
    void picOneDeleteDialog(QPointer<QObject> context);
    void picTwoDeleteDialog(QPointer<QObject> context);
    void picThreeDeleteDialog(QPointer<QObject> context);
    void picOnedlt();
    void picTwodlt();
    void picThreedlt();
    // The slot's ("1", "2", "3") download control: the entry's photo list from
    // the service, then that slot's photo.
    QCoro::Task<> Cash_InOut_getTrxImagesById(QString slot);
    void Cash_InOut_hideprogress(QString slot);
    QCoro::Task<> donwnload1(ImageModel photo);
    // Photo 2 or 3, into the slot it shows in.
    QCoro::Task<> donwnload2(ImageModel photo);
    // Stores the editor's new photos and the removals under the saved row;
    // works on the list as it is when called.
    QCoro::Task<> saveImagesPath(QString ownerId, QString ownerRecordPath, QString saveTime);

    // The details pane.
    QCoro::Task<> cashDetails_showSavedImages();
    // "" for the fetch the pane starts by itself.
    QCoro::Task<> cashDetails_getTrxImagesById(QString slot);
    // A tap on the download tile of slot "1", "2" or "3".
    void cashDetails_slotAction(QString slot);
    QCoro::Task<> cashDetails_donwnload1(ImageModel photo);
    QCoro::Task<> cashDetails_donwnload2(ImageModel photo);
    QCoro::Task<> cashDetails_donwnload3(ImageModel photo);
    void cashDetails_downloed1(QString file, QString photoId, QString filePath, QString fileName);
    void cashDetails_downloed2(QString file, QString photoId, QString filePath, QString fileName);
    void cashDetails_downloed(QString file, QString photoId, QString filePath, QString fileName);
    void cashDetails_hideprogress(QString slot);
    // ---- end of photos ----

    // ---- Details and delete (cashreportservice_details.cpp) ----
    QString detailCashId;
    QString detailDateLabel;
    double detailCashIn = 0.0;
    double detailCashOut = 0.0;
    QString detailEntryDate;
    int detailPhotoCount = -1;
    QVariant detailServerId;
    QString detailLink;
    QString detailRecordPath;
    QString detailRowId;
    QString detailPartyId;
    QString detailPartyKind;
    QString detailPartyName;
    bool detailHasParty = false;
    bool detailIsBank = false;
    QString detailAccountNumber;
    QString detailBankIcon;
    bool detailPartyDeleted = false;
    int detailItemCount = 0;
    QString detailDirection;
    QColor detailAmountColour = QColor::fromRgba(0xFF9494B8);
    QString detailColour = QStringLiteral("red");
    QString detailAmountText;
    bool detailShowDetails = false;
    QString detailDetails;
    QString detailBillNumber;
    QString detailBackupText;
    QList<ImageModel> detailPhotos;
    // Moves on at every load: a load that sees another one started since stops.
    quint64 detailLoadGeneration = 0;

    // Keeps the context and the id, then reads the entry into the fields above.
    QCoro::Task<> cashDetails_get(QString id, QPointer<QObject> context);
    QCoro::Task<> cashDetails_getData();
    void cashDetails_setLoadingTrue();
    void CancleshowCash_details();

    // Edit: the right "rw", then the confirmation for an entry with a party,
    // the link rule for one without; cashDetails_openShet opens the editor.
    void cashDetails_EditTran(QPointer<QObject> context);
    void cashDetails_CashEditAndDeleteBottom(QPointer<QObject> context);
    void cashDetails_openShet();
    // The party row: a deleted party has no ledger.
    void cashDetails_nextGoLedger();

    // Delete: the right "rwd", then the confirmation; cashDetails_deletData
    // marks the entry and what hangs on it in one transaction.
    void cashDetails_DeleteTran(QPointer<QObject> context);
    void cashDetails_deleteDialog(QPointer<QObject> context);
    void cashDetails_CashDeleteBottom(QPointer<QObject> context);
    QCoro::Task<> cashDetails_deletData(QPointer<QObject> context);
    // Marks the ledger entries made with the shown entry and recomputes their
    // parties' balances; the rows changed, -1 on a database error. The caller
    // holds the transaction and uploads.
    int cashDetails_dltTrans();

    // The confirmations the pane shows over its window (detailConfirmationRequested);
    // on OK, once it has closed, the pane calls confirmDetail with the same kind.
    enum class DetailConfirmation { Delete, DeleteWithParty, EditWithParty };
    void confirmDetail(DetailConfirmation kind, QPointer<QObject> context);
    // ---- end of details ----

    // ---- Statements (cashreportservice_statements.cpp) ----
    // Day and month of the last single day picked, two figures each.
    QString dayText;
    QString monthText;
    void notePickedDay(QDate day);
    QCoro::Task<> generateExampleDocument(bool detailed);
    QCoro::Task<> preDate_generateExampleDocument();
    void closePDF();
    void cancelHomeReport();
    // ---- end of statements ----

signals:
    // The no-connection sheet (a tag) or the error sheet (none) over
    // `context`, its Retry running this service's opening step.
    void networkSheetRequested(QObject *context, std::optional<QString> tag);
    // The party picker over the editor.
    void partyPickerRequested(QPointer<QObject> context);
    void detailConfirmationRequested(CashReportService::DetailConfirmation kind,
                                     QPointer<QObject> context);

private:
    void askDetailConfirmation(DetailConfirmation kind, QPointer<QObject> context);

    // A local change of the open day's entries, which the day's next read
    // moves into its rows in place: `saved` inserted or replaced, `gone`
    // removed, the first `reach` rows made again.
    struct EntryChange
    {
        QString listed; // the day the rows held then
        QString saved;
        QString gone;
        int reach = 0;
    };

    // The day book's rows after a build of the business's dayRows
    // (cashreportservice_daybook.cpp).
    void listDays(const QString &business);
    // The open day's rows after a read of the day; `whole` when they showed
    // every entry of the day before it (cashreportservice_day.cpp).
    void listDayEntries(bool whole);
    // The change's moves; false when the rows do not come out as the read.
    bool moveChangedEntries(const EntryChange &change);
    QString openDayKey() const { return dayBusinessId + u'|' + day; }
    void noteEntryChange(EntryChange change);
    // A save stored entry `saved` on `entryDay` (a "yyyy-MM-dd ..." text),
    // in place of `replaced` when an edit stored it again.
    void noteSavedEntry(const QString &entryDay, const QString &saved, const QString &replaced);
    // The delete of entry `id` on `entryDay`: out of the open day at once.
    void dropDayEntry(const QString &id, const QString &entryDay);

    CashDayRowModel *m_dayRowModel = nullptr;
    CashDayEntryModel *m_dayEntryModel = nullptr;
    QString m_listedPeriod;   // business|first|last day the day rows hold
    QString m_changedDay;     // the earliest day a save or delete changed since
    QString m_listedDay;      // business|day the entry rows hold
    QList<int> m_keptEntries; // the positions in dayEntriesAll they show
    std::optional<EntryChange> m_entryChange;
};
