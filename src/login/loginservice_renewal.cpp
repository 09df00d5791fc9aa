// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The login-token renewal of the download steps: one renewal, then the step
// that met the 401 starts again by its name.
#include "loginservice.h"
#include "loginlog.h"

#include <renewalsteps.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QDebug>

#include <functional>

namespace {

using Start = std::function<void(LoginService *, const QString &pageAddress)>;

// One row of the table that turns a step name into something to run. A row with an empty start is
// still a known name, unlike a name that has no row.
struct Step
{
    // Must equal the name the step gives to refreshToken, such as "business" from
    // getBusinessClientsByUser; a name spelled otherwise finds no row.
    QString name;
    Start start; // empty: the token is renewed, nothing starts
    // Whether a failed renewal ends the first download; the rows built by upload and nothing set
    // it to false.
    bool download = true;
};

// Wraps a step without arguments. The page address is dropped and so is the returned task: a QCoro
// task starts at the call and goes on without its handle.
template<QCoro::Task<> (LoginService::*first)()>
Start plain()
{
    return [](LoginService *service, const QString &) { (service->*first)(); };
}

// For a further page: the address that met the 401 is asked again, so the walk resumes at that
// page and not at the first.
template<QCoro::Task<> (LoginService::*further)(QString)>
Start paged()
{
    return [](LoginService *service, const QString &page) { (service->*further)(page); };
}

// An automatic upload step, alone: its chain does not follow.
Step upload(const char *name)
{
    const QString stepName = QString::fromLatin1(name);
    return {stepName,
            [stepName](LoginService *, const QString &) {
                if (!RenewalSteps::start(stepName, false))
                    qCDebug(lcLogin).noquote() << "renewal: the upload step" << stepName
                                       << "is not installed";
            },
            false};
}

// A known name with nothing to run: the lookup yields a callable that returns at once, and a
// failed renewal leaves the download alone.
Step nothing(const char *name)
{
    return {QString::fromLatin1(name), {}, false};
}

// In the order of comparison.
const QList<Step> &steps()
{
    using L = LoginService;
    // Built once and never changed. find hands out addresses into this table and refreshToken
    // keeps one in a callable across its await, so the table must stay static and const.
    static const QList<Step> table{
        {QStringLiteral("user"), plain<&L::getUserById>()},
        {QStringLiteral("business"), plain<&L::getBusinessClientsByUser>()},
        {QStringLiteral("client"), plain<&L::getClientPaginatedByBusinessId>()},
        {QStringLiteral("clientPage"), paged<&L::getClientPaginatedByBusinessIdPagination>()},
        {QStringLiteral("trx"), plain<&L::getTransactionsPaginatedByClientId>()},
        {QStringLiteral("trxPage"), paged<&L::getTransactionsPaginatedByClientIdPagination>()},
        {QStringLiteral("cash"), plain<&L::getCashRegisterPaginatedByBusinessId>()},
        {QStringLiteral("cashPage"), paged<&L::getCashRegisterPaginatedByBusinessIdPagination>()},
        {QStringLiteral("invoice"), plain<&L::getInvoicesPaginatedByBusinessId>()},
        {QStringLiteral("invoicePage"), paged<&L::getInvoicesPaginatedByBusinessIdPagination>()},
        {QStringLiteral("item"), plain<&L::getInventoryPaginatedByBusinessId>()},
        {QStringLiteral("itemPage"), paged<&L::getInventoryPaginatedByBusinessIdPagination>()},
        {QStringLiteral("stock"), plain<&L::getStockPaginatedByMultipleInventoryId>()},
        {QStringLiteral("stockPage"),
         paged<&L::getStockPaginatedByMultipleInventoryIdPagination>()},
        {QStringLiteral("staff"), plain<&L::getStaffPaginatedByBusinessId>()},
        {QStringLiteral("staffPage"), paged<&L::getStaffPaginatedByBusinessIdPagination>()},
        {QStringLiteral("attendance"), plain<&L::getAttendancePaginatedByStaffId>()},
        {QStringLiteral("attendancePage"),
         paged<&L::getAttendancePaginatedByStaffIdPagination>()},
        {QStringLiteral("salary"), plain<&L::getSalaryPaginatedByStaffId>()},
        {QStringLiteral("salaryPage"), paged<&L::getSalaryPaginatedByStaffIdPagination>()},
        upload("businessAPI"),
        upload("clientAPI"),
        upload("transactionAPI"),
        upload("cashRegisterAPI"),
        nothing("itemsAPI"),
        nothing("stockAPI"),
        nothing("invoiceAPI"),
        nothing("staffAPI"),
        nothing("attendanceAPI"),
        nothing("salaryAPI"),
        nothing("transactionImagesAPI"),
        nothing("cashImagesAPI"),
        nothing("stockImagesAPI"),
        nothing("invoiceImagesAPI"),
        nothing("devicesAPI"),
    };
    return table;
}

const Step *find(const QString &stepName)
{
    for (const Step &step : steps())
        if (step.name == stepName) // exact, letter case included
            return &step;
    return nullptr;
}

} // namespace

// Both parameters are taken by value, so they live in the coroutine across the await. Example: a
// 401 in getBusinessClientsByUser arrives as "business" with an empty address, and the lookup
// gives a callable that runs that method from its beginning.
QCoro::Task<> LoginService::refreshToken(QString stepName, QString pageAddress)
{
    UiBridge::releaseFocus();
    // Named, not made inside the awaited call: GCC 12 may destroy such
    // temporaries twice across the suspension.
    const TokenRenewal::Lookup lookup = [this, pageAddress](const QString &name) {
        const Step *step = find(name);
        // An empty Start marks an unknown name; a row without a start still gets the callable
        // below.
        if (!step)
            return TokenRenewal::Start{};
        return TokenRenewal::Start([this, step, pageAddress] {
            if (step->start)
                step->start(this, pageAddress);
        });
    };
    const QPointer<LoginService> self(this);
    const TokenRenewal::Outcome outcome =
        co_await TokenRenewal::renewAndStart(QStringLiteral("download"), stepName, lookup, this);
    if (!self)
        co_return;
    // The first download stops where the refused step was.
    const Step *step = find(stepName);
    // Uploads, rows without a start and unknown names end here whatever the outcome: only a
    // download step has a download to stop.
    if (!step || !step->download)
        co_return;
    // Only these two outcomes stop the download; after another one nothing more is done here.
    if (outcome == TokenRenewal::Outcome::NotRenewed)
        stopDownload(stepName, QStringLiteral("the login token was not renewed"));
    else if (outcome == TokenRenewal::Outcome::TooOften)
        stopDownload(stepName, QStringLiteral("the service keeps refusing the login token"));
}
