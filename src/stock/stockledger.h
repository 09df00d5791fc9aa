// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class AllStockService;
class KitButton;
class LedgerRowModel;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStackedWidget;
class QToolButton;

// One item's stock ledger: header, In / Out, search and the moves. It reads
// the stock home's service and repaints on every change.
class StockLedger : public QWidget
{
    Q_OBJECT

public:
    explicit StockLedger(QString itemId, QWidget *parent = nullptr);

    void setService(AllStockService *service);
    QString itemId() const { return m_itemId; }
    // Another item in the same pane: the rows follow the service, the scroll
    // position stays where it was.
    void setItemId(const QString &itemId) { m_itemId = itemId; }
    LedgerRowModel *model() const { return m_model; }
    QListView *rows() const { return m_rows; }

    // The lock preferences read at start.
    bool lockEnabled = false;
    bool lockFinger = false;
    void getLock();
    // A choice of the menu by its value: 1 the item's profile, 2 its report
    // page, 4 delete.
    void menuChosen(int value);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    void rebuild();
    void retranslateUi();

    QString m_itemId;
    AllStockService *m_service = nullptr;
    LedgerRowModel *m_model = nullptr;
    // The scroll position when the rows last reset, put back at the next repaint.
    int m_keptOffset = 0;
    bool m_offsetDue = false;
    QLabel *m_name = nullptr;
    QLabel *m_settings = nullptr;
    QLabel *m_inHand = nullptr;
    QLabel *m_inHandCaption = nullptr;
    QToolButton *m_menu = nullptr;
    QStackedWidget *m_body = nullptr;     // spinner, rows, empty
    QStackedWidget *m_rowsArea = nullptr; // rows, nothing found
    QListView *m_rows = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_titles = nullptr; // "In" and "Out" over their columns
    QMenu *m_choices = nullptr;
    QLabel *m_nothing = nullptr;
    QLabel *m_firstEntry = nullptr;
    QLabel *m_note = nullptr;
    KitButton *m_in = nullptr;
    KitButton *m_out = nullptr;
};
