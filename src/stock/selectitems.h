// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QModelIndex>

class DecoratedBox;
class KitButton;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class SelectItemService;
class SelectItemsDelegate;
class SelectItemsModel;

// The item picker over the window. It makes its own SelectItemService and
// starts the load. The list's first row is its header ("Add Item" and the
// search field), so it scrolls away with the rows; every ticked row shows its
// "Qty" and "Rate" boxes, painted by the delegate, and the row being edited
// gets the one pair of live fields laid over its boxes. The total is on the
// save button. A click on a row's first line ticks or unticks it; a click on
// a box of a ticked row edits that box.
class SelectItems : public OverlayDialog
{
    Q_OBJECT

public:
    SelectItems(QWidget *window, const QString &mode, const QString &target,
                const QString &entryMode, const QString &direction);

    SelectItemService *service() const { return m_service; }
    // The shown row being edited, or -1.
    int currentRow() const;
    // The list's index of a shown row (the header comes first).
    QModelIndex indexOfRow(int row) const;
    // Where a shown row's "Qty" (or "Rate") box lies in the list's viewport.
    QRect boxRect(int row, bool rate) const;
    // What a click on a row does (tests drive these as the delegate does).
    void clickFirstLine(int row);
    void clickSecondLine(int row);
    void clickBox(int row, bool rate);

protected:
    QRect cardGeometry() const override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildEditor(QWidget *parent);
    void retranslateUi();
    void refresh();
    // Lays the header, the empty view and the live fields over their rows.
    void placeOverlays();
    void editRow(int row, bool rate, bool selectAll);
    // The live fields go to another item.
    void moveEditorTo(int item);
    // Space or Enter on the list's current row; Enter in a live field.
    void rowKey(bool space);
    void fieldEnter(bool rate);

    SelectItemService *m_service = nullptr;
    SelectItemsModel *m_model = nullptr;
    SelectItemsDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_header = nullptr;
    QPushButton *m_addItem = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_editor = nullptr;
    DecoratedBox *m_qtyBox = nullptr;
    DecoratedBox *m_rateBox = nullptr;
    QLabel *m_qtyLabel = nullptr;
    QLabel *m_rateLabel = nullptr;
    QLineEdit *m_qty = nullptr;
    QLineEdit *m_rate = nullptr;
    KitButton *m_save = nullptr;
    int m_currentItem = -1; // index in allItems
};
