// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffdownload.h"
#include "stafflog.h"

#include <mergesupport.h>
#include <mergeslices.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <pagestep.h>
#include <parentclass.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDebug>
#include <QHash>

namespace {

const QString kStaffEndpoint = QStringLiteral("/staff/getStaffPaginatedByBusinessId/");
const QString kAttendanceEndpoint = QStringLiteral("/attendance/getAttendancePaginatedByStaffId/");
const QString kSalaryEndpoint = QStringLiteral("/salary/getSalaryPaginatedByStaffId/");

const QString kStaffStep = QStringLiteral("staff");
const QString kStaffPageStep = QStringLiteral("staffPage");
const QString kAttendanceStep = QStringLiteral("attendance");
const QString kAttendancePageStep = QStringLiteral("attendancePage");
const QString kSalaryStep = QStringLiteral("salary");
const QString kSalaryPageStep = QStringLiteral("salaryPage");

// The download running for each business.
QHash<QString, QPointer<StaffDownload>> &running()
{
    static QHash<QString, QPointer<StaffDownload>> downloads;
    return downloads;
}

QString stepName(StaffDownload::Kind kind, bool firstPage)
{
    switch (kind) {
    case StaffDownload::Kind::Staff:
        return firstPage ? kStaffStep : kStaffPageStep;
    case StaffDownload::Kind::Attendance:
        return firstPage ? kAttendanceStep : kAttendancePageStep;
    case StaffDownload::Kind::Salary:
        return firstPage ? kSalaryStep : kSalaryPageStep;
    }
    return {};
}

const char *kindName(StaffDownload::Kind kind)
{
    switch (kind) {
    case StaffDownload::Kind::Staff:
        return "staff";
    case StaffDownload::Kind::Attendance:
        return "attendance";
    case StaffDownload::Kind::Salary:
        return "salary";
    }
    return "";
}

bool kept(const MergeSupport::PageResult &result, int records, const char *what)
{
    // A record the merge cannot store is skipped and logged there; only a
    // failing database loses the page.
    if (result.skipped > 0)
        qCWarning(lcStaff) << "staff download:" << what << "records skipped:" << result.skipped
                           << "of" << records;
    return result.committed;
}

} // namespace

StaffDownload::StaffDownload(QObject *service)
    : QObject(service)
{
}

StaffDownload::~StaffDownload()
{
    // A download stops with its service; the business is free again.
    if (!m_business.isEmpty() && running().value(m_business) == this)
        running().remove(m_business);
}

bool StaffDownload::runsFor(const QString &businessId)
{
    return !running().value(businessId).isNull();
}

void StaffDownload::start()
{
    const QString business = AppSharedPref::getInfo(QStringLiteral("business_id"));
    StaffDownload *other = running().value(business);
    if (other == this)
        return; // already under way
    loading = true;
    downloadedStaff.clear();
    downloadIndex = 0;
    if (other) {
        // Two downloads would look the same record up before either stored it.
        follow(other);
        emit changed();
        return;
    }
    m_business = business;
    running().insert(business, this);
    getStaffPaginatedByBusinessId(); // not awaited
}

void StaffDownload::follow(StaffDownload *other)
{
    qCDebug(lcStaff) << "staff download: business" << m_business << "is downloading already";
    connect(other, &StaffDownload::ended, this, [this](bool done) {
        loading = false;
        if (done)
            emit finished();
        emit changed();
    }, Qt::SingleShotConnection);
    // A download that stops with its service leaves the business to this one.
    connect(other, &QObject::destroyed, this, [this] {
        if (loading)
            QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
    }, Qt::SingleShotConnection);
}

void StaffDownload::end(bool done)
{
    if (!m_business.isEmpty() && running().value(m_business) == this)
        running().remove(m_business);
    loading = false;
    emit changed();
    emit ended(done);
}

QString StaffDownload::memberServerId() const
{
    if (downloadIndex < 0 || downloadIndex >= downloadedStaff.size())
        return {};
    return downloadedStaff.at(downloadIndex).serverId.value_or(QString());
}

// ---- the page steps ----

QCoro::Task<> StaffDownload::getStaffPaginatedByBusinessId()
{
    loading = true;
    emit changed();
    const QString serverId = SQLHelper::getServerId(m_business).value_or(QString());
    if (serverId.isEmpty()) {
        // Asked without a server id, the service would answer 404 and the
        // business would count as downloaded with nothing fetched.
        qCWarning(lcStaff) << "staff download: business" << m_business << "has no server id yet";
        UiBridge::hideProgress();
        end(false);
        co_return;
    }
    const QString endpoint = kStaffEndpoint + serverId;
    co_await askPage(Kind::Staff, HostSettings::restV2() + endpoint, QString(), endpoint);
}

