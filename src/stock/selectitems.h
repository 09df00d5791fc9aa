// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

class KitButton;
class QPushButton;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class SelectItemService;
class SelectItemsModel;

// The item picker over the window. It makes its own SelectItemService and
// starts the load; the list shows the service's shown rows, the quantity and
// rate of the row being edited sit under the list, the total on the save
// button. A click on a row's first line ticks or unticks it; a click on the
// second line of a ticked row edits that row.
class SelectItems : public OverlayDialog
{
    Q_OBJECT

public:
    SelectItems(QWidget *window, const QString &mode, const QString &target,
                const QString &entryMode, const QString &direction);

    SelectItemService *service() const { return m_service; }
    // The shown row being edited, or -1.
    int currentRow() const;
    // What a click on a row does (tests drive these as the delegate does).
    void clickFirstLine(int row);
    void clickSecondLine(int row);

protected:
    QRect cardGeometry() const override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void refresh();
    void editRow(int row);

    SelectItemService *m_service = nullptr;
    SelectItemsModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_editor = nullptr;
    QLabel *m_editing = nullptr;
    QLabel *m_qtyLabel = nullptr;
    QLabel *m_rateLabel = nullptr;
    QLineEdit *m_qty = nullptr;
    QLineEdit *m_rate = nullptr;
    QPushButton *m_addItem = nullptr;
    KitButton *m_save = nullptr;
    int m_currentItem = -1; // index in allItems
};
