// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockreportparts.h"

#include <QWidget>

class ItemReportledgerService;
class KitButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class StockReportHeads;

// One item's full-window stock report page, pushed over the home window with
// the item's id; its own service is made with the page and loads at once.
class ItemLedgerReportActivity : public QWidget
{
    Q_OBJECT

public:
    explicit ItemLedgerReportActivity(QString itemId, QWidget *parent = nullptr);
    ~ItemLedgerReportActivity() override;

    // Pushes a page for the item over the root navigator.
    static void open(const QString &itemId);

    ItemReportledgerService *service() const { return m_service; }
    StockReportRowModel *model() const { return m_list.model; }
    QListView *rows() const { return m_list.rows; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildHeader();
    void rebuild();
    void retranslateUi();
    void applyDirection();
    void close();

    ItemReportledgerService *m_service = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    SearchBox::WithClear m_search;
    QPushButton *m_duration = nullptr;
    StockReportParts::DateButtons m_dates;
    KitButton *m_tabs[3] = {};
    QStackedWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    StockReportHeads *m_heads = nullptr;
    QWidget *m_headsRule = nullptr;
    StockReportParts::RowList m_list;
    KitButton *m_pdf = nullptr;
};
