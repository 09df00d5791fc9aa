// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class AllStockService;
class ItemRowModel;
class KitButton;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

// One tab of the item lists over the stock home's service: the count card and
// the two report buttons, then a spinner, the items under a pinned search bar
// or the first-use page, and "Add Item" over them. The two tabs differ in
// their load and their item set.
class ItemListTab : public QWidget
{
    Q_OBJECT

public:
    enum class Set { All, Low };
    explicit ItemListTab(Set set, QWidget *parent = nullptr);

    // Starts the tab's load a zero delay after the service is set.
    void setService(AllStockService *service);
    // The tab's load: all items, or the low-stock list.
    void reload();

    QListView *rows() const { return m_rows; }
    ItemRowModel *model() const;
    QString setName() const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHead();
    QWidget *buildSearchBar(QWidget *parent);
    QWidget *buildFirstUse();
    void rebuild();
    void retranslateUi();
    void placeAddButton();

    Set m_set;
    AllStockService *m_service = nullptr;
    QPushButton *m_card = nullptr;
    KitButton *m_inReport = nullptr;
    KitButton *m_outReport = nullptr;
    QStackedWidget *m_body = nullptr; // spinner, items, first use
    QListView *m_rows = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_sort = nullptr;
    QToolButton *m_pdf = nullptr;
    KitButton *m_add = nullptr;
};
