// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <reportfilters.h>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

class ElidingLabel;
class HomeClassService;
class PartyReportDelegate;
class PartyReportService;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QPushButton;
class QAction;

// One party's report: its entries with running balances, period, search and totals.
class CustomerReport : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerReport(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

    // The two pickers, as their boxes open them.
    void pickStart();
    void pickEnd();
    // Their ranges and first dates from the report's state.
    static ReportFilters::PickerSpec startPickerSpec(const PartyReportService &report);
    static ReportFilters::PickerSpec endPickerSpec(const PartyReportService &report);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const ReportFilters::PickerSpec &spec, void (PartyReportService::*take)(QDateTime));
    void refresh();
    void hover(const QModelIndex &index);
    void fitColumns();

    QPointer<HomeClassService> m_service;
    ElidingLabel *m_title = nullptr;
    QPushButton *m_startBox = nullptr;
    QPushButton *m_endBox = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QLabel *m_totals[3] = {};
    QWidget *m_columns[3] = {};
    PartyReportDelegate *m_delegate = nullptr;
    QLabel *m_captions[3] = {};
    QStackedWidget *m_body = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_empty = nullptr;
    QPersistentModelIndex m_hovered;
};
