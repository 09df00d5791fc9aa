// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "staffsheetstate.h"

#include <commonmodel.h>
#include <notifier.h>
#include <openingstepservice.h>
#include <staffmodel.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StaffBoardModel;
class StaffDownload;
class StaffMarking;

// The staff book section's state: the attendance board of one day, the kept
// member, the pane flags, the day sheets' rates and fields (StaffSheetState)
// and the first download. Marks go through the shared StaffMarking with the
// board's reading of a row.
class StaffHomeService : public Notifier, public OpeningStepService, public StaffSheetState
{
    Q_OBJECT

public:
    explicit StaffHomeService(QObject *parent = nullptr);
    ~StaffHomeService() override;

    StaffModel selectedStaff;
    QList<StaffModel> allStaff;
    QList<StaffModel> staffList;
    QString presentCount;
    QString absentCount;
    QString shownDate; // "EEE, dd MMM yy"
    QString shownDay;  // "yyyy-MM-dd"
    bool atToday = false;
    QString searchField;
    bool searching = false;
    bool markingAll = false;
    bool loading = false;
    bool showAddStaff = false;
    bool showLedger = false;
    bool showGiveSalary = false;

    // The first download (staffhomeservice_download.cpp): its steps and
    // position are StaffDownload's; `loading` follows it.
    StaffDownload *download();

    // The rows shown, for the board's list: one reset per reload or search.
    StaffBoardModel *boardModel() const { return m_model; }
    StaffMarking *marking() const { return m_marking; }

    // Start and full reload: today's board, or the first download.
    QCoro::Task<> onCreate();
    // The no-connection sheet's Retry.
    void runOpeningStep() override;
    // Reload of the shown day after a mark (tells an open ledger), after a day move.
    void updateList();
    void updateListBack();
    void dateNext();
    void dateBack();
    void filterSearchResults(const QString &text);
    void clearSearch();
    void selectStaff(const StaffModel &row);
    void showAttandance();
    void showSalary();
    void showAddStaffPane();
    void startListen();
    void cancelView();

    // Marking (the board checks the right itself).
    QCoro::Task<> markPresnt(StaffModel row);
    QCoro::Task<> markAbsent(StaffModel row);
    QCoro::Task<> markAllPresent();
    QCoro::Task<> addPaid(StaffModel row);
    // The sheets' buttons: their time and wage checks, then the entry.
    QCoro::Task<> addLate(StaffModel row);
    QCoro::Task<> addOver(StaffModel row);

    // The day sheets' rates and prefills, on the shown day.
    QCoro::Task<bool> getSalary(StaffModel row);
    QCoro::Task<> getLateFine(StaffModel row);
    QCoro::Task<> getifOverTime(StaffModel row);
    // A row's day menu: the right check, the sheet fields and rates, then
    // daySheetRequested.
    QCoro::Task<> dayMenu(StaffModel row);

    // The first download of the book's pages (staffhomeservice_download.cpp).
    QCoro::Task<> getStaffPaginatedByBusinessId();

signals:
    // The no-network dialog over the window (the kit's NetworkBottomSheet).
    void networkSheetRequested(QObject *context, std::optional<QString> value);
    // The day menu is ready: the screen opens the day sheet for the row.
    void daySheetRequested(const StaffModel &row);
    // A sheet's save passed its checks: the open sheet closes.
    void closeSheets();

private:
    void reload(bool tellLedger);
    // The members listed on the shown day, in the query's order.
    void listForDay();
    void showRows();
    QCoro::Task<bool> canMark();

    StaffBoardModel *m_model = nullptr;
    StaffMarking *m_marking = nullptr;
    QList<StaffModel> m_listed;
};
