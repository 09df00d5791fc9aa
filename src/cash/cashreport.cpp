// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreport.h"

#include "cashentrydetails.h"
#include "cashhomepdf.h"
#include "cashinout.h"
#include "cashreportpdf.h"
#include "cashreportservice.h"
#include "previousdate.h"

#include <networkbottomsheet.h>

#include <QHBoxLayout>
#include <QStackedLayout>

CashReport::CashReport(QWidget *parent)
    : QWidget(parent)
    , m_service(new CashReportService(this))
{
    setObjectName(QStringLiteral("cashreport"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_dayList = new QWidget(this);
    m_dayList->setObjectName(QStringLiteral("cashDayList"));
    m_dayPaneRoom = new QWidget(this);
    auto *room = new QStackedLayout(m_dayPaneRoom);
    m_dayPane = new PreviousDate(m_dayPaneRoom);
    room->addWidget(m_dayPane);
    m_details = new CashEntryDetails(this);
    m_editor = new CashInOut(this);
    m_dayPdf = new CashHomePDF(this);
    m_reportPdf = new CashReportPDF(this);

    row->addWidget(m_dayList, 1);
    row->addWidget(m_dayPaneRoom, 2);
    row->addWidget(m_details, 1);
    row->addWidget(m_editor, 1);
    row->addWidget(m_dayPdf, 1);
    row->addWidget(m_reportPdf, 2);

    m_dayPane->setService(m_service);
    m_details->setService(m_service);
    m_editor->setService(m_service);
    m_dayPdf->setService(m_service);
    m_reportPdf->setService(m_service);
    connect(m_service, &CashReportService::changed, this, &CashReport::rebuild);
    if (!CashReportService::openNetworkSheet)
        CashReportService::openNetworkSheet = &NetworkBottomSheet::openOver;
    rebuild();
    m_service->getData(); // not awaited
}

CashReport::~CashReport()
{
    m_service->dispose();
}

void CashReport::rebuild()
{
    const CashReportService &s = *m_service;
    m_dayPaneRoom->setVisible(!s.showReportPdf);
    m_dayPane->setVisible(s.showDayPane);
    m_details->setVisible(s.showDetails);
    m_editor->setVisible(s.showEditor);
    m_dayPdf->setVisible(s.showDayPdf);
    m_reportPdf->setVisible(s.showReportPdf);
}
