// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

class ItemPicker;
class ItemPickerModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The stock item picker over the window: one row per item with its tick,
// quantity, rate and amount; a tap ticks a row and opens its quantity and
// rate for editing; Save takes the ticked lines once each has both above 0.
class ItemPickerDialog : public OverlayDialog
{
    Q_OBJECT

public:
    ItemPickerDialog(QWidget *window, ItemPicker *picker);

    ItemPicker *picker() const { return m_picker; }
    int currentRow() const { return m_current; }
    // Taps row `row`: ticks it (unticks a ticked current row) and edits it.
    void tapRow(int row);

protected:
    QRect cardGeometry() const override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void showCurrent();
    void refresh(int row);
    void save();

    ItemPicker *m_picker = nullptr;
    ItemPickerModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_editing = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_rate = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_current = -1;
    bool m_filling = false;
};
