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
class QLabel;
class QLineEdit;
class QListView;
class QStackedLayout;
class QStackedWidget;
class QToolButton;

// The cash register section, with its own cash-register service: the day
// list beside the panes its flags open.
class CashReport : public QWidget
{
    Q_OBJECT

public:
    explicit CashReport(QWidget *parent = nullptr);
    ~CashReport() override;

    CashReportService *service() const { return m_service; }
    QListView *dayListView() const { return m_list; }
    PreviousDate *dayPane() const { return m_dayPane; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildDayList();
    void rebuild();
    void retranslateUi();
    void openReportType();

    CashReportService *m_service = nullptr;
    QStackedLayout *m_screen = nullptr;  // the panes, the download spinner
    QWidget *m_dayList = nullptr;
    QWidget *m_dayPaneRoom = nullptr;
    PreviousDate *m_dayPane = nullptr;
    CashEntryDetails *m_details = nullptr;
    CashInOut *m_editor = nullptr;
    CashHomePDF *m_dayPdf = nullptr;
    CashReportPDF *m_reportPdf = nullptr;

    QLabel *m_title = nullptr;
    QLabel *m_inHandCaption = nullptr;
    QLabel *m_inHand = nullptr;
    QLineEdit *m_period = nullptr;
    QToolButton *m_periodClear = nullptr;
    QToolButton *m_filter = nullptr;
    QToolButton *m_pdf = nullptr;
    QLabel *m_captions[3] = {};
    QStackedWidget *m_body = nullptr;    // list, spinner, nothing found
    QListView *m_list = nullptr;
    QLabel *m_nothing = nullptr;
};
