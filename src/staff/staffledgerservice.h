// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "staffsheetstate.h"

#include <notifier.h>
#include <staffmodel.h>

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

// One member's month in the staff ledger pane: a row per listed day, newest
// first, the month's present, absent and paid-holiday counts, the weekday
// search and the month moves; its marks go through the shared StaffMarking
// with the ledger's reading of a day row. One service per open pane.
class StaffBoardModel;
class StaffMarking;

class StaffLedgerService : public Notifier, public StaffSheetState
{
    Q_OBJECT

public:
    explicit StaffLedgerService(QObject *parent = nullptr);
    ~StaffLedgerService() override;

    bool busy = false;
    bool searching = false;
    QString searchField;
    bool atCurrentMonth = false;
    QList<StaffModel> dayList;
    QList<StaffModel> allDays;
    QString absentCount;
    QString presentCount;

    QString staffId;
    QString staffWorkingHour;
    QString staffJoiningDate;
    QString staffTimePeriod;
    QString staffSalary;
    QString staffPath;

    QString shownMonthText;
    QString monthStart;
    QString monthEnd;
    int absentTotal = 0;
    int presentTotal = 0;
    int paidTotal = 0;
    StaffModel selectedStaff;

    // The member's name as stored; the pane does not show it.
    QString name() const { return m_name; }
    // The rows of dayList as the pane's list shows them; reset once per change.
    StaffBoardModel *model() const { return m_model; }
    StaffMarking *marking() const { return m_marking; }

    // The month (staffledgerservice_month.cpp).
    QCoro::Task<> onCreate(StaffModel staff);
    QCoro::Task<> getData();
    void calculateTop();
    void filterSearchResults(const QString &text);
    void clearSearch();
    QCoro::Task<> dateBack();
    QCoro::Task<> dateNext();
    void setLoadingTrue();
    void setLoadingFalse();
    // Builds requested so far; a build works on only while it is the last.
    quint64 buildGeneration() const { return m_buildGeneration; }

    // The bus (staffledgerservice.cpp): "showAttandances" loads that member,
    // "updateView" starts the kept member again at the current month.
    void startListen();
    void updateData();

    // Marking (staffledgerservice.cpp); the pane checks the right first.
    QCoro::Task<> markPresnt(StaffModel row);
    QCoro::Task<> markAbsent(StaffModel row);
    QCoro::Task<> markAllPresent();
    QCoro::Task<> addPaid(StaffModel row);
    // The sheets' buttons: their time and wage checks, then the entry.
    QCoro::Task<> addLate(StaffModel row);
    QCoro::Task<> addOver(StaffModel row);
    // The day sheets' rates and prefills, on the row's day.
    QCoro::Task<bool> getSalary(StaffModel row);
    QCoro::Task<> getLateFine(StaffModel row);
    QCoro::Task<> getifOverTime(StaffModel row);
    // A day row's menu after the pane's right check: the sheet fields and
    // rates, then daySheetRequested.
    QCoro::Task<> dayMenu(StaffModel row);

signals:
    // The day menu is ready: the pane opens the day sheet for the row.
    void daySheetRequested(const StaffModel &row);
    // A sheet's save passed its checks: the open sheet closes.
    void closeSheets();

private:
    QCoro::Task<> moveMonth(int months);
    StaffModel dayRow(const QDate &day, const StaffModel &entry) const;
    void showDays();
    QCoro::Task<> addEntry(StaffModel row, bool lateFine);

    QString m_name;
    quint64 m_buildGeneration = 0;
    StaffBoardModel *m_model = nullptr;
    StaffMarking *m_marking = nullptr;
};
