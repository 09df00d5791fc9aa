// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appclock.h>
#include <cashmodel.h>
#include <contactsmodels.h>
#include <imagemodel.h>
#include <openingstepservice.h>
#include <reportperiodservice.h>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>

#include <QCoro/QCoroTask>

// The cash register's state: the day book of a period, the open day, the
// entry editor, the entry details and which panes stand beside the day list.
// Panes read its fields, write through its operations and repaint on
// changed(). The operations live in one .cpp per area.
class CashReportService : public QObject, public OpeningStepService, public ReportPeriodService
{
    Q_OBJECT

public:
    explicit CashReportService(QObject *parent = nullptr);
    ~CashReportService() override;

    // ---- The screen as a whole (cashreportservice.cpp) ----
    // Emits changed() unless disposed.
    void notifyListeners();
    // Ends change notification for good; the screen's teardown calls it.
    void dispose();
    bool isDisposed() const { return m_disposed; }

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
    double runningBalance = 0;
    double runningIn = 0;
    double runningOut = 0;
    QString listSearchController;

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
    QString dayBalanceText;
    QColor dayBalanceColour = QColor::fromRgba(0xFF9494B8);
    QString dayInText;
    QString dayOutText;
    int dayEntryCount = 0;
    QString daySearchController;
    bool daySearchActive = false;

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
    QCoro::Task<> getCashRegisterPaginatedByBusinessId();
    // ---- end of first download ----

    // ---- Editor: state, calculator, party picker, loading (cashreportservice_editor.cpp) ----
    QString amountController;
    QString historyController;
    QString resultController;
    bool amountFocus = false;
    bool showHistory = false;
    bool invalidAmount = false;
    double calcValue = 0.0;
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

    QCoro::Task<> setData(QString cashId, QString businessId, QString colour, QString mode,
                          QString dateText, QPointer<QObject> context);
    void resetData();
    QCoro::Task<> getCashEntry();
    QCoro::Task<> getitemCount();
    // Subscribes the editor's handler to "addItems".
    void itemsService();
    void clearSearch();
    // ---- end of editor ----

    // ---- Save and edit save (cashreportservice_save.cpp) ----
    bool saving = false;
    QCoro::Task<> Cash_InOut_btnSaveClick(QPointer<QObject> context);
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

    QCoro::Task<> getImages();
    QCoro::Task<> Cash_InOut_showSavedImages();
    // Stores the editor's new photos and the removals under the saved row.
    QCoro::Task<> saveImagesPath(QString ownerId, QString ownerRecordPath, QString saveTime);
    QCoro::Task<> cashDetails_showSavedImages();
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

    QCoro::Task<> cashDetails_get(QString id, QPointer<QObject> context);
    QCoro::Task<> cashDetails_getData();
    void CancleshowCash_details();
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
    void changed();

private:
    bool m_disposed = false;
};