QCoro::Task<> StaffDownload::getStaffPaginatedByBusinessIdPagination(QString link)
{
    co_await askPage(Kind::Staff, link, link);
}

QCoro::Task<> StaffDownload::getAttendancePaginatedByStaffId()
{
    co_await firstMemberPage(Kind::Attendance);
}

QCoro::Task<> StaffDownload::getAttendancePaginatedByStaffIdPagination(QString link)
{
    co_await askPage(Kind::Attendance, link, link);
}

QCoro::Task<> StaffDownload::getSalaryPaginatedByStaffId()
{
    co_await firstMemberPage(Kind::Salary);
}

QCoro::Task<> StaffDownload::getSalaryPaginatedByStaffIdPagination(QString link)
{
    co_await askPage(Kind::Salary, link, link);
}

QCoro::Task<> StaffDownload::firstMemberPage(Kind kind)
{
    emit changed();
    if (downloadIndex >= downloadedStaff.size()) {
        // Past the last member: the salary pass, or the end.
        if (kind == Kind::Attendance) {
            downloadIndex = 0;
            getSalaryPaginatedByStaffId(); // not awaited
        } else {
            reloadData(); // not awaited
        }
        co_return;
    }
    const QString serverId = memberServerId();
    if (serverId.isEmpty()) {
        memberDone(kind); // nothing of it on the service
        co_return;
    }
    const QString endpoint =
        (kind == Kind::Attendance ? kAttendanceEndpoint : kSalaryEndpoint) + serverId;
    co_await askPage(kind, HostSettings::restV2() + endpoint, QString(), endpoint);
}

QCoro::Task<> StaffDownload::askPage(Kind kind, QString address, QString link, QString endpoint)
{
    const QPointer<StaffDownload> self(this);
    const DownloadPage page =
        co_await m_pages.get(link.isEmpty() ? PageWalker::First : PageWalker::Further, address);
    if (!self)
        co_return;
    PageStep::take(pageStep(kind, endpoint), page, link); // not awaited
}

// How the download takes each answer of a page step of `kind`. It renews on
// every 401, as its rule asks (TokenRenewal's restart bound keeps that
// finite), and ends a failure as its table by kind and page says.
PageStep StaffDownload::pageStep(Kind kind, QString endpoint)
{
    const QPointer<StaffDownload> self(this);
    PageStep step;
    step.owner = this;
    step.log = lcStaff;
    step.word = QStringLiteral("staff");
    step.records = QString::fromLatin1(kindName(kind));
    step.endpoint = endpoint;
    step.firstStep = stepName(kind, true);
    step.pageStep = stepName(kind, false);
    step.renew = [self](QString name, QString link) {
        self->refreshToken(name, link); // not awaited
    };
    step.save = [self, kind](QJsonArray records) {
        if (kind == Kind::Staff)
            return self->saveStaff(records);
        if (kind == Kind::Attendance)
            return self->saveAttendance(records);
        return self->saveSalary(records);
    };
    step.next = [self, kind](QString link) {
        switch (kind) {
        case Kind::Staff:
            self->getStaffPaginatedByBusinessIdPagination(link); // not awaited
            break;
        case Kind::Attendance:
            self->getAttendancePaginatedByStaffIdPagination(link); // not awaited
            break;
        case Kind::Salary:
            self->getSalaryPaginatedByStaffIdPagination(link); // not awaited
            break;
        }
    };
    step.done = [self, kind] { self->memberDone(kind); };
    step.stop = [self] { self->dismissProgressDialog(); };
    step.unreadablePageFails = true;
    step.failed = [self, kind, endpoint](DownloadPage page, QString link) {
        self->failPage(kind, page, link, endpoint);
    };
    return step;
}

void StaffDownload::memberDone(Kind kind)
{
    switch (kind) {
    case Kind::Staff:
        qCDebug(lcStaff) << "staff download: business" << m_business << "gave"
                         << downloadedStaff.size() << "members to fetch";
        getAttendancePaginatedByStaffId(); // not awaited
        break;
    case Kind::Attendance:
        ++downloadIndex;
        getAttendancePaginatedByStaffId(); // not awaited
        break;
    case Kind::Salary:
        ++downloadIndex;
        getSalaryPaginatedByStaffId(); // not awaited
        break;
    }
}

