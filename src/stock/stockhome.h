// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockpanes.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class AllStockService;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QTabBar;
class QVBoxLayout;

// The stock book section: one row of panes over its own AllStockService, made
// with the view and disposed with it. Left the item tabs, then a rule, the
// wide slot (an item's ledger or the stock report) and the side panes the
// service's flags open; while the first download runs, only its spinner.
class StockHome : public QWidget
{
    Q_OBJECT

public:
    explicit StockHome(QWidget *parent = nullptr);
    ~StockHome() override;

    AllStockService *service() const { return m_service; }

    // The two tab captions in the language the stock home was made in.
    static inline QStringList myTabs;

    // A back request: false (and "Press again to exit") unless it is the
    // second within two seconds.
    bool backRequested();
    QDateTime lastBackPress;

    // The pane widget in a place, or nullptr while the place is closed.
    QWidget *wideSlot() const;
    QWidget *detailPane() const { return m_detail.widget; }
    QWidget *formPane() const { return m_form.widget; }
    QWidget *editPane() const { return m_edit.widget; }
    QWidget *itemsPdfPane() const { return m_itemsPdf.widget; }
    QWidget *stockPdfPane() const { return m_stockPdf.widget; }
    QWidget *tabView() const { return m_tabView; }

private:
    // One place of the row: a holder that stays in the layout, and the pane
    // in it while the place is open.
    struct Place
    {
        QWidget *holder = nullptr;
        QVBoxLayout *layout = nullptr;
        QPointer<QWidget> widget;
        QString key;
    };

    void buildTabs(QWidget *column);
    void showTab(int index);
    Place makePlace(const QString &name, int stretch);
    // Puts a pane made by `make` in the place unless one of `key` is there.
    void fill(Place &place, bool open, const QString &key,
              const std::function<QWidget *()> &make);
    void rebuild();
    void keepReadingOrder();
    void requestBack();

    AllStockService *m_service = nullptr;
    QStackedLayout *m_screen = nullptr;
    QHBoxLayout *m_row = nullptr;
    QTabBar *m_tabBar = nullptr;
    QVBoxLayout *m_tabColumn = nullptr;
    QPointer<QWidget> m_tabView;
    Place m_wide;
    Place m_detail;
    Place m_form;
    Place m_edit;
    Place m_itemsPdf;
    Place m_stockPdf;
};
