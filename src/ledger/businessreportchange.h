// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "businessreportmodel.h"
#include "businessreportservice.h"

// Brackets a change of the report's lists, so that the pane's list resets
// once around it however many steps the change takes.
class BusinessReportChange
{
public:
    explicit BusinessReportChange(BusinessReportService *service) : m_service(service)
    {
        if (m_service->m_changes++ == 0 && m_service->m_model)
            m_service->m_model->beginChange();
    }
    ~BusinessReportChange()
    {
        if (--m_service->m_changes == 0 && m_service->m_model)
            m_service->m_model->endChange();
    }
    BusinessReportChange(const BusinessReportChange &) = delete;
    BusinessReportChange &operator=(const BusinessReportChange &) = delete;

private:
    BusinessReportService *m_service;
};
