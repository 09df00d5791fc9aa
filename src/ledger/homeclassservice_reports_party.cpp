// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "ledgerlog.h"

#include <reportperiodservice.h>

void HomeClassService::showCustomerReport()
{
    applyPane(PaneOp::ShowCustomerReport);
}

void HomeClassService::cancelCustomerReport()
{
    applyPane(PaneOp::CancelCustomerReport);
}

void HomeClassService::cReport_generateExampleDocument()
{
    applyPane(PaneOp::CReportGenerateExampleDocument);
}

void HomeClassService::cancelCustomerTranReportPdf()
{
    applyPane(PaneOp::CancelCustomerTranReportPdf);
}

namespace {

// The party report's period fields, lent to the report-duration dialog.
class PartyReportPeriod final : public ReportPeriodService
{
public:
    explicit PartyReportPeriod(HomeClassService *service) : m_service(service) {}
    Fields periodFields() override { return {}; }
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

ReportPeriodService &HomeClassService::partyReportPeriod()
{
    if (!m_partyReportPeriod)
        m_partyReportPeriod = std::make_unique<PartyReportPeriod>(this);
    return *m_partyReportPeriod;
}
