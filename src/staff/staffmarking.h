// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "staffsheetstate.h"

#include <staffmodel.h>

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// The attendance writes of the staff book, once for both panes: present,
// absent, all present, paid holiday, late fine and overtime. A pane hands in
// how its rows name the member, the day's mark and the day (Mapping) and what
// reloads it; each change ends with that reload and the staff upload started.
// Right checks and sheet checks stay with the pane's service.
class StaffMarking : public QObject
{
    Q_OBJECT

public:
    // How a pane's row reads: the board's rows are members joined with the
    // shown day's mark, the ledger's rows are days of one member.
    struct Mapping
    {
        enum class Pane { Board, Ledger };
        Pane pane = Pane::Board;
        QString shownDay;  // board: the day shown, "yyyy-MM-dd"
        QString staffPath; // ledger: the member's record path

        static Mapping board(const QString &shownDay);
        static Mapping ledger(const QString &staffPath);

        QString staffId(const StaffModel &row) const;
        // The day's attendance id; empty when the day is unmarked.
        QString attendanceId(const StaffModel &row) const;
        QString day(const StaffModel &row) const;
        QString recordPath(const StaffModel &row) const;
        bool isUnmarked(const StaffModel &row) const { return attendanceId(row).isEmpty(); }
        // The row with the day fields and the id of a stored mark.
        StaffModel withMark(StaffModel row, const StaffModel &mark) const;
    };

    StaffMarking(std::function<Mapping()> mapping, std::function<void()> reload,
                 QObject *parent = nullptr);

    // Where new offline ids come from (tests); ParentClass::newOfflineId when empty.
    static inline std::function<QString()> offlineIds;

    // The operations. They complete when their writes are done.
    QCoro::Task<> markPresnt(StaffModel row);
    QCoro::Task<> markAbsent(StaffModel row);
    QCoro::Task<> addPaid(StaffModel row);
    QCoro::Task<> addLate(StaffModel row, StaffSheetState::Entry entry);
    QCoro::Task<> addOver(StaffModel row, StaffSheetState::Entry entry);
    // Every listed row present, then one reload and one upload.
    QCoro::Task<> markAllPresent(QList<StaffModel> rows);

    // The shared steps, `recordPath` the member's. Each answers whether it
    // wrote (a new row's id); all but the mark-all steps reload and start the
    // upload after a write.
    qint64 markAttandance(const StaffModel &row, const QString &mode, const QString &workingHours,
                          const QString &amount, const QString &recordPath,
                          const QString &offlineId);
    bool markAttandanceUpdate(const StaffModel &row, const QString &mode,
                              const QString &attendanceId, const QString &workingHours);
    bool PaidLeaves(const StaffModel &row);
    bool addLateFine(const StaffModel &row, const QString &hoursText, const QString &minutesText,
                     double amount);
    bool addOverSalary(const StaffModel &row, const QString &hoursText,
                       const QString &minutesText, double amount);
    qint64 markAttandanceAll(const StaffModel &row, const QString &workingHours,
                             const QString &recordPath, const QString &offlineId);
    bool markAttandanceUpdateAll(const StaffModel &row, const QString &attendanceId,
                                 const QString &workingHours);

private:
    enum class After { ReloadAndUpload, Nothing };
    // The day's live mark as stored now, when the row was read before it was made.
    bool takeStoredMark(StaffModel &row, const Mapping &mapping) const;
    qint64 insertRow(const StaffModel &row, const QString &mode, const QString &workingHours,
                     const QString &amount, const QString &memberPath, const QString &offlineId,
                     After after);
    bool updateRow(const StaffModel &row, const QString &mode, const QString &attendanceId,
                   const QString &workingHours, After after);
    bool writeEntry(const StaffModel &row, const QString &attendanceId, const QString &time,
                    double amount, bool isLateFine, After after);
    QCoro::Task<> addEntry(StaffModel row, StaffSheetState::Entry entry, bool isLateFine);
    void finish();
    QString newId() const;

    // A mark the database did not take: the book's not-saved toast, once per
    // tap (a pass over every member shows it once, at its end).
    void notSaved(const QString &attendanceId);

    bool m_inPass = false;
    bool m_passFailed = false;
    std::function<Mapping()> m_mapping;
    std::function<void()> m_reload;
};
