// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class CashReportService;
class KitButton;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

// The one-day pane: the open day's entries, totals, search and the Cash In / Cash Out buttons.
// It keeps no state: it shows the service's one-day fields and repaints on its notification.
class PreviousDate : public QWidget
{
    Q_OBJECT

public:
    explicit PreviousDate(QWidget *parent = nullptr);

    void setService(CashReportService *service);
    QListView *entryList() const { return m_list; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void retranslateUi();

    QPointer<CashReportService> m_service;
    QLabel *m_title = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QToolButton *m_pdf = nullptr;
    QStackedWidget *m_body = nullptr;     // spinner, empty day, entries
    QLabel *m_emptyMessage = nullptr;
    QLabel *m_emptyHint = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchClear = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_columns[3] = {};
    QLabel *m_captions[3] = {};
    QLabel *m_totals[3] = {};
    QStackedWidget *m_rows = nullptr;     // the list, nothing found
    QListView *m_list = nullptr;
    QLabel *m_nothing = nullptr;
    KitButton *m_cashOut = nullptr;
    KitButton *m_cashIn = nullptr;
};
