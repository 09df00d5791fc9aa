// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The staff book of the second download chain: the members of every business,
// then the attendance days and the salary payments of every stored member.
#include "loginservice.h"

#include <mergesupport.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <session.h>

namespace {

const LoginService::PagedStep kStaff{
    "staff", "staffPage", "/staff/getStaffPaginatedByBusinessId/", &LoginService::saveStaff,
    &LoginService::getStaffPaginatedByBusinessId,
    &LoginService::getStaffPaginatedByBusinessIdPagination};
const LoginService::PagedStep kAttendance{
    "attendance", "attendancePage", "/attendance/getAttendancePaginatedByStaffId/",
    &LoginService::saveAttendance, &LoginService::getAttendancePaginatedByStaffId,
    &LoginService::getAttendancePaginatedByStaffIdPagination};
const LoginService::PagedStep kSalary{
    "salary", "salaryPage", "/salary/getSalaryPaginatedByStaffId/", &LoginService::saveSalary,
    &LoginService::getSalaryPaginatedByStaffId,
    &LoginService::getSalaryPaginatedByStaffIdPagination};

qint64 wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : -1;
}

// The entry at `index` as the merges' parent: a business of businessList, or a
// member of staffList (whose businessId is its business's local id). Both
// carry the record path in fbKey.
MergeSupport::Context parentContext(const QList<CommonModel> &list, int index, bool member)
{
    MergeSupport::Context context;
    context.road = MergeSupport::Road::LoginDownload;
    context.ownDeviceId = AppSharedPref::getInfo(QStringLiteral("deviceId"));
    if (index < 0 || index >= list.size())
        return context;
    const CommonModel &entry = list.at(index);
    context.parent.id = wholeNumber(entry.id);
    context.parent.businessId = member ? wholeNumber(entry.businessId) : context.parent.id;
    context.parent.fbId = entry.fbKey.isEmpty() ? entry.fbId : entry.fbKey;
    context.parent.serverId = entry.serverId.value_or(QString());
    return context;
}

QString staffServerIdAt(const QList<CommonModel> &list, int index)
{
    return list.at(index).serverId.value_or(QString());
}

} // namespace

// ---- Staff ------------------------------------------------------------------

QCoro::Task<> LoginService::getStaffPaginatedByBusinessId()
{
    progressText = QStringLiteral("80");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= businessList.size()) {
        // Link repair sets downloadIndex back itself.
        reRefClients();
        co_return;
    }
    const QString serverId = staffServerIdAt(businessList, downloadIndex);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(
        PageWalker::First, HostSettings::restV2() + QLatin1String(kStaff.endpoint) + serverId);
    if (!self)
        co_return;
    takePagedAnswer(kStaff, page, {}, serverId);
}

QCoro::Task<> LoginService::getStaffPaginatedByBusinessIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::Further, pageAddress);
    if (!self)
        co_return;
    takePagedAnswer(kStaff, page, pageAddress, {});
}

bool LoginService::saveStaff(const QJsonArray &records)
{
    QList<MergeSupport::Parent> stored;
    const MergeSupport::PageResult page =
        SQLHelper::mergeStaffPage(records, parentContext(businessList, downloadIndex, false), &stored);
    if (!page.committed)
        return false;
    for (const MergeSupport::Parent &member : stored) {
        CommonModel entry;
        entry.id = QString::number(member.id);
        entry.serverId = member.serverId;
        entry.fbKey = member.fbId;
        entry.businessId = QString::number(member.businessId);
        staffList.append(entry);
    }
    return true;
}

// ---- Attendance -------------------------------------------------------------

QCoro::Task<> LoginService::getAttendancePaginatedByStaffId()
{
    progressText = QStringLiteral("90");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= staffList.size()) {
        downloadIndex = 0;
        getSalaryPaginatedByStaffId();
        co_return;
    }
    const QString serverId = staffServerIdAt(staffList, downloadIndex);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::First,
        HostSettings::restV2() + QLatin1String(kAttendance.endpoint) + serverId);
    if (!self)
        co_return;
    takePagedAnswer(kAttendance, page, {}, serverId);
}

QCoro::Task<> LoginService::getAttendancePaginatedByStaffIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::Further, pageAddress);
    if (!self)
        co_return;
    takePagedAnswer(kAttendance, page, pageAddress, {});
}

bool LoginService::saveAttendance(const QJsonArray &records)
{
    // A record the merge cannot take is skipped and logged there; the walk goes
    // on. A page the database did not keep stops it.
    return SQLHelper::mergeAttendancePage(records, parentContext(staffList, downloadIndex, true)).committed;
}

// ---- Salary -----------------------------------------------------------------

QCoro::Task<> LoginService::getSalaryPaginatedByStaffId()
{
    if (downloadIndex < 0 || downloadIndex >= staffList.size()) {
        // The end of the download.
        progressText = QStringLiteral("100");
        notifyListeners();
        AppSharedPref::saveInfo(QStringLiteral("phone"), loginNumber);
        Session::phone = AppSharedPref::getInfo(QStringLiteral("phone"));
        finaliseLogin();
        co_return;
    }
    const QString serverId = staffServerIdAt(staffList, downloadIndex);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::First,
        HostSettings::restV2() + QLatin1String(kSalary.endpoint) + serverId);
    if (!self)
        co_return;
    takePagedAnswer(kSalary, page, {}, serverId);
}

QCoro::Task<> LoginService::getSalaryPaginatedByStaffIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::Further, pageAddress);
    if (!self)
        co_return;
    takePagedAnswer(kSalary, page, pageAddress, {});
}

bool LoginService::saveSalary(const QJsonArray &records)
{
    // A record the merge cannot take is skipped and logged there; the walk goes
    // on. A page the database did not keep stops it.
    return SQLHelper::mergeSalaryPage(records, parentContext(staffList, downloadIndex, true)).committed;
}
