// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockreportparts.h"

#include <QWidget>

class ItemReportService;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class StockReportHeads;

// The all-items stock report pane of the stock home: its own report service,
// made and loaded with the pane, reloaded by "showReport" while it lives.
class BusinessItemsReportActivity : public QWidget
{
    Q_OBJECT

public:
    BusinessItemsReportActivity(QString stock, QString filter, QWidget *parent = nullptr);
    ~BusinessItemsReportActivity() override;

    ItemReportService *service() const { return m_service; }
    StockReportRowModel *model() const { return m_list.model; }
    QListView *rows() const { return m_list.rows; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuild();
    void retranslateUi();

    ItemReportService *m_service = nullptr;
    QLabel *m_title = nullptr;
    StockReportParts::DateButtons m_dates;
    QLabel *m_to = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    SearchBox::WithClear m_search;
    StockReportHeads *m_heads = nullptr;
    StockReportParts::RowList m_list;
};
