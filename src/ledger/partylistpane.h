// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;
class KitButton;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The left pane of the customers section: the business name, the two
// totals, the search row with the filter and PDF buttons, the party rows
// (or the empty state), "Clear Filter" and "Add Customer" floating over the
// list. A drag down past the top of the list, or F5, loads the list again.
class PartyListPane : public QWidget
{
    Q_OBJECT

public:
    explicit PartyListPane(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

    QListView *listView() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    KitButton *clearFilterButton() const { return m_clearFilter; }
    KitButton *addCustomerButton() const { return m_addCustomer; }
    QWidget *loadingIndicator() const { return m_loading; }
    QWidget *emptyState() const { return m_empty; }
    QPushButton *filterButton() const { return m_filterButton; }
    QPushButton *pdfButton() const { return m_pdfButton; }
    // The pull-down refresh, as a drag past the top or F5 starts it.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void repaintFromService();
    void retranslateUi();
    void followLayoutDirection();
    void placeFloatingButtons();
    void fitSearchRow();

    QPointer<HomeClassService> m_service;
    QStackedWidget *m_stack = nullptr;   // content, loading
    QStackedWidget *m_body = nullptr;    // list, empty state
    KitButton *m_title = nullptr;
    QLabel *m_give = nullptr;
    QLabel *m_get = nullptr;
    QLabel *m_giveCaption = nullptr;
    QLabel *m_getCaption = nullptr;
    QLabel *m_chevron = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchClear = nullptr;
    QPushButton *m_filterButton = nullptr;
    QPushButton *m_pdfButton = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_loading = nullptr;
    KitButton *m_clearFilter = nullptr;
    KitButton *m_addCustomer = nullptr;
    int m_dragStartY = -1;
    bool m_dragRefreshed = false;
};