void StaffDownload::failPage(Kind kind, const DownloadPage &page, const QString &link,
                             const QString &endpoint)
{
    const bool firstPage = link.isEmpty();
    bool sheet = false;
    bool toast = false;
    if (page.ok) {
        // Another code from the service: reported with its code and message.
        qCWarning(lcStaff) << "staff download:" << kindName(kind) << "page answered" << page.code;
        sheet = (kind == Kind::Staff && !firstPage) || (kind == Kind::Attendance && firstPage);
        ParentClass::api_logs(firstPage ? endpoint : link, page.answerText()); // not awaited
    } else {
        // No answer, a time-out, a body that is no page, or a next link that
        // leaves the base or loops.
        qCWarning(lcStaff).noquote() << "staff download:" << kindName(kind)
                                     << "page failed:" << page.error;
        sheet = kind == Kind::Staff && !firstPage;
        toast = !firstPage;
    }
    if (sheet) {
        dismissProgressDialog();
    } else {
        UiBridge::hideProgress();
        end(false);
    }
    // After the overlay went, so that it does not take the toast with it.
    if (toast) {
        UiBridge::showToast(QStringLiteral("Something went wrong!"));
        UiBridge::releaseFocus();
    }
}

// ---- the merges ----

QCoro::Task<bool> StaffDownload::saveStaff(QJsonArray records)
{
    QList<MergeSupport::Parent> members;
    const MergeSupport::Context merge = MergeSupport::bookDownload(m_business);
    const MergeSlices::Merge mergeSlice = [merge, &members](const QJsonArray &slice) {
        return SQLHelper::mergeStaffPage(slice, merge, &members);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
    // Only these members' attendance and salary are fetched: one found
    // unchanged came with an earlier run.
    for (const MergeSupport::Parent &member : std::as_const(members)) {
        CommonModel staff;
        staff.id = QString::number(member.id);
        staff.serverId = member.serverId;
        staff.fbId = member.fbId;
        staff.businessId = QString::number(member.businessId);
        downloadedStaff.append(staff);
    }
    co_return kept(result, records.size(), "staff");
}

QCoro::Task<bool> StaffDownload::saveAttendance(QJsonArray records)
{
    const MergeSupport::Context merge = MergeSupport::bookDownload(m_business);
    const MergeSlices::Merge mergeSlice = [merge](const QJsonArray &slice) {
        return SQLHelper::mergeAttendancePage(slice, merge);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
    co_return kept(result, records.size(), "attendance");
}

QCoro::Task<bool> StaffDownload::saveSalary(QJsonArray records)
{
    const MergeSupport::Context merge = MergeSupport::bookDownload(m_business);
    const MergeSlices::Merge mergeSlice = [merge](const QJsonArray &slice) {
        return SQLHelper::mergeSalaryPage(slice, merge);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, mergeSlice);
    co_return kept(result, records.size(), "salary");
}

// ---- renewal and endings ----

QCoro::Task<> StaffDownload::refreshToken(QString step, QString link)
{
    UiBridge::releaseFocus();
    const QPointer<StaffDownload> self(this);
    const TokenRenewal::Lookup lookup = [self, link](const QString &name) -> TokenRenewal::Start {
        if (!self)
            return {};
        if (name == kStaffStep)
            return [self] {
                if (self)
                    self->getStaffPaginatedByBusinessId(); // not awaited
            };
        if (name == kStaffPageStep)
            return [self, link] {
                if (self)
                    self->getStaffPaginatedByBusinessIdPagination(link); // not awaited
            };
        if (name == kAttendanceStep)
            return [self] {
                if (self)
                    self->getAttendancePaginatedByStaffId(); // not awaited
            };
        if (name == kAttendancePageStep)
            return [self, link] {
                if (self)
                    self->getAttendancePaginatedByStaffIdPagination(link); // not awaited
            };
        if (name == kSalaryStep)
            return [self] {
                if (self)
                    self->getSalaryPaginatedByStaffId(); // not awaited
            };
        if (name == kSalaryPageStep)
            return [self, link] {
                if (self)
                    self->getSalaryPaginatedByStaffIdPagination(link); // not awaited
            };
        return {};
    };
    const TokenRenewal::Outcome outcome =
        co_await TokenRenewal::renewAndStart(QStringLiteral("staffDownload"), step, lookup, this);
    if (!self)
        co_return;
    if (outcome != TokenRenewal::Outcome::Started) {
        // The section must not keep its spinner: the sheet offers Retry.
        qCWarning(lcStaff) << "staff download ends: the login token was not renewed";
        dismissProgressDialog();
    }
}

void StaffDownload::dismissProgressDialog()
{
    UiBridge::hideProgress();
    if (showErrorSheet)
        showErrorSheet();
    end(false);
}

QCoro::Task<> StaffDownload::reloadData()
{
    if (SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("staffDone"),
                                            m_business)
        < 1) {
        // Not stored: the next opening downloads again; meanwhile Retry.
        qCWarning(lcStaff) << "staff download: staffDone not stored for business" << m_business;
        dismissProgressDialog();
        co_return;
    }
    qCDebug(lcStaff) << "staff download: business" << m_business << "done,"
                     << downloadedStaff.size() << "members fetched";
    const QPointer<StaffDownload> self(this);
    emit finished();
    if (!self)
        co_return;
    end(true);
}
