// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "ledgerlog.h"

#include <reportperiodservice.h>

void HomeClassService::showBusinessReport()
{
    applyPane(PaneOp::ShowBusinessReport);
}

void HomeClassService::closeBusinessReport()
{
    applyPane(PaneOp::CloseBusinessReport);
}

namespace {

// The business report's period fields, lent to the report-duration dialog.
class BusinessReportPeriod final : public ReportPeriodService
{
public:
    explicit BusinessReportPeriod(HomeClassService *service) : m_service(service) {}
    Fields periodFields() override
    {
        HomeClassService &s = *m_service;
        return {&s.businessReport_periodName, &s.businessReport_startDate, &s.businessReport_endDate,
                &s.businessReport_startLabel, &s.businessReport_endLabel,
                &s.businessReport_periodFrom, &s.businessReport_periodTo, nullptr};
    }
    QObject *periodOwner() override { return m_service; }
    void periodReload() override {}
    void dateWiseReload() override {}
    void fullReload() override {}
    void singleDate(QDate) override {}
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override { co_return day; }
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override { co_return day; }
    void notifyPeriodListeners() override { m_service->notifyListeners(); }

private:
    HomeClassService *m_service;
};

} // namespace

ReportPeriodService &HomeClassService::businessReportPeriod()
{
    if (!m_businessReportPeriod)
        m_businessReportPeriod = std::make_unique<BusinessReportPeriod>(this);
    return *m_businessReportPeriod;
}

int HomeClassService::businessReportShownCount() const
{
    return 0;
}

const ReportModel &HomeClassService::businessReportShownRow(int index) const
{
    return businessReport_allRows.at(index);
}

std::optional<double> HomeClassService::businessReportShownBalance(int) const
{
    return std::nullopt;
}
