// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <reportfilters.h>

#include <QPointer>
#include <QWidget>

class BusinessReportService;
class HomeClassService;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The business report "All Transactions": every entry of the business, its period, search and totals.
// It keeps no state: it shows the service's fields and repaints on its notification.
class SilverCustomerReport : public QWidget
{
    Q_OBJECT

public:
    explicit SilverCustomerReport(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

    // The pickers the two date boxes open, from the service's period.
    static ReportFilters::PickerSpec startPicker(const BusinessReportService &report);
    static ReportFilters::PickerSpec endPicker(const BusinessReportService &report);

    QListView *listView() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }

signals:
    // The PDF icon: the statement's opener runs on it.
    void pdfRequested();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void repaintFromService();
    void retranslateUi();
    void openStartPicker();
    void openEndPicker();
    void fitTotals();

    QPointer<HomeClassService> m_service;
    QLabel *m_title = nullptr;
    QPushButton *m_startBox = nullptr;
    QPushButton *m_endBox = nullptr;
    QToolButton *m_filter = nullptr;
    QToolButton *m_pdf = nullptr;
    QStackedWidget *m_stack = nullptr;   // content, spinner
    QStackedWidget *m_body = nullptr;    // list, nothing found
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchClear = nullptr;
    QWidget *m_totals[3] = {};
    QLabel *m_captions[3] = {};
    QLabel *m_amounts[3] = {};
    QListView *m_list = nullptr;
    QLabel *m_nothing = nullptr;
};
