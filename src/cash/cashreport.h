// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class CashEntryDetails;
class CashHomePDF;
class CashInOut;
class CashReportPDF;
class CashReportService;
class PreviousDate;

// The cash register section, with its own cash-register service: the day
// list beside the panes its flags open.
class CashReport : public QWidget
{
    Q_OBJECT

public:
    explicit CashReport(QWidget *parent = nullptr);
    ~CashReport() override;

    CashReportService *service() const { return m_service; }

private:
    void rebuild();

    CashReportService *m_service = nullptr;
    QWidget *m_dayList = nullptr;
    QWidget *m_dayPaneRoom = nullptr;
    PreviousDate *m_dayPane = nullptr;
    CashEntryDetails *m_details = nullptr;
    CashInOut *m_editor = nullptr;
    CashHomePDF *m_dayPdf = nullptr;
    CashReportPDF *m_reportPdf = nullptr;
};
