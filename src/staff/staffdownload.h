// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <pagewalker.h>

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

struct PageStep;

// The first download of a business's staff book on this device: every page
// of its members, then member by member the pages of their attendance, then
// of their salary payments, each page merged before the next is asked for;
// then the download flag. The staff home starts it when `staffDone` is not
// set; it lives as long as that service and stops when the service goes. At
// most one runs per business: a second start waits for the running one.
class StaffDownload : public QObject
{
    Q_OBJECT

public:
    // `service` is the staff home, the download's parent.
    explicit StaffDownload(QObject *service);
    ~StaffDownload() override;

    bool loading = false;
    // The member of `downloadedStaff` whose pages are being fetched.
    int downloadIndex = 0;
    // The members the staff pages stored or changed, in page order.
    QList<CommonModel> downloadedStaff;

    // The error sheet with Retry, which runs the service's opening step
    // again; the service sets it.
    std::function<void()> showErrorSheet;

    // The download of the current business: loading set, the lists emptied,
    // the first staff page asked for.
    void start();
    // Whether a download of `businessId` runs now.
    static bool runsFor(const QString &businessId);

    QCoro::Task<> getStaffPaginatedByBusinessId();
    QCoro::Task<> getStaffPaginatedByBusinessIdPagination(QString link);
    QCoro::Task<bool> saveStaff(QJsonArray records);
    QCoro::Task<> getAttendancePaginatedByStaffId();
    QCoro::Task<> getAttendancePaginatedByStaffIdPagination(QString link);
    QCoro::Task<bool> saveAttendance(QJsonArray records);
    QCoro::Task<> getSalaryPaginatedByStaffId();
    QCoro::Task<> getSalaryPaginatedByStaffIdPagination(QString link);
    QCoro::Task<bool> saveSalary(QJsonArray records);
    // After a 401: renews the login token and runs the named step again.
    QCoro::Task<> refreshToken(QString step, QString link);
    // The error sheet with Retry; the download ends.
    void dismissProgressDialog();
    // The end: `staffDone` stored, the board loaded again.
    QCoro::Task<> reloadData();

    enum class Kind { Staff, Attendance, Salary };

signals:
    // `loading` changed or a pass moved on: the staff home notifies.
    void changed();
    // `staffDone` is stored: the staff home runs its opening step again.
    void finished();
    // The download ended, with `staffDone` stored or not.
    void ended(bool done);

private:
    // A member's first attendance or salary page, or the pass's end.
    QCoro::Task<> firstMemberPage(Kind kind);
    // Asks for one page: a first page (`link` empty) or the one at `link`.
    QCoro::Task<> askPage(Kind kind, QString address, QString link, QString endpoint = {});
    // How a page step of `kind` takes its answer (the first page reports
    // failures under `endpoint`).
    PageStep pageStep(Kind kind, QString endpoint);
    // A page step's ending other than 200, 401 and 404 (no answer included).
    void failPage(Kind kind, const DownloadPage &page, const QString &link, const QString &endpoint);
    // The pass of `kind` is done with the current member.
    void memberDone(Kind kind);
    // Clears `loading` and gives the business free for another download.
    void end(bool done);
    // Waits for the running download of this business.
    void follow(StaffDownload *running);
    QString memberServerId() const;

    QString m_business;
    PageWalker m_pages{this};
};
